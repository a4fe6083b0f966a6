#pragma once
// The second version of the encrypted database file, described byte by byte in
// docs/encrypted-file-format.md: a 146-byte header (its own magic text, the Argon2id parameters,
// a random salt, the stream's nonce header, a key check and a checksum), then the plain file in
// messages of libsodium's crypto_secretstream_xchacha20poly1305, 64 KiB of plain bytes each, the
// first one binding the header as additional data and the last one tagged final. Any changed,
// missing or added byte is detected. Used by DatabaseCrypto.cpp; other code uses DatabaseCrypto.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "store/DatabaseCrypto.h"

namespace corvana {

class AtomicFileWriter;
class FileReader;

// Differs from the first version's header text in its last five bytes.
inline constexpr std::string_view kEncryptedV2HeaderText = "Tessalynx Corvana Peoplefile AEAD2";
inline constexpr size_t kEncryptedV2HeaderSize = 146;
inline constexpr uint16_t kEncryptedV2Version = 2;
inline constexpr uint32_t kEncryptedV2ChunkSize = 65536;

// Where the plain bytes come from: fills the buffer with up to size bytes, fewer only at the end;
// returns the count, 0 at the end, nullopt when reading failed.
using PlainSource = std::function<std::optional<size_t>(char* buffer, size_t size)>;
[[nodiscard]] PlainSource ReadFrom(FileReader& file);
[[nodiscard]] PlainSource ReadFrom(std::string_view bytes);

// Writes the encrypted form of everything plain yields into writer, with a fresh salt and nonce
// and the cost of CurrentKeyDerivationCost(); the writer is not committed. Results: Ok,
// Unreadable (plain failed), WriteFailed (writer failed, or no memory for the key derivation).
[[nodiscard]] DatabaseCryptoResult WriteEncryptedV2(const PlainSource& plain,
                                                    AtomicFileWriter& writer,
                                                    std::u16string_view password);

// Reads a file of this version whose first kEncryptedHeaderText.size() bytes (the header text)
// the caller has read and recognised. The password's key is derived once, in OpenHeader.
class EncryptedV2Reader {
public:
    EncryptedV2Reader();
    ~EncryptedV2Reader();
    EncryptedV2Reader(const EncryptedV2Reader&) = delete;
    EncryptedV2Reader& operator=(const EncryptedV2Reader&) = delete;

    // Reads the rest of the header and proves the password with its key check. Results: Ok,
    // Damaged (cut within the header, or its checksum fails), BadHeader (a version, key
    // derivation or parameters this reader does not take, among them a cost above
    // CurrentKeyDerivationCeiling()), WrongPassword (the key check fails), Unreadable (a read
    // failed, or no memory for the key derivation).
    [[nodiscard]] DatabaseCryptoResult OpenHeader(FileReader& reader, std::u16string_view password);

    // REQUIRES: OpenHeader gave Ok. Decrypts the messages that follow into writer, which is not
    // committed. Results: Ok, Damaged (a message fails to authenticate, the final one is
    // missing or bytes follow it), WriteFailed, Unreadable.
    [[nodiscard]] DatabaseCryptoResult DecryptTo(FileReader& reader, AtomicFileWriter& writer);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace corvana
