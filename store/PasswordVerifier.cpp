#include "store/PasswordVerifier.h"

#include <sodium.h>

#include "platform/Text.h"
#include "store/DatabaseCryptoCost.h"

namespace corvana {
namespace {

constexpr std::u16string_view kVerifierPrefix = u"$argon2id$";

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

std::u16string MakePasswordVerifier(std::u16string_view password) {
    if (password.empty() || !SodiumReady())
        return {};
    const std::string secret = ToUtf8(password);
    const KeyDerivationCost cost = CurrentKeyDerivationCost();
    char verifier[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(verifier, secret.data(), secret.size(), cost.passes,
                              static_cast<size_t>(cost.memoryBytes),
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return {};
    }
    return AsciiToU16(verifier);
}

bool IsPasswordVerifier(std::u16string_view stored) {
    return stored.starts_with(kVerifierPrefix) && stored.size() < crypto_pwhash_STRBYTES;
}

bool MatchesPasswordVerifier(std::u16string_view password, std::u16string_view stored) {
    if (!IsPasswordVerifier(stored) || !SodiumReady())
        return false;
    std::string verifier;
    for (const char16_t c : stored) {
        if (c > 0x7F)
            return false;
        verifier += static_cast<char>(c);
    }
    const std::string secret = ToUtf8(password);
    return crypto_pwhash_str_verify(verifier.c_str(), secret.data(), secret.size()) == 0;
}

}  // namespace corvana
