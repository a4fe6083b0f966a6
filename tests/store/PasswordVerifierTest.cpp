#include "store/PasswordVerifier.h"

#include <gtest/gtest.h>

#include "store/DatabaseCryptoCost.h"

namespace corvana {
namespace {

TEST(PasswordVerifier, MatchesOnlyItsPasswordAndNeverHoldsIt) {
    const ScopedKeyDerivationCost cheap(kCheapestKeyDerivationCost);
    const std::u16string password = u"Straße €uro 42";
    const std::u16string verifier = MakePasswordVerifier(password);
    ASSERT_TRUE(IsPasswordVerifier(verifier));
    // Base64 of salt and hash holds no space; the password kept as text would show here.
    EXPECT_EQ(verifier.find(u"uro 42"), std::u16string::npos);
    EXPECT_TRUE(MatchesPasswordVerifier(password, verifier));
    for (std::u16string_view wrong :
         {u"Straße €uro 4", u"strasse €uro 42", u"", u"Straße \u00ACuro 42"}) {
        EXPECT_FALSE(MatchesPasswordVerifier(wrong, verifier)) << wrong.size();
    }
    // A fresh salt each time.
    EXPECT_NE(MakePasswordVerifier(password), verifier);
    EXPECT_TRUE(MakePasswordVerifier(u"").empty());
}

TEST(PasswordVerifier, CostsAGuessAsMuchAsTheEncryptedFile) {
    const std::u16string verifier = MakePasswordVerifier(u"secret");
    EXPECT_TRUE(verifier.starts_with(u"$argon2id$v=19$m=196608,t=2,p=1$")) << verifier.size();
    EXPECT_TRUE(MatchesPasswordVerifier(u"secret", verifier));
    // One made cheaply still matches under the full cost: the string keeps its parameters.
    std::u16string cheapVerifier;
    {
        const ScopedKeyDerivationCost cheap(kCheapestKeyDerivationCost);
        cheapVerifier = MakePasswordVerifier(u"secret");
    }
    EXPECT_TRUE(cheapVerifier.starts_with(u"$argon2id$v=19$m=8,t=1,p=1$"));
    EXPECT_TRUE(MatchesPasswordVerifier(u"secret", cheapVerifier));
    EXPECT_TRUE(PasswordVerifierNeedsRenewal(cheapVerifier));
    EXPECT_FALSE(PasswordVerifierNeedsRenewal(verifier));
    EXPECT_TRUE(PasswordVerifierNeedsRenewal(u"5A3F0C"));
}

TEST(PasswordVerifier, ACostAboveTheCeilingIsRefusedWithoutDeriving) {
    std::u16string verifier;
    {
        const ScopedKeyDerivationCost dearer({1, 1 << 20});
        verifier = MakePasswordVerifier(u"secret");
    }
    {
        const ScopedKeyDerivationCost capped(kCheapestKeyDerivationCost,
                                             kCheapestKeyDerivationCost);
        EXPECT_FALSE(MatchesPasswordVerifier(u"secret", verifier));
    }
    // A genuine verifier of the password: only the ceiling refused it.
    EXPECT_TRUE(MatchesPasswordVerifier(u"secret", verifier));
}

TEST(PasswordVerifier, OlderStoredFormsAreNoVerifier) {
    for (std::u16string_view stored : {u"", u"5A3F0C", u"$argon2i$v=19$m=4096,t=3,p=1$x$y"}) {
        EXPECT_FALSE(IsPasswordVerifier(stored));
        EXPECT_FALSE(MatchesPasswordVerifier(u"secret", stored));
    }
}

}  // namespace
}  // namespace corvana
