#pragma once
// What one password guess costs: the Argon2id parameters (libsodium's crypto_pwhash with
// crypto_pwhash_ALG_ARGON2ID13) with which new encrypted files and password verifiers are made.
// Each file and verifier records its own parameters, so raising the cost here changes only what
// is written from then on; older files and verifiers keep opening with theirs.

#include <cstdint>

namespace corvana {

struct KeyDerivationCost {
    uint64_t passes = 0;       // crypto_pwhash opslimit
    uint64_t memoryBytes = 0;  // crypto_pwhash memlimit
};

// Written from now on: 2 passes over 192 MiB, about a quarter of a second of one core on a
// current desktop: a guess costs an attacker that much, and opening a large book stays well
// under a second.
inline constexpr KeyDerivationCost kKeyDerivationCost{2, uint64_t{192} << 20};
// The most a reader spends on the cost a file states; a file asking for more is refused
// (BadHeader) instead of stalling the start or exhausting the memory.
inline constexpr KeyDerivationCost kKeyDerivationCeiling{64, uint64_t{4} << 30};
// libsodium's smallest Argon2id parameters: for tests only, it protects nothing.
inline constexpr KeyDerivationCost kCheapestKeyDerivationCost{1, 8192};

// The cost new files and verifiers get, and the most a reader accepts: the two constants above,
// unless a ScopedKeyDerivationCost is alive.
[[nodiscard]] KeyDerivationCost CurrentKeyDerivationCost();
[[nodiscard]] KeyDerivationCost CurrentKeyDerivationCeiling();

// Test seam: while this object lives, new files and verifiers use cost and readers accept at
// most ceiling, so that tests, fuzzing and crash sweeps do not spend a quarter of a second and
// 192 MiB on every derivation. Restores the previous values when destroyed. The program itself
// never creates one.
class ScopedKeyDerivationCost {
public:
    explicit ScopedKeyDerivationCost(KeyDerivationCost cost,
                                     KeyDerivationCost ceiling = kKeyDerivationCeiling);
    ~ScopedKeyDerivationCost();
    ScopedKeyDerivationCost(const ScopedKeyDerivationCost&) = delete;
    ScopedKeyDerivationCost& operator=(const ScopedKeyDerivationCost&) = delete;

private:
    KeyDerivationCost m_previousCost;
    KeyDerivationCost m_previousCeiling;
};

}  // namespace corvana
