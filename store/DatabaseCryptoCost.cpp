/*
 * Keeps the derivation cost and reader ceiling as process-wide values that the two accessors read
 * and that ScopedKeyDerivationCost swaps for its lifetime.
 */
#include "store/DatabaseCryptoCost.h"

#include <sodium.h>

namespace corvana {
namespace {

// The build fails unless the test preset equals libsodium's Argon2id minimum and the default
// memory reaches its interactive level.
static_assert(kCheapestKeyDerivationCost.passes == crypto_pwhash_argon2id_OPSLIMIT_MIN);
static_assert(kCheapestKeyDerivationCost.memoryBytes == crypto_pwhash_argon2id_MEMLIMIT_MIN);
static_assert(kKeyDerivationCost.memoryBytes >= crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE);

KeyDerivationCost g_cost = kKeyDerivationCost;
KeyDerivationCost g_ceiling = kKeyDerivationCeiling;

}  // namespace

KeyDerivationCost CurrentKeyDerivationCost() {
    return g_cost;
}

KeyDerivationCost CurrentKeyDerivationCeiling() {
    return g_ceiling;
}

// Saves both values before overwriting them, so nested scopes restore correctly when destroyed in
// reverse order of creation.
ScopedKeyDerivationCost::ScopedKeyDerivationCost(KeyDerivationCost cost, KeyDerivationCost ceiling)
    : m_previousCost(g_cost), m_previousCeiling(g_ceiling) {
    g_cost = cost;
    g_ceiling = ceiling;
}

ScopedKeyDerivationCost::~ScopedKeyDerivationCost() {
    g_cost = m_previousCost;
    g_ceiling = m_previousCeiling;
}

}  // namespace corvana
