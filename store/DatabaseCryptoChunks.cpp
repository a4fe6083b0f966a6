#include "store/DatabaseCryptoChunks.h"

#include <cryptopp/aes.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace corvana {
namespace {

using CryptoPP::byte;

constexpr size_t kBlock = kCipherBlockSize;
// Whole AES blocks of a full chunk; the chunk's last 4 bytes use a seventh keystream block.
constexpr size_t kWholeBlocks = kCryptoChunkSize / kBlock;
// The ciphertext that feeds the keystream of a full chunk after its first block.
constexpr size_t kFeedbackBytes = kWholeBlocks * kBlock;
// Chunks processed together. Their AES calls are independent, so one AdvancedProcessBlocks call
// keeps the AES unit's pipeline full; 64 chunks keep the working set inside the L1 cache.
constexpr size_t kBatchChunks = 64;

// Room for a batch's AES inputs and outputs; decryption needs six blocks per chunk at once.
struct Scratch {
    std::array<byte, kBatchChunks * kFeedbackBytes> feedback{};
    std::array<byte, kBatchChunks * kFeedbackBytes> keystream{};
};

// Eight bytes at a time: byte-wise, the compiler cannot rule out overlap and stays byte-wise.
void XorInto(byte* target, const byte* keystream, size_t size) {
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
        uint64_t word, mask;
        std::memcpy(&word, target + i, sizeof word);
        std::memcpy(&mask, keystream + i, sizeof mask);
        word ^= mask;
        std::memcpy(target + i, &word, sizeof word);
    }
    for (; i < size; ++i)
        target[i] ^= keystream[i];
}

// One keystream block into the same place of each chunk; a constant size lets the compiler
// unroll the XOR.
template <size_t kSize>
void XorEveryChunk(byte* firstChunkPlace, const byte* keystream, size_t count) {
    for (size_t c = 0; c < count; ++c) {
        XorInto(firstChunkPlace + c * kCryptoChunkSize, keystream + c * kBlock, kSize);
    }
}

}  // namespace

struct DatabaseChunkCipher::Engine {
    CryptoPP::AES::Encryption aes;
    // Every chunk starts from the same IV, so its first keystream block is the same for all.
    CipherBlock firstKeystream{};

    explicit Engine(const CipherKey& key) : aes(key.key.data(), key.key.size()) {
        aes.ProcessBlock(key.iv.data(), firstKeystream.data());
    }

    void Keystream(const byte* feedback, byte* keystream, size_t bytes) const {
        aes.AdvancedProcessBlocks(feedback, nullptr, keystream, bytes,
                                  CryptoPP::BlockTransformation::BT_AllowParallel);
    }

    // Encryption feeds back its own output, so the batch advances one block position at a time
    // across all its chunks.
    void EncryptFullChunks(byte* chunks, size_t count, Scratch& scratch) const {
        auto& [feedback, keystream] = scratch;
        for (size_t c = 0; c < count; ++c) {
            XorInto(chunks + c * kCryptoChunkSize, firstKeystream.data(), kBlock);
        }
        for (size_t position = kBlock; position < kCryptoChunkSize; position += kBlock) {
            for (size_t c = 0; c < count; ++c) {
                std::memcpy(&feedback[c * kBlock],
                            chunks + c * kCryptoChunkSize + position - kBlock, kBlock);
            }
            Keystream(feedback.data(), keystream.data(), count * kBlock);
            if (position + kBlock <= kCryptoChunkSize) {
                XorEveryChunk<kBlock>(chunks + position, keystream.data(), count);
            } else {
                XorEveryChunk<kCryptoChunkSize % kBlock>(chunks + position, keystream.data(),
                                                         count);
            }
        }
    }

    // Decryption's AES inputs are all ciphertext, known in advance: one call for the batch.
    void DecryptFullChunks(byte* chunks, size_t count, Scratch& scratch) const {
        auto& [feedback, keystream] = scratch;
        for (size_t c = 0; c < count; ++c) {
            std::memcpy(&feedback[c * kFeedbackBytes], chunks + c * kCryptoChunkSize,
                        kFeedbackBytes);
        }
        Keystream(feedback.data(), keystream.data(), count * kFeedbackBytes);
        for (size_t c = 0; c < count; ++c) {
            byte* chunk = chunks + c * kCryptoChunkSize;
            XorInto(chunk, firstKeystream.data(), kBlock);
            XorInto(chunk + kBlock, &keystream[c * kFeedbackBytes], kCryptoChunkSize - kBlock);
        }
    }

    // One chunk of any size up to 100 bytes, block by block (the file's short last chunk).
    void EncryptChunk(byte* chunk, size_t size) const {
        CipherBlock keystream = firstKeystream;
        for (size_t position = 0; position < size; position += kBlock) {
            if (position > 0)
                aes.ProcessBlock(chunk + position - kBlock, keystream.data());
            XorInto(chunk + position, keystream.data(), std::min(kBlock, size - position));
        }
    }

    void DecryptChunk(byte* chunk, size_t size) const {
        CipherBlock keystream = firstKeystream;
        CipherBlock feedback{};
        for (size_t position = 0; position < size; position += kBlock) {
            if (position > 0)
                aes.ProcessBlock(feedback.data(), keystream.data());
            const size_t blockSize = std::min(kBlock, size - position);
            std::memcpy(feedback.data(), chunk + position, blockSize);
            XorInto(chunk + position, keystream.data(), blockSize);
        }
    }
};

DatabaseChunkCipher::DatabaseChunkCipher(const CipherKey& key)
    : m_engine(std::make_unique<Engine>(key)) {}

DatabaseChunkCipher::~DatabaseChunkCipher() = default;

void DatabaseChunkCipher::EncryptChunks(std::span<char> data) const {
    auto* bytes = reinterpret_cast<byte*>(data.data());
    const size_t fullChunks = data.size() / kCryptoChunkSize;
    Scratch scratch;
    for (size_t done = 0; done < fullChunks; done += kBatchChunks) {
        m_engine->EncryptFullChunks(bytes + done * kCryptoChunkSize,
                                    std::min(kBatchChunks, fullChunks - done), scratch);
    }
    const size_t rest = data.size() % kCryptoChunkSize;
    if (rest > 0)
        m_engine->EncryptChunk(bytes + fullChunks * kCryptoChunkSize, rest);
}

void DatabaseChunkCipher::DecryptChunks(std::span<char> data) const {
    auto* bytes = reinterpret_cast<byte*>(data.data());
    const size_t fullChunks = data.size() / kCryptoChunkSize;
    Scratch scratch;
    for (size_t done = 0; done < fullChunks; done += kBatchChunks) {
        m_engine->DecryptFullChunks(bytes + done * kCryptoChunkSize,
                                    std::min(kBatchChunks, fullChunks - done), scratch);
    }
    const size_t rest = data.size() % kCryptoChunkSize;
    if (rest > 0)
        m_engine->DecryptChunk(bytes + fullChunks * kCryptoChunkSize, rest);
}

}  // namespace corvana
