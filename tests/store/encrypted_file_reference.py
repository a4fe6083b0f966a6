#!/usr/bin/python3
"""An independent reader and writer of the second version of the encrypted database file.

Written from docs/encrypted-file-format.md with libsodium's own calls (PyNaCl's nacl.bindings),
sharing no code with the program, so that a test can check the program's files against it in
both directions.

  encrypted_file_reference.py encrypt PLAIN ENCRYPTED PASSWORD_HEX [PASSES MEMORY [CHUNK]]
  encrypted_file_reference.py decrypt ENCRYPTED PLAIN PASSWORD_HEX
  encrypted_file_reference.py header ENCRYPTED

PASSWORD_HEX is the password's UTF-8 bytes in hexadecimal. decrypt writes PLAIN only when the
whole file is sound and exits 0; else 3 (wrong password), 4 (damaged) or 5 (not such a file).
header prints version, passes, memory and chunk size.
"""

import os
import struct
import sys

import nacl.bindings as sodium

MAGIC = b"Tessalynx Corvana Peoplefile AEAD2"
HEADER_SIZE = 146
ARGON2ID13 = 2
TAG_MESSAGE = sodium.crypto_secretstream_xchacha20poly1305_TAG_MESSAGE
TAG_FINAL = sodium.crypto_secretstream_xchacha20poly1305_TAG_FINAL
ABYTES = sodium.crypto_secretstream_xchacha20poly1305_ABYTES

WRONG_PASSWORD, DAMAGED, NOT_OURS = 3, 4, 5


def derive(password, salt, passes, memory):
    keys = sodium.crypto_pwhash_alg(64, password, salt, passes, memory, ARGON2ID13)
    return keys[:32], keys[32:]


def blake2b(data, size, key=b""):
    return sodium.crypto_generichash_blake2b_salt_personal(data, digest_size=size, key=key)


def encrypt(plain, password, passes, memory, chunk):
    salt = os.urandom(16)
    stream_key, check_key = derive(password, salt, passes, memory)
    state = sodium.crypto_secretstream_xchacha20poly1305_state()
    nonce_header = sodium.crypto_secretstream_xchacha20poly1305_init_push(state, stream_key)
    header = MAGIC + struct.pack("<HBBQQI", 2, ARGON2ID13, 0, passes, memory, chunk)
    header += salt + nonce_header
    header += blake2b(header, 32, check_key)
    header += blake2b(header, 16)
    assert len(header) == HEADER_SIZE
    out = [header]
    position = 0
    while True:
        piece = plain[position:position + chunk]
        position += len(piece)
        final = len(piece) < chunk
        out.append(sodium.crypto_secretstream_xchacha20poly1305_push(
            state, piece, header if len(out) == 1 else None, TAG_FINAL if final else TAG_MESSAGE))
        if final:
            return b"".join(out)


def parse_header(data):
    if len(data) < len(MAGIC) or data[:len(MAGIC)] != MAGIC:
        return NOT_OURS, None
    if len(data) < HEADER_SIZE or blake2b(data[:130], 16) != data[130:146]:
        return DAMAGED, None
    version, kdf, reserved, passes, memory, chunk = struct.unpack_from("<HBBQQI", data, 34)
    if version != 2 or kdf != ARGON2ID13 or reserved != 0 or chunk == 0:
        return NOT_OURS, None
    return 0, (passes, memory, chunk)


def decrypt(data, password):
    status, fields = parse_header(data)
    if status:
        return status, None
    passes, memory, chunk = fields
    header = data[:HEADER_SIZE]
    stream_key, check_key = derive(password, data[58:74], passes, memory)
    if blake2b(header[:98], 32, check_key) != header[98:130]:
        return WRONG_PASSWORD, None
    state = sodium.crypto_secretstream_xchacha20poly1305_state()
    sodium.crypto_secretstream_xchacha20poly1305_init_pull(state, data[74:98], stream_key)
    plain = []
    position = HEADER_SIZE
    while True:
        sealed = data[position:position + chunk + ABYTES]
        position += len(sealed)
        if len(sealed) < ABYTES:
            return DAMAGED, None
        try:
            piece, tag = sodium.crypto_secretstream_xchacha20poly1305_pull(
                state, sealed, header if len(plain) == 0 else None)
        except Exception:
            return DAMAGED, None
        plain.append(piece)
        if tag == TAG_FINAL:
            return (0, b"".join(plain)) if position == len(data) else (DAMAGED, None)
        if tag != TAG_MESSAGE:
            return DAMAGED, None


def main(arguments):
    command = arguments[0]
    if command == "encrypt":
        passes = int(arguments[4]) if len(arguments) > 4 else 2
        memory = int(arguments[5]) if len(arguments) > 5 else 192 << 20
        chunk = int(arguments[6]) if len(arguments) > 6 else 65536
        with open(arguments[1], "rb") as source:
            sealed = encrypt(source.read(), bytes.fromhex(arguments[3]), passes, memory, chunk)
        with open(arguments[2], "wb") as target:
            target.write(sealed)
        return 0
    if command == "decrypt":
        with open(arguments[1], "rb") as source:
            status, plain = decrypt(source.read(), bytes.fromhex(arguments[3]))
        if status == 0:
            with open(arguments[2], "wb") as target:
                target.write(plain)
        return status
    if command == "header":
        with open(arguments[1], "rb") as source:
            status, fields = parse_header(source.read())
        if status == 0:
            print(2, *fields)
        return status
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
