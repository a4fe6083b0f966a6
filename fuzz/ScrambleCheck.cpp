// Stored password scrambling: Unscramble(Scramble(text, key), key) gives the text back for any
// text and any key of printable ASCII characters; printable characters are shifted by the key,
// every other character is kept behind a three-character marker.

#include "fuzz/FuzzEnvironment.h"
#include "services/PowerClass.h"

namespace corvana::fuzz {
namespace {

bool IsPrintable(char16_t character) {
    return character >= 32 && character <= 126;
}

}  // namespace

// Input: the key chunk (each byte taken to a printable ASCII character), then the text as
// UTF-16.
int CheckScramble(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    std::u16string key;
    for (const char byte : input.Chunk())
        key += static_cast<char16_t>(32 + static_cast<uint8_t>(byte) % 95);
    const std::u16string text = Utf16Units(input.Rest());

    const std::u16string scrambled = PowerClass::Scramble(text, key);
    FUZZ_EXPECT(PowerClass::Unscramble(scrambled, key) == text, "the round trip lost the text");
    if (key.empty()) {
        FUZZ_EXPECT(scrambled == text, "an empty key changed the text");
        return 0;
    }
    size_t others = 0;
    for (const char16_t character : text)
        others += IsPrintable(character) ? 0 : 1;
    FUZZ_EXPECT(scrambled.size() == text.size() + 3 * others, "scrambled to a wrong length");
    return 0;
}

}  // namespace corvana::fuzz
