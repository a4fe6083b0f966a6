#pragma once
// Runs the real program logic on the headless host from a script, as a user would drive it, and
// writes a transcript of everything the program showed.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenario/ScriptLine.h"
#include "platform/Platform.h"

namespace corvana {
class CCorvanaPeoplefileDlg;
class TestPlatform;
class InstanceLock;
class ScopedPlatform;
namespace ui {
class HeadlessHost;
class ScopedHost;
class Dialog;
}  // namespace ui
}  // namespace corvana

namespace corvana::scenario {

struct ScenarioOptions {
    std::filesystem::path programFolder;  // empty: a temporary copy of the built one
    std::filesystem::path home;           // empty: a fresh temporary folder
    std::string locale;                   // the system language, e.g. de_AT
    std::optional<LocalTime> now;         // fixes the clock
};

class ScenarioRunner {
public:
    ScenarioRunner(ScenarioOptions options, std::ostream& out);
    ~ScenarioRunner();

    // Runs every line; 0 when the script ran to its end with every answer used, 2 on a script
    // error (printed with its line number).
    int Run(std::istream& script);

private:
    void Execute(const std::vector<Word>& words);
    // The commands about the protected book, the instance lock and odd files (a folder or a
    // link where a file belongs); false when the command is none of them.
    bool ExecuteFileCommand(const std::string& command, const std::vector<Word>& words);
    void Answer(const std::vector<Word>& words);
    void Start();
    void Dump(const std::vector<Word>& words);
    CCorvanaPeoplefileDlg& Window();
    ui::Dialog& ShownPage();
    // The control a word names on the shown page, by number or by name (ScriptNames.h).
    int Control(const Word& word);
    void Flush();
    // "$HOME" and "$PROGRAM" in a script word stand for the two folders, and the transcript shows
    // them the same way, so a transcript does not depend on where the folders are.
    std::u16string Expand(std::u16string text) const;
    std::string Shorten(std::string line) const;
    void PrintFile(const std::u16string& path);

    std::ostream& m_out;
    std::filesystem::path m_ownedFolder;  // temporary folders made here, removed at the end
    std::unique_ptr<TestPlatform> m_platform;
    std::unique_ptr<ScopedPlatform> m_installedPlatform;
    std::unique_ptr<ui::HeadlessHost> m_host;
    std::unique_ptr<ui::ScopedHost> m_installedHost;
    std::unique_ptr<CCorvanaPeoplefileDlg> m_window;
    std::unique_ptr<InstanceLock> m_otherInstance;  // the lock as another running program holds it
    size_t m_printed = 0;
    std::string m_home;
    std::string m_program;
};

// Parses "YYYY-MM-DDTHH:MM".
std::optional<LocalTime> ParseTime(std::string_view text);

}  // namespace corvana::scenario
