/*
 * Makes and checks libsodium Argon2id password strings kept as UTF-16 text. Each check first
 * narrows the stored text with AsciiVerifier, where an empty result means no verifier. Matching
 * then rejects parameters above CurrentKeyDerivationCeiling before any derivation. Renewal
 * compares the stored parameters with CurrentKeyDerivationCost without deriving.
 */
#include "store/PasswordVerifier.h"

#include <sodium.h>

#include <cstdio>

#include "platform/Text.h"
#include "store/DatabaseCryptoCost.h"

namespace corvana {
namespace {

constexpr std::u16string_view kVerifierPrefix = u"$argon2id$";

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The verifier as the ASCII libsodium reads; empty for anything that is no verifier.
std::string AsciiVerifier(std::u16string_view stored) {
    // crypto_pwhash_STRBYTES counts the terminating NUL, so the string must be shorter than it. An
    // empty stored text lacks the prefix.
    if (!stored.starts_with(kVerifierPrefix) || stored.size() >= crypto_pwhash_STRBYTES)
        return {};
    std::string verifier;
    for (const char16_t c : stored) {
        // Any code unit outside ASCII makes the whole text no verifier, rather than being
        // narrowed.
        if (c > 0x7F)
            return {};
        verifier += static_cast<char>(c);
    }
    return verifier;
}

// A stored verifier that asks for more than a reader spends (a changed settings file) would
// stall the start or exhaust the memory before it is refused.
bool WithinCeiling(const std::string& verifier) {
    unsigned long long kibibytes = 0, passes = 0, lanes = 0;
    // m is in KiB, so 196608 KiB is 192 MiB. All three fields must parse, and "v=19" must appear
    // literally.
    if (std::sscanf(verifier.c_str(), "$argon2id$v=19$m=%llu,t=%llu,p=%llu$", &kibibytes, &passes,
                    &lanes) != 3) {
        return false;
    }
    const KeyDerivationCost ceiling = CurrentKeyDerivationCeiling();
    // A 4 GiB ceiling gives 4194304 KiB. Lanes other than 1 are refused.
    return kibibytes <= ceiling.memoryBytes / 1024 && passes <= ceiling.passes && lanes == 1;
}

}  // namespace

std::u16string MakePasswordVerifier(std::u16string_view password) {
    // An empty password gets no verifier, and an empty result is how every failure is reported.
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
    return !AsciiVerifier(stored).empty();
}

bool MatchesPasswordVerifier(std::u16string_view password, std::u16string_view stored) {
    const std::string verifier = AsciiVerifier(stored);
    // The cheap checks come first, so the derivation inside crypto_pwhash_str_verify runs only for
    // a verifier within the ceiling. An empty password is not refused here.
    if (verifier.empty() || !WithinCeiling(verifier) || !SodiumReady())
        return false;
    const std::string secret = ToUtf8(password);
    return crypto_pwhash_str_verify(verifier.c_str(), secret.data(), secret.size()) == 0;
}

bool PasswordVerifierNeedsRenewal(std::u16string_view stored) {
    const std::string verifier = AsciiVerifier(stored);
    if (verifier.empty() || !SodiumReady())
        return true;
    const KeyDerivationCost cost = CurrentKeyDerivationCost();
    // needs_rehash gives 0 for the same parameters, 1 for different ones and -1 for an invalid
    // string. Both nonzero values count as needing renewal.
    return crypto_pwhash_str_needs_rehash(verifier.c_str(), cost.passes,
                                          static_cast<size_t>(cost.memoryBytes)) != 0;
}

}  // namespace corvana
