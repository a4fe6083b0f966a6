/*
 * Derives from a password the two header check values, the repeated key string, and the AES key
 * and IV, using only integer and double arithmetic. PasswordCheckValues folds every code unit into
 * A and B in order. DeriveCipherKey builds on KeyString and slices its first 32 code units into
 * key and IV.
 */
#include "store/DatabaseCryptoKey.h"

namespace corvana {
namespace {

// The format's arithmetic: the sum in double precision, truncated toward zero.
int64_t Truncated(double value) {
    // Every operand here is non-negative, so truncation toward zero equals flooring.
    return static_cast<int64_t>(value);
}

int64_t WithoutOverflowBit(int64_t value) {
    return value > 127 ? value - 128 : value;
}

// The update is chosen by position modulo 4. Positions 3, 7, 11 and so on halve c as an integer
// instead of dividing in double.
int64_t NextA(int64_t a, int64_t c, int64_t i) {
    switch (i % 4) {
        case 0:
            return Truncated(static_cast<double>(c) / 0.6 + static_cast<double>(a) +
                             static_cast<double>(i));
        case 1:
            return Truncated(static_cast<double>(c) / 1.5 + static_cast<double>(a) +
                             static_cast<double>(i));
        case 2:
            return Truncated(static_cast<double>(c) / 3.7 + static_cast<double>(a) +
                             static_cast<double>(i));
        default:
            return a + (c >> 1) + i;
    }
}

int64_t StirredB(int64_t b, int64_t c, int64_t i) {
    // The case depends on the position and on the current b, so the same character stirs b
    // differently at different places.
    switch ((5 * i + 3 * b) % 7) {
        case 0:
            return Truncated(static_cast<double>(i) * 0.5 + static_cast<double>(b));
        case 1:
            return b + c;
        case 2:
            return b + 13;
        case 3:
            return b + i;
        case 4:
            return b + 22;
        case 5:
            return Truncated(static_cast<double>(i) * 1.4 + static_cast<double>(b));
        default:
            return b + 1;
    }
}

}  // namespace

PasswordCheck PasswordCheckValues(std::u16string_view password) {
    PasswordCheck check;
    for (size_t position = 0; position < password.size(); ++position) {
        const int64_t c = password[position];
        const auto i = static_cast<int64_t>(position);
        // Worked example for password "A" (65) at position 0: A = trunc(65 / 0.6) = 108. B = 0 +
        // 65 = 65, then (0 + 195) % 7 = 6 selects 65 + 1 = 66.
        check.a = WithoutOverflowBit(NextA(check.a, c, i));
        // B is reduced both after adding c and again after stirring.
        check.b = WithoutOverflowBit(check.b + c);
        check.b = WithoutOverflowBit(StirredB(check.b, c, i));
    }
    return check;
}

std::u16string KeyString(std::u16string_view password) {
    constexpr size_t kRepeatPast = 32;
    if (password.empty() || password.size() >= kRepeatPast)
        return std::u16string(password);
    // For length 5 this gives 32 / 5 + 1 = 7 copies, 35 code units. For length 8 it gives 5
    // copies, 40 units, since 4 would reach only 32. Either way the result holds at least 33
    // units.
    const size_t copies = kRepeatPast / password.size() + 1;
    std::u16string keyString;
    keyString.reserve(copies * password.size());
    for (size_t copy = 0; copy < copies; ++copy)
        keyString += password;
    return keyString;
}

CipherKey DeriveCipherKey(std::u16string_view password) {
    CipherKey derived;
    const std::u16string keyString = KeyString(password);
    // Guards the indexing below. An empty password leaves the zero-initialised key and IV.
    if (keyString.empty())
        return derived;
    // Indices 0 to 31 stay in range because KeyString returns at least 32 code units for any
    // non-empty password.
    for (size_t i = 0; i < kCipherBlockSize; ++i) {
        derived.key[i] = static_cast<uint8_t>(keyString[i] & 0xFF);
        derived.iv[i] = static_cast<uint8_t>(keyString[31 - i] & 0xFF);
    }
    return derived;
}

}  // namespace corvana
