#pragma once
// What the encrypted database file derives from its password: the two check values kept in its
// header and the AES-128 key and initialisation vector of its chunks. Pure functions; lengths and
// characters are UTF-16 code units.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvana {

// The password's check values. The header stores the low 8 bits of each; a password is accepted
// when B and the length agree in their low 8 bits (A is written but never compared). Both start at
// 0 and only grow apart from one subtraction of 128 per step, so long passwords and large code
// units give values above 255. An empty password gives A = B = 0.
struct PasswordCheck {
    int64_t a = 0;
    int64_t b = 0;
};
[[nodiscard]] PasswordCheck PasswordCheckValues(std::u16string_view password);

// A password of 32 or more code units unchanged; a shorter one repeated k times, k the smallest
// whole number with k * length > 32. An empty password gives an empty text.
[[nodiscard]] std::u16string KeyString(std::u16string_view password);

inline constexpr size_t kCipherBlockSize = 16;
using CipherBlock = std::array<uint8_t, kCipherBlockSize>;

struct CipherKey {
    CipherBlock key{};  // low 8 bits of KeyString characters 0, 1, ..., 15
    CipherBlock iv{};   // low 8 bits of KeyString characters 31, 30, ..., 16
};
// REQUIRES: password is not empty (an empty one gives an all-zero key and IV).
[[nodiscard]] CipherKey DeriveCipherKey(std::u16string_view password);

}  // namespace corvana
