#pragma once
// The data part of the encrypted database file: the plain bytes in consecutive chunks of 100 bytes
// (the last one shorter), each encrypted on its own with AES-128 in CFB mode with full 16-byte
// feedback, every chunk starting again from the same key and initialisation vector. Ciphertext is
// as long as the plain text.

#include <cstddef>
#include <memory>
#include <span>

#include "store/DatabaseCryptoKey.h"

namespace corvana {

inline constexpr size_t kCryptoChunkSize = 100;

class DatabaseChunkCipher {
public:
    explicit DatabaseChunkCipher(const CipherKey& key);
    ~DatabaseChunkCipher();
    DatabaseChunkCipher(const DatabaseChunkCipher&) = delete;
    DatabaseChunkCipher& operator=(const DatabaseChunkCipher&) = delete;

    // Encrypt or decrypt in place. REQUIRES: data starts at a chunk boundary of the file; each 100
    // bytes are one chunk and a shorter rest is the file's last chunk. So a file can be processed
    // in pieces whose sizes are multiples of 100, the last piece holding the rest.
    void EncryptChunks(std::span<char> data) const;
    void DecryptChunks(std::span<char> data) const;

private:
    struct Engine;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace corvana
