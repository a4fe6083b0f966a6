#pragma once
// What the settings file keeps of the password: a salted, deliberately slow verifier (libsodium's
// Argon2id string, "$argon2id$v=19$m=196608,t=2,p=1$<salt>$<hash>", ASCII), from which the
// password cannot be recovered. It costs a guess as much as the encrypted file does: its
// parameters are CurrentKeyDerivationCost() when made and are kept in the string, so older
// verifiers still match. The password enters the hash as UTF-8 of its UTF-16 text.

#include <string>
#include <string_view>

namespace corvana {

// A fresh verifier (new random salt each call) for a non-empty password. Costs one Argon2id
// derivation (DatabaseCryptoCost.h: 192 MiB, a few tenths of a second). Empty when libsodium
// cannot run it (out of memory).
[[nodiscard]] std::u16string MakePasswordVerifier(std::u16string_view password);

// Whether the stored text is such a verifier (as opposed to an older stored form, or nothing).
[[nodiscard]] bool IsPasswordVerifier(std::u16string_view stored);

// Whether the password matches the verifier. False for anything that is no verifier, and for a
// verifier that asks for more than CurrentKeyDerivationCeiling() (refused without deriving).
[[nodiscard]] bool MatchesPasswordVerifier(std::u16string_view password,
                                           std::u16string_view stored);

// Whether the stored text should be replaced by a fresh verifier once the password is proven:
// it is no verifier, or one made with another cost than CurrentKeyDerivationCost() (an older,
// cheaper one). Derives nothing.
[[nodiscard]] bool PasswordVerifierNeedsRenewal(std::u16string_view stored);

}  // namespace corvana
