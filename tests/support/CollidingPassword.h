#pragma once
// A wrong password that the first encrypted file version's check accepts: same length, and its
// check value B agrees in its low 8 bits. Tests use it to show that only a proof stronger than
// that check lets a password in.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "store/DatabaseCryptoKey.h"

namespace corvana::testing {

// The password with its last three characters changed. REQUIRES: at least three characters.
inline std::u16string CollidingPassword(std::u16string_view password) {
    const int64_t b = PasswordCheckValues(password).b & 0xFF;
    std::u16string candidate(password);
    const size_t last = candidate.size() - 1;
    for (candidate[last - 2] = u'a'; candidate[last - 2] <= u'z'; ++candidate[last - 2]) {
        for (candidate[last - 1] = u'a'; candidate[last - 1] <= u'z'; ++candidate[last - 1]) {
            for (candidate[last] = u'a'; candidate[last] <= u'z'; ++candidate[last]) {
                if (candidate != password && (PasswordCheckValues(candidate).b & 0xFF) == b)
                    return candidate;
            }
        }
    }
    ADD_FAILURE() << "no colliding password";
    return u"?";
}

}  // namespace corvana::testing
