// The libFuzzer entry of one target; CORVANA_FUZZ_CHECK names its check.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzEnvironment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return corvana::fuzz::CORVANA_FUZZ_CHECK(data, size);
}
