/*
 * Writes and reads the second encrypted file version with libsodium. WriteEncryptedV2 derives two
 * keys with Argon2id from a fresh salt and builds the header in layout order. It appends a keyed
 * check and an unkeyed checksum, then seals the plain source piece by piece. OpenHeader must give
 * Ok before DecryptTo. It verifies the checksum, the parameters and then the key check, and leaves
 * the header and pull state in State. On both sides the first message carries the complete
 * 146-byte header as additional data.
 */
#include "store/DatabaseCryptoV2.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/AtomicFileWriter.h"
#include "platform/Text.h"
#include "store/DatabaseCryptoCost.h"

namespace corvana {
namespace {

using Result = DatabaseCryptoResult;

// Header layout; every number is little-endian.
constexpr size_t kVersionAt = 34;       // 2 bytes
// The fields follow each other without gaps: 34 + 2 = 36, and so on up to 130 + 16 = 146.
constexpr size_t kDerivationAt = 36;    // 1 byte: kArgon2id13
constexpr size_t kReservedAt = 37;      // 1 byte: 0
constexpr size_t kPassesAt = 38;        // 8 bytes: opslimit
constexpr size_t kMemoryAt = 46;        // 8 bytes: memlimit in bytes
constexpr size_t kChunkSizeAt = 54;     // 4 bytes: plain bytes per message
constexpr size_t kSaltAt = 58;          // 16 bytes
constexpr size_t kStreamHeaderAt = 74;  // 24 bytes
constexpr size_t kKeyCheckAt = 98;      // 32 bytes
constexpr size_t kChecksumAt = 130;     // 16 bytes

// libsodium's sizes are a 16-byte salt, a 24-byte stream header, a 32-byte key, and 17 bytes added
// to each sealed message.
constexpr size_t kSaltSize = crypto_pwhash_SALTBYTES;
constexpr size_t kStreamHeaderSize = crypto_secretstream_xchacha20poly1305_HEADERBYTES;
constexpr size_t kKeySize = crypto_secretstream_xchacha20poly1305_KEYBYTES;
constexpr size_t kKeyCheckSize = 32;
constexpr size_t kChecksumSize = 16;
constexpr size_t kMessageOverhead = crypto_secretstream_xchacha20poly1305_ABYTES;
constexpr uint8_t kArgon2id13 = crypto_pwhash_ALG_ARGON2ID13;
// This is the largest stored chunk size a reader accepts, 16 MiB. It caps the two buffers
// DecryptTo allocates.
constexpr uint32_t kLargestChunkSize = 1 << 24;

// These tie the offsets to libsodium's sizes, so a change in either fails the build instead of
// shifting fields.
static_assert(kSaltAt + kSaltSize == kStreamHeaderAt);
static_assert(kStreamHeaderAt + kStreamHeaderSize == kKeyCheckAt);
static_assert(kChecksumAt + kChecksumSize == kEncryptedV2HeaderSize);
static_assert(kEncryptedV2HeaderText.size() == kVersionAt);

bool SodiumReady() {
    // sodium_init runs once per process through the static local. It returns 1 when libsodium is
    // already initialised, so only a negative result means failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// Appends the low size bytes, least significant first. For example, 65536 as 4 bytes gives 00 00
// 01 00.
void AppendLittleEndian(std::string& out, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Walks from the last byte down, so the first byte ends up lowest. The caller guarantees that at +
// size fits within bytes.
uint64_t LittleEndian(std::string_view bytes, size_t at, size_t size) {
    uint64_t value = 0;
    for (size_t i = size; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The 64 bytes Argon2id derives from the password: the stream key, then the key-check key.
// Wiped when dropped.
struct DerivedKeys {
    // Both keys come from one 64-byte crypto_pwhash call, so neither can be derived without the
    // other.
    std::array<unsigned char, 2 * kKeySize> bytes{};
    ~DerivedKeys() { sodium_memzero(bytes.data(), bytes.size()); }
    const unsigned char* stream() const { return bytes.data(); }
    const unsigned char* check() const { return bytes.data() + kKeySize; }
};

bool DeriveKeys(std::u16string_view password, std::string_view salt, KeyDerivationCost cost,
                DerivedKeys& keys) {
    // The password enters Argon2id as UTF-8. The copy is wiped whether or not the derivation
    // succeeded.
    std::string secret = ToUtf8(password);
    // crypto_pwhash is skipped if libsodium failed to start. It returns nonzero when it cannot
    // run, for example when its memory cannot be allocated.
    const bool derived =
        SodiumReady() &&
        crypto_pwhash(keys.bytes.data(), keys.bytes.size(), secret.data(), secret.size(),
                      Bytes(salt), cost.passes, static_cast<size_t>(cost.memoryBytes),
                      crypto_pwhash_ALG_ARGON2ID13) == 0;
    sodium_memzero(secret.data(), secret.size());
    return derived;
}

// Keyed with the derived check key, over the header bytes before it.
std::string KeyCheck(std::string_view header, const DerivedKeys& keys) {
    // BLAKE2b of header bytes 0 to 97, keyed with the second derived key, so only the right
    // password reproduces it. The header passed must hold at least those 98 bytes.
    std::string check(kKeyCheckSize, '\0');
    crypto_generichash(Bytes(check), check.size(), Bytes(header), kKeyCheckAt, keys.check(),
                       kKeySize);
    return check;
}

// Unkeyed, over the header bytes before it: tells a damaged header from a wrong password.
std::string Checksum(std::string_view header) {
    // Covers bytes 0 to 129, key check included. A flipped bit anywhere before the checksum
    // therefore reads as Damaged rather than WrongPassword.
    std::string sum(kChecksumSize, '\0');
    crypto_generichash(Bytes(sum), sum.size(), Bytes(header), kChecksumAt, nullptr, 0);
    return sum;
}

std::string HeaderStart(KeyDerivationCost cost, std::string_view salt,
                        std::string_view streamHeader) {
    // Yields 98 bytes: 34 of text, 2 of version, 1 of algorithm, 1 reserved zero, 8 of passes, 8
    // of memory, 4 of chunk size, 16 of salt and 24 of stream header.
    std::string header(kEncryptedV2HeaderText);
    AppendLittleEndian(header, kEncryptedV2Version, 2);
    header += static_cast<char>(kArgon2id13);
    header += '\0';
    AppendLittleEndian(header, cost.passes, 8);
    AppendLittleEndian(header, cost.memoryBytes, 8);
    AppendLittleEndian(header, kEncryptedV2ChunkSize, 4);
    return header + std::string(salt) + std::string(streamHeader);
}

bool Within(uint64_t value, uint64_t least, uint64_t most) {
    return value >= least && value <= most;
}

bool TakesParameters(std::string_view header) {
    // Accepts passes from 1 to the ceiling's and memory from 8192 bytes to the ceiling's. It also
    // requires a chunk size from 1 to 16 MiB. OpenHeader runs this before any derivation, so an
    // excessive cost is refused before it is spent.
    const KeyDerivationCost ceiling = CurrentKeyDerivationCeiling();
    return LittleEndian(header, kVersionAt, 2) == kEncryptedV2Version &&
           static_cast<uint8_t>(header[kDerivationAt]) == kArgon2id13 &&
           header[kReservedAt] == '\0' &&
           Within(LittleEndian(header, kPassesAt, 8), kCheapestKeyDerivationCost.passes,
                  ceiling.passes) &&
           Within(LittleEndian(header, kMemoryAt, 8), kCheapestKeyDerivationCost.memoryBytes,
                  ceiling.memoryBytes) &&
           Within(LittleEndian(header, kChunkSizeAt, 4), 1, kLargestChunkSize);
}

}  // namespace

// Exists only after a successful OpenHeader. The header is kept as the first message's additional
// data, and the pull state is wiped on destruction.
struct EncryptedV2Reader::State {
    std::string header;
    size_t chunkSize = 0;
    crypto_secretstream_xchacha20poly1305_state stream{};
    ~State() { sodium_memzero(&stream, sizeof stream); }
};

EncryptedV2Reader::EncryptedV2Reader() = default;
EncryptedV2Reader::~EncryptedV2Reader() = default;

DatabaseCryptoResult EncryptedV2Reader::OpenHeader(FileReader& reader,
                                                   std::u16string_view password) {
    auto state = std::make_unique<State>();
    std::string& header = state->header;
    // The caller already consumed the 34-byte text. It is put back so that the checksum, key check
    // and additional data all see the full header as written.
    header.assign(kEncryptedV2HeaderText);
    header.resize(kEncryptedV2HeaderSize);
    // 112 bytes, everything after the text.
    const size_t wanted = kEncryptedV2HeaderSize - kVersionAt;
    const size_t got = reader.Read(header.data() + kVersionAt, wanted);
    // A failed read takes precedence, so only a clean short read counts as a cut header.
    if (!reader.ok())
        return Result::Unreadable;
    // The checksum comes before the parameter check, so damage is not reported as BadHeader or
    // WrongPassword.
    if (got < wanted || Checksum(header) != header.substr(kChecksumAt))
        return Result::Damaged;
    if (!TakesParameters(header))
        return Result::BadHeader;
    // The cost comes from the file, not from CurrentKeyDerivationCost, so files written at an
    // older cost still open.
    const KeyDerivationCost cost{LittleEndian(header, kPassesAt, 8),
                                 LittleEndian(header, kMemoryAt, 8)};
    DerivedKeys keys;
    if (!DeriveKeys(password, std::string_view(header).substr(kSaltAt, kSaltSize), cost, keys))
        return Result::Unreadable;
    const std::string check = KeyCheck(header, keys);
    // sodium_memcmp compares in constant time.
    if (sodium_memcmp(check.data(), header.data() + kKeyCheckAt, kKeyCheckSize) != 0)
        return Result::WrongPassword;
    // Uses the 24-byte stream header and the stream key. State is stored only after every step
    // succeeded, so any failure leaves m_state untouched.
    crypto_secretstream_xchacha20poly1305_init_pull(&state->stream, Bytes(header) + kStreamHeaderAt,
                                                    keys.stream());
    state->chunkSize = LittleEndian(header, kChunkSizeAt, 4);
    m_state = std::move(state);
    return Result::Ok;
}

DatabaseCryptoResult EncryptedV2Reader::DecryptTo(FileReader& reader, AtomicFileWriter& writer) {
    // Sized for one full message: chunk size plus 17 bytes. The writer seals full chunks until the
    // last, so each read takes exactly one message, and the short last read takes the final one.
    std::string sealed(m_state->chunkSize + kMessageOverhead, '\0');
    std::string plain(m_state->chunkSize, '\0');
    bool first = true;
    while (true) {
        const size_t got = reader.Read(sealed.data(), sealed.size());
        if (!reader.ok())
            return Result::Unreadable;
        // Fewer than 17 bytes cannot hold a message. Zero means the file ended without a final
        // tag.
        if (got < kMessageOverhead)
            return Result::Damaged;  // the final message is missing
        unsigned long long plainSize = 0;
        unsigned char tag = 0;
        // Only the first message authenticates the header, which binds every header byte to the
        // stream. Later messages pass no additional data.
        if (crypto_secretstream_xchacha20poly1305_pull(&m_state->stream, Bytes(plain), &plainSize,
                                                       &tag, Bytes(sealed), got,
                                                       first ? Bytes(m_state->header) : nullptr,
                                                       first ? m_state->header.size() : 0) != 0) {
            return Result::Damaged;
        }
        first = false;
        // Plain bytes reach the writer before later messages are checked. On any failure the
        // writer therefore holds a partial file, which the caller must not commit.
        if (!writer.Write({plain.data(), static_cast<size_t>(plainSize)}))
            return Result::WriteFailed;
        if (tag == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            // Reads one more byte to detect data appended after the final message.
            char extra = 0;
            const size_t after = reader.Read(&extra, 1);
            if (!reader.ok())
                return Result::Unreadable;
            return after == 0 ? Result::Ok : Result::Damaged;
        }
        // Any tag other than MESSAGE or FINAL is refused; WriteEncryptedV2 produces only those
        // two.
        if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)
            return Result::Damaged;
    }
}

PlainSource ReadFrom(FileReader& file) {
    // Captures the file by reference, so the file must outlive the returned source. A failed read
    // becomes nullopt.
    return [&file](char* buffer, size_t size) -> std::optional<size_t> {
        const size_t got = file.Read(buffer, size);
        return file.ok() ? std::optional<size_t>(got) : std::nullopt;
    };
}

PlainSource ReadFrom(std::string_view bytes) {
    // Copies the view, not the bytes, so the underlying storage must outlive the source. Each call
    // consumes from the front and returns 0 once the bytes are used up.
    return [bytes](char* buffer, size_t size) mutable -> std::optional<size_t> {
        const size_t got = std::min(size, bytes.size());
        std::copy_n(bytes.data(), got, buffer);
        bytes.remove_prefix(got);
        return got;
    };
}

DatabaseCryptoResult WriteEncryptedV2(const PlainSource& plain, AtomicFileWriter& writer,
                                      std::u16string_view password) {
    if (!SodiumReady())
        return Result::WriteFailed;
    // Read once, so the header records exactly the cost used for the derivation.
    const KeyDerivationCost cost = CurrentKeyDerivationCost();
    std::string salt(kSaltSize, '\0');
    // A fresh 16-byte salt per file gives different keys for the same password each time.
    randombytes_buf(salt.data(), salt.size());
    DerivedKeys keys;
    if (!DeriveKeys(password, salt, cost, keys))
        return Result::WriteFailed;
    crypto_secretstream_xchacha20poly1305_state stream;
    std::string streamHeader(kStreamHeaderSize, '\0');
    // init_push fills the 24-byte stream header with a random nonce.
    crypto_secretstream_xchacha20poly1305_init_push(&stream, Bytes(streamHeader), keys.stream());
    // Starts at 98 bytes, then adds 32 of key check at 98 and 16 of checksum at 130. That makes
    // 146 in all, matching the reader's offsets.
    std::string header = HeaderStart(cost, salt, streamHeader);
    header += KeyCheck(header, keys);
    header += Checksum(header);
    if (!writer.Write(header))
        return Result::WriteFailed;

    std::string piece(kEncryptedV2ChunkSize, '\0');
    std::string sealed(kEncryptedV2ChunkSize + kMessageOverhead, '\0');
    Result result = Result::Ok;
    bool first = true;
    bool final = false;
    // Example: 100000 plain bytes give pieces of 65536 and 34464, the second short and so final.
    // Their sealed sizes are 65553 and 34481, making the file 146 + 65553 + 34481 = 100180 bytes.
    // Exactly 65536 bytes give one full piece, then an empty final one of 17 sealed bytes.
    while (!final && result == Result::Ok) {
        const std::optional<size_t> read = plain(piece.data(), piece.size());
        if (!read) {
            // No final message is sealed in this case, so the partial output would read as
            // Damaged.
            result = Result::Unreadable;
            break;
        }
        const size_t got = *read;
        // A short piece (even an empty one) is the last: the end of the file is seen as such.
        final = got < piece.size();
        unsigned long long sealedSize = 0;
        crypto_secretstream_xchacha20poly1305_push(
            &stream, Bytes(sealed), &sealedSize, Bytes(piece), got, first ? Bytes(header) : nullptr,
            first ? header.size() : 0,
            final ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                  : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
        first = false;
        if (!writer.Write({sealed.data(), static_cast<size_t>(sealedSize)}))
            result = Result::WriteFailed;
    }
    // The stream state and the last plain piece are wiped here; the keys are wiped by the
    // DerivedKeys destructor.
    sodium_memzero(&stream, sizeof stream);
    sodium_memzero(piece.data(), piece.size());
    return result;
}

}  // namespace corvana
