/*
 * Builds the settings for a default TestPlatform: a fresh folder from mkdtemp as home, XDG folders
 * below it, and a program folder. The destructor removes that home only when this object created
 * it, so a TestPlatform built from given settings leaves its folders alone.
 */
#include "platform/TestPlatform.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace corvana {
namespace {

std::filesystem::path MakeTemporaryHome() {
    auto pattern = (std::filesystem::temp_directory_path() / "corvana-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards pattern names the created folder.
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::filesystem::temp_directory_path();
    return pattern;
}

PlatformSettings TemporarySettings() {
    auto home = MakeTemporaryHome();
    PlatformSettings settings = PlatformSettings::ForHome(home);
    settings.programFile = home / "program" / "corvana-peoplefile";
    // The os-release path points into the home, where no file exists until a test writes one, so
    // ProductName reads as no value by default.
    settings.osRelease = home / "os-release";
    std::error_code error;
    // Only the folder is created; the program file itself is not written.
    std::filesystem::create_directories(home / "program", error);
    return settings;
}

}  // namespace

TestPlatform::TestPlatform() : Platform(TemporarySettings()), m_ownsHome(true) {}

TestPlatform::TestPlatform(PlatformSettings settings) : Platform(std::move(settings)) {}

TestPlatform::~TestPlatform() {
    if (m_ownsHome) {
        std::error_code error;
        // The error_code overload keeps the destructor from throwing.
        std::filesystem::remove_all(settings().home, error);
    }
}

}  // namespace corvana
