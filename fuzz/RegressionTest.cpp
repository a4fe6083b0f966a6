// Feeds every stored input of each fuzz target (its starting inputs in corpus/<target>/ and the
// inputs that once broke it in regressions/<target>/) through the target's check, each in a
// fresh environment. A broken property fails the test with the input's name.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/FuzzEnvironment.h"

namespace corvana::fuzz {
namespace {

struct Target {
    const char* name;
    int (*check)(const uint8_t*, size_t);
};

constexpr Target kTargets[] = {
    {"settings", CheckSettings},
    {"translation", CheckTranslation},
    {"search_filter", CheckSearchFilter},
    {"csv_import", CheckCsvImport},
    {"encrypted_file", CheckEncryptedFile},
    {"scramble", CheckScramble},
    {"conversions", CheckConversions},
    {"database_import", CheckDatabaseImport},
    {"vcard_import", CheckVcardImport},
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.name;
}

const std::filesystem::path kInputs = CORVANA_FUZZ_INPUTS;

struct BrokenProperty : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::filesystem::path> StoredInputs(const std::string& target) {
    std::vector<std::filesystem::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path folder = kInputs / kind / target;
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class StoredInputsPass : public ::testing::TestWithParam<Target> {};

TEST_P(StoredInputsPass, ThroughTheCheck) {
    const Target& target = GetParam();
    const auto files = StoredInputs(target.name);
    ASSERT_FALSE(files.empty()) << "no stored inputs for " << target.name;
    ScopedFailureHandler throwing(
        [](const std::string& message) { throw BrokenProperty(message); });
    for (const auto& file : files) {
        FuzzEnvironment environment;  // each input starts afresh, whatever the last one left
        const std::string bytes = FileBytes(file).value_or("");
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        try {
            EXPECT_EQ(target.check(data, bytes.size()), 0) << file;
        } catch (const BrokenProperty& broken) {
            ADD_FAILURE() << file << ": " << broken.what();
        } catch (const std::exception& error) {
            ADD_FAILURE() << file << ": unexpected exception: " << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, StoredInputsPass, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvana::fuzz
