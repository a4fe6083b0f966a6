#pragma once
// A temporary user home with a program folder, installed as the current platform for the life
// of the fixture.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Platform.h"
#include "platform/TestPlatform.h"
#include "platform/Text.h"

namespace corvana::testing {

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The folder of the built program, where the delivered files lie.
inline std::filesystem::path BuiltProgramFolder() {
    return CORVANA_BUILT_PROGRAM_DIR;
}

class TestHome : public ::testing::Test {
protected:
    TestPlatform platform;
    ScopedPlatform installed{platform};

    std::filesystem::path programFolder() const { return platform.programFolder(); }
    std::filesystem::path dataHome() const { return platform.settings().dataHome; }
    std::u16string U16(const std::filesystem::path& path) const { return FromFsPath(path); }

    // Copies a delivered file of the built program into this home's program folder.
    void Deliver(const std::string& name) {
        std::filesystem::copy_file(BuiltProgramFolder() / name, programFolder() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

}  // namespace corvana::testing
