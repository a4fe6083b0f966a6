/*
 * Drives the address book's main window on a headless host from a line-based script, and writes
 * what happens to an output stream. The constructor makes a temporary folder, the home and program
 * folders, a test platform and the host, and installs the platform and host for the run. The
 * destructor closes the window before uninstalling them and removes the folder. Run splits each
 * line into words, expands $HOME and $PROGRAM, executes the command, and then Flush prints new
 * host transcript lines with those folders shortened back. Dialog answers are queued on the host
 * before the command that shows the dialog, and answers left unused fail the run.
 */
#include "app/scenario/ScenarioRunner.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <stdexcept>

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/scenario/PageDump.h"
#include "app/scenario/ScriptNames.h"
#include "list/CDuplicatesDlg.h"
#include "platform/InstanceLock.h"
#include "platform/TestPlatform.h"
#include "platform/Text.h"
#include "services/CLanguage.h"
#include "services/PowerClass.h"
#include "store/PasswordVerifier.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana::scenario {
namespace {

// Thrown for a malformed or impossible script command. Run reports this, like any other exception,
// with the line number and status 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copied from the build's program folder when no program folder is given, so each run starts from
// fresh copies.
constexpr const char* kDeliveredFiles[] = {"config.ini", "corvana_peoplefiletrl.ini",
                                           "tessalynx_corvana_peoplefile.sqlite"};

std::string Narrow(const std::u16string& text) {
    return ToUtf8(text);
}

// A word that ScriptNumber cannot read stops the script.
int Number(const Word& word) {
    if (const auto value = ScriptNumber(word.text))
        return *value;
    throw ScriptError("not a number: " + Narrow(word.text));
}

// Checks only a minimum count, so extra words are ignored by the commands that use it.
void NeedWords(const std::vector<Word>& words, size_t count) {
    if (words.size() < count)
        throw ScriptError("too few words");
}

// mkdtemp replaces the XXXXXX in place, so pattern becomes the created folder's path. A failure
// throws, and the runner is then never built.
std::filesystem::path MakeTemporaryFolder(const char* name) {
    auto pattern =
        (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("no temporary folder");
    return pattern;
}

}  // namespace

// %c tries to read one character after the minutes, so a count of 6 means something trailed and
// only exactly five fields succeed. Field widths cap the digits, but values are not range-checked:
// a month of 13 or a minute of 75 passes.
std::optional<LocalTime> ParseTime(std::string_view text) {
    int year, month, day, hour, minute;
    char tail;
    if (std::sscanf(std::string(text).c_str(), "%4d-%2d-%2dT%2d:%2d%c", &year, &month, &day, &hour,
                    &minute, &tail) != 5) {
        return std::nullopt;
    }
    return LocalTime{year, month, day, hour, minute};
}

// The owned folder is made first, because home and program default to folders inside it.
ScenarioRunner::ScenarioRunner(ScenarioOptions options, std::ostream& out) : m_out(out) {
    m_ownedFolder = MakeTemporaryFolder("corvana-scenario");
    std::filesystem::path home = options.home.empty() ? m_ownedFolder / "home" : options.home;
    std::filesystem::path program = options.programFolder;
    if (program.empty()) {
        program = m_ownedFolder / "program";
        std::filesystem::create_directories(program);
        for (const char* name : kDeliveredFiles) {
            std::filesystem::copy_file(std::filesystem::path(CORVANA_BUILT_PROGRAM_DIR) / name,
                                       program / name);
        }
    }
    std::filesystem::create_directories(home);
    // Canonical forms are kept so that Shorten finds the folders in the resolved paths that reach
    // the transcript.
    m_home = std::filesystem::weakly_canonical(home).string();
    m_program = std::filesystem::weakly_canonical(program).string();
    PlatformSettings settings = PlatformSettings::ForHome(home);
    settings.programFile = program / "corvana-peoplefile";
    settings.localeLang = options.locale;
    settings.osRelease = "/etc/os-release";
    m_platform = std::make_unique<TestPlatform>(settings);
    if (options.now)
        m_platform->SetNow(*options.now);
    // The platform is installed before the host is made, and the destructor uninstalls them in
    // reverse order.
    m_installedPlatform = std::make_unique<ScopedPlatform>(*m_platform);
    m_host = std::make_unique<ui::HeadlessHost>();
    m_installedHost = std::make_unique<ui::ScopedHost>(*m_host);
}

// The window goes first, while the host and platform it uses are still installed. The folder is
// removed last, and an error in removing it is ignored.
ScenarioRunner::~ScenarioRunner() {
    m_window.reset();
    m_installedHost.reset();
    m_installedPlatform.reset();
    std::error_code error;
    std::filesystem::remove_all(m_ownedFolder, error);
}

// Every occurrence is replaced. The search resumes after each replacement, so a folder path that
// itself contains the marker cannot make the loop run forever.
std::u16string ScenarioRunner::Expand(std::u16string text) const {
    for (const auto& [name, folder] :
         {std::pair{u"$HOME", &m_home}, std::pair{u"$PROGRAM", &m_program}}) {
        const std::u16string_view marker = name;
        for (size_t at = text.find(marker); at != std::u16string::npos;
             at = text.find(marker, at)) {
            const std::u16string replacement = FromUtf8(*folder);
            text.replace(at, marker.size(), replacement);
            at += replacement.size();
        }
    }
    return text;
}

// $PROGRAM is replaced first, so a program folder inside the home folder shows as $PROGRAM rather
// than as a path under $HOME.
std::string ScenarioRunner::Shorten(std::string line) const {
    for (const auto& [name, folder] :
         {std::pair{"$PROGRAM", &m_program}, std::pair{"$HOME", &m_home}}) {
        for (size_t at = line.find(*folder); at != std::string::npos; at = line.find(*folder, at)) {
            line.replace(at, folder->size(), name);
        }
    }
    return line;
}

// Prints the file's bytes quoted, or "missing" when the platform cannot read it; the path is
// shortened.
void ScenarioRunner::PrintFile(const std::u16string& path) {
    const auto bytes = CurrentPlatform().ReadFile(path);
    m_out << Shorten("file " + ui::Quoted(path)) << ' '
          << (bytes ? ui::QuotedBytes(*bytes) : std::string("missing")) << '\n';
}

// m_printed counts the transcript lines already written, so each host line is printed once across
// all commands.
void ScenarioRunner::Flush() {
    const auto& transcript = m_host->transcript();
    for (; m_printed < transcript.size(); ++m_printed)
        m_out << Shorten(transcript[m_printed]) << '\n';
    // A window that ended modally is reported as exit ok or exit cancel and then destroyed, so
    // later commands find the program not running.
    if (m_window && m_window->modalResult()) {
        m_out << "exit " << (*m_window->modalResult() == ui::kIdOk ? "ok" : "cancel") << '\n';
        m_window.reset();
    }
    m_out.flush();
}

// Any exception ends the run with status 2, after flushing what was logged up to it. Leftover
// queued answers also give status 2 and are counted against the last line.
int ScenarioRunner::Run(std::istream& script) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        try {
            auto words = SplitScriptLine(line);
            // Expansion runs per word after splitting, so a folder path containing spaces stays
            // one word.
            for (auto& word : words)
                word.text = Expand(word.text);
            if (!words.empty())
                Execute(words);
            Flush();
        } catch (const std::exception& error) {
            Flush();
            m_out << "script error at line " << number << ": " << error.what() << '\n';
            return 2;
        }
    }
    if (m_host->unusedAnswers() > 0) {
        m_out << "script error at line " << number << ": " << m_host->unusedAnswers()
              << " answers were not used\n";
        return 2;
    }
    return 0;
}

CCorvanaPeoplefileDlg& ScenarioRunner::Window() {
    if (!m_window)
        throw ScriptError("the program is not running");
    return *m_window;
}

// The page under the main window's current tab; it throws when no program runs.
ui::Dialog& ScenarioRunner::ShownPage() {
    return Window().PageAt(Window().Tabs().current());
}

// Control names are resolved within the shown page's template id.
int ScenarioRunner::Control(const Word& word) {
    return ControlId(word.text, ShownPage().templ().id);
}

// A second start while the window exists is a script error. The window is created with no parent.
void ScenarioRunner::Start() {
    if (m_window)
        throw ScriptError("the program is running already");
    m_window = std::make_unique<CCorvanaPeoplefileDlg>();
    m_window->Create(nullptr);
}

// Dispatches on the first word, and commands not matched here are tried by ExecuteFileCommand
// before being rejected. Words beyond the ones a command needs are ignored.
void ScenarioRunner::Execute(const std::vector<Word>& words) {
    const std::string command = Narrow(words[0].text);
    if (command == "start")
        return Start();
    if (command == "answer")
        return Answer(words);
    if (command == "dump")
        return Dump(words);
    if (command == "tab") {
        NeedWords(words, 2);
        return Window().Tabs().UserSelect(Number(words[1]));
    }
    if (command == "menu") {
        NeedWords(words, 2);
        return Window().Command(CommandId(words[1].text));
    }
    if (command == "contextmenu")
        return ShownPage().UserContextMenu(0, 0);
    if (command == "click") {
        NeedWords(words, 2);
        return ShownPage().Item(Control(words[1])).UserClick();
    }
    if (command == "type") {
        NeedWords(words, 3);
        return ShownPage().Item(Control(words[1])).UserType(words[2].text);
    }
    if (command == "spin") {
        NeedWords(words, 3);
        // Only the word "up" steps up; any other word steps down.
        return ShownPage().Spin(Control(words[1])).UserStep(Narrow(words[2].text) == "up" ? 1 : -1);
    }
    if (command == "select") {
        std::vector<int> rows;
        // With no rows named the selection is cleared and -1 is passed as the second argument;
        // otherwise the last row named is passed there.
        for (size_t i = 1; i < words.size(); ++i)
            rows.push_back(Number(words[i]));
        return ShownPage()
            .List(CViewTab::kListId)
            .UserSelect(rows, rows.empty() ? -1 : rows.back());
    }
    if (command == "dblclick") {
        NeedWords(words, 2);
        return ShownPage().List(CViewTab::kListId).UserDoubleClick(Number(words[1]));
    }
    if (command == "heading") {
        NeedWords(words, 2);
        return ShownPage().List(CViewTab::kListId).UserClickHeading(Number(words[1]));
    }
    if (command == "colwidth") {
        NeedWords(words, 3);
        return ShownPage()
            .List(CViewTab::kListId)
            .UserResizeColumn(Number(words[1]), Number(words[2]));
    }
    if (command == "treecheck") {
        NeedWords(words, 3);
        ui::TreeView& tree = ShownPage().Tree(CDisplay::kColumnTreeId);
        const int item = Number(words[1]);
        // Toggles only when the state differs, so asking for "on" on an item that is already
        // checked does nothing. Any word but "on" means unchecked.
        if (tree.GetCheck(item) != (Narrow(words[2].text) == "on"))
            tree.UserToggle(item);
        return;
    }
    if (command == "key") {
        NeedWords(words, 2);
        const std::string key = Narrow(words[1].text);
        // A key reaches the page that is shown; "main" sends it to the main window itself.
        ui::Dialog& target = words.size() > 2 && Narrow(words[2].text) == "main"
                                 ? static_cast<ui::Dialog&>(Window())
                                 : ShownPage();
        if (key == "enter")
            return target.PressEnter();
        if (key == "escape")
            return target.PressEscape();
        if (key == "f1")
            return target.PressHelp();
        throw ScriptError("unknown key " + key);
    }
    if (command == "settle") {
        // Waits for the sort or search the list page shown runs on its own thread, and shows
        // its result (what a user sees once it is done).
        if (auto* list = dynamic_cast<CViewTab*>(&ShownPage()))
            list->FinishBackgroundWork();
        return;
    }
    if (command == "tick") {
        // Without a running program nothing ticks.
        const int count = words.size() > 1 ? Number(words[1]) : 1;
        for (int i = 0; i < count && m_window; ++i)
            m_host->TickTimers();
        return;
    }
    if (command == "resize") {
        NeedWords(words, 3);
        return Window().Resize(Number(words[1]), Number(words[2]));
    }
    if (command == "close")
        return Window().RequestClose();
    if (command == "crash") {
        // The program dies without its shutdown: nothing is stored or encrypted.
        Window();
        m_window.reset();
        m_out << "crash\n";
        return;
    }
    if (command == "set" || command == "setting") {
        // Each command uses a fresh PowerClass located on the config file, so it sees the file as
        // it is at that moment. set writes NAME VALUE, and setting prints the value with folders
        // shortened.
        NeedWords(words, command == "set" ? 3 : 2);
        PowerClass settings;
        settings.LocateConfigFile();
        if (command == "set")
            return settings.WriteSetting(words[1].text, words[2].text);
        m_out << "setting " << ui::Quoted(words[1].text) << " "
              << Shorten(ui::Quoted(settings.ReadSetting(words[1].text))) << '\n';
        return;
    }
    if (command == "exists") {
        NeedWords(words, 2);
        // Prints yes or no for the expanded path, with the path shortened in the output.
        m_out << Shorten("exists " + ui::Quoted(words[1].text)) << " "
              << (CurrentPlatform().PathExists(words[1].text) ? "yes" : "no") << '\n';
        return;
    }
    if (command == "delete") {
        NeedWords(words, 2);
        if (!CurrentPlatform().DeleteFile(words[1].text))
            throw ScriptError("cannot delete the file");
        return;
    }
    if (command == "copy") {
        NeedWords(words, 3);
        if (!CurrentPlatform().CopyFile(words[1].text, words[2].text)) {
            throw ScriptError("cannot copy the file");
        }
        return;
    }
    if (command == "write") {
        // The text as raw bytes, each character's low 8 bits ("\u0080" writes the byte 0x80), so
        // that a script can write any byte a file may hold.
        NeedWords(words, 3);
        if (!CurrentPlatform().WriteFileAtomically(words[1].text, NarrowLow8(words[2].text))) {
            throw ScriptError("cannot write the file");
        }
        return;
    }
    if (command == "readonly" || command == "writable") {
        // SQLite refuses every write to a database whose header names a newer write format
        // (byte 18 above 2), as it refuses a read-only file; reading goes on. Unlike file
        // permissions this holds for every user, also for root.
        NeedWords(words, 2);
        auto bytes = CurrentPlatform().ReadFile(words[1].text);
        // A file under 100 bytes cannot hold a complete SQLite header and is refused. readonly
        // writes 3 into byte 18 and writable writes 1.
        if (!bytes || bytes->size() < 100)
            throw ScriptError("not a database file");
        (*bytes)[18] = command == "readonly" ? 3 : 1;
        if (!CurrentPlatform().WriteFileAtomically(words[1].text, *bytes))
            throw ScriptError("cannot write the file");
        return;
    }
    if (command == "file") {
        NeedWords(words, 2);
        return PrintFile(words[1].text);
    }
    // Returns false for anything it does not know, which leaves the unknown-command error to
    // Execute.
    if (ExecuteFileCommand(command, words))
        return;
    throw ScriptError("unknown command " + command);
}

bool ScenarioRunner::ExecuteFileCommand(const std::string& command,
                                        const std::vector<Word>& words) {
    if (command == "lock") {
        // "lock other" takes the per-user instance lock as a second running program would (an
        // open file description of its own); "lock free" lets it go.
        NeedWords(words, 2);
        // Any word other than "free" takes the lock. The lock is held until "lock free", until
        // another lock command replaces it, or until the runner goes.
        if (Narrow(words[1].text) == "free") {
            m_otherInstance.reset();
            return true;
        }
        PowerClass settings;
        const std::u16string folder = settings.ReadRegistryText(ShellFolders, u"AppData") +
                                      u"/Tessalynx/" + settings.ReadSetting(u"Product ID");
        std::filesystem::create_directories(ToFsPath(folder));
        // The lock file lies in the folder built from the AppData location and the Product ID
        // setting, and that folder is made first.
        m_otherInstance = std::make_unique<InstanceLock>(folder + u"/instance.lock");
        m_out << "lock other "
              << (m_otherInstance->state() == InstanceLock::State::Held ? "held" : "not held")
              << '\n';
        return true;
    }
    if (command == "verifier") {
        // Whether a setting holds a password verifier; its salt differs from run to run.
        NeedWords(words, 2);
        PowerClass settings;
        settings.LocateConfigFile();
        m_out << "verifier " << ui::Quoted(words[1].text) << " "
              << (IsPasswordVerifier(settings.ReadSetting(words[1].text)) ? "yes" : "no") << '\n';
        return true;
    }
    if (command == "cut") {
        // cut PATH BYTES: the file loses its last BYTES bytes, as a copy broken off would.
        NeedWords(words, 3);
        const auto path = ToFsPath(words[1].text);
        const auto size = std::filesystem::file_size(path);
        const auto cut = static_cast<uintmax_t>(Number(words[2]));
        // A cut larger than the file leaves it empty instead of wrapping: cutting 25 bytes from a
        // 10-byte file gives 0.
        std::filesystem::resize_file(path, size > cut ? size - cut : 0);
        return true;
    }
    if (command == "mkdir") {
        NeedWords(words, 2);
        std::filesystem::create_directories(ToFsPath(words[1].text));
        return true;
    }
    if (command == "writebudget") {
        // writebudget BYTES|none: every file write fails once BYTES more bytes were written.
        NeedWords(words, 2);
        // "none" lifts the budget, and any other word must be a number.
        if (words[1].text == u"none") {
            CurrentPlatform().SetWriteBudget(std::nullopt);
        } else {
            CurrentPlatform().SetWriteBudget(static_cast<uint64_t>(Number(words[1])));
        }
        return true;
    }
    if (command == "rmdir") {
        // rmdir PATH: an empty folder goes (one made where a file was expected).
        NeedWords(words, 2);
        std::error_code error;
        // remove returns false for a path that does not exist, and sets an error for a folder that
        // is not empty. Both stop the script.
        if (!std::filesystem::remove(ToFsPath(words[1].text), error) || error)
            throw ScriptError("cannot remove the folder");
        return true;
    }
    if (command == "symlink") {
        // symlink TARGET LINK
        NeedWords(words, 3);
        std::error_code error;
        std::filesystem::create_symlink(ToFsPath(words[1].text), ToFsPath(words[2].text), error);
        if (error)
            throw ScriptError("cannot make the link");
        return true;
    }
    return false;
}

// Queues a reply on the host for a later dialog of the named kind. cancel is recognised only
// unquoted, so a quoted "cancel" can still be a real path, password or language.
void ScenarioRunner::Answer(const std::vector<Word>& words) {
    NeedWords(words, 3);
    const std::string kind = Narrow(words[1].text);
    const bool cancel = !words[2].quoted && Narrow(words[2].text) == "cancel";
    if (kind == "message") {
        const std::string value = Narrow(words[2].text);
        // Message answers compare the word whether or not it is quoted.
        const ui::Answer answer = value == "yes"  ? ui::Answer::Yes
                                  : value == "no" ? ui::Answer::No
                                  : value == "ok" ? ui::Answer::Ok
                                  : value == "cancel"
                                      ? ui::Answer::Cancel
                                      : throw ScriptError("unknown message answer " + value);
        return m_host->QueueMessage(answer);
    }
    // For the file, folder and save dialogs a cancel is queued as an empty choice.
    const std::optional<std::u16string> path =
        cancel ? std::nullopt : std::optional<std::u16string>(words[2].text);
    if (kind == "open")
        return m_host->QueueOpen(path);
    if (kind == "save") {
        // answer save PATH [FILTER]: FILTER picks a pair of the dialog's filter (0: the first).
        return m_host->QueueSave(path, !cancel && words.size() > 3 ? Number(words[3]) : 0);
    }
    if (kind == "folder")
        return m_host->QueueFolder(path);
    if (kind == "color") {
        if (cancel)
            return m_host->QueueColour(std::nullopt);
        // A colour needs three numbers after the kind: answer color R G B.
        NeedWords(words, 5);
        return m_host->QueueColour(ui::Rgb(Number(words[2]), Number(words[3]), Number(words[4])));
    }
    if (kind == "print") {
        // Cancel is checked before the paper name, so "answer print cancel" needs no paper.
        const std::string paper = Narrow(words[2].text);
        if (cancel)
            return m_host->QueuePrint(std::nullopt);
        const int code = paper == "a4"       ? ui::kPaperA4
                         : paper == "letter" ? ui::kPaperLetter
                         : paper == "legal"  ? ui::kPaperLegal
                                             : throw ScriptError("unknown paper " + paper);
        return m_host->QueuePrint(ui::PrintChoice{code});
    }
    // The handlers below log what the dialog shows, act on it as a user would, and return the id
    // of the button they pressed.
    ui::HeadlessHost& host = *m_host;
    if (kind == "password") {
        const std::u16string text = words[2].text;
        return host.QueueModal(
            [&host, text, cancel](ui::Dialog& dialog) {
                const std::string shown = "dialog password prompt=" +
                                          ui::Quoted(dialog.Item(CPassword::kPromptId).text()) +
                                          " -> ";
                if (cancel) {
                    host.Log(shown + "cancel");
                    dialog.Item(ui::kIdCancel).UserClick();
                    return ui::kIdCancel;
                }
                host.Log(shown + ui::Quoted(text));
                // The password is typed into the field and OK is clicked, so the dialog's own OK
                // handling runs.
                dialog.Item(CPassword::kPasswordId).UserType(text);
                dialog.Item(ui::kIdOk).UserClick();
                return ui::kIdOk;
            },
            "password");
    }
    if (kind == "language") {
        const std::u16string name = words[2].text;
        return host.QueueModal(
            [&host, name, cancel](ui::Dialog& dialog) {
                const std::string shown =
                    "dialog language shown=" +
                    ui::Quoted(dialog.Item(CLanguage::kLanguageComboId).text()) + " -> ";
                if (cancel) {
                    host.Log(shown + "cancel");
                    // Cancel goes through the Escape key here, unlike the password prompt, which
                    // clicks its Cancel button.
                    dialog.PressEscape();
                    return ui::kIdCancel;
                }
                host.Log(shown + ui::Quoted(name));
                dialog.Item(CLanguage::kLanguageComboId).UserType(name);
                dialog.Item(ui::kIdOk).UserClick();
                return ui::kIdOk;
            },
            "language");
    }
    if (kind == "csvpreview") {
        // The CSV import preview: its whole content goes into the transcript, then Import or
        // Cancel is clicked.
        const std::string choice = Narrow(words[2].text);
        // Checked now, so a bad word fails at this script line rather than later when the dialog
        // shows.
        if (choice != "ok" && choice != "cancel")
            throw ScriptError("unknown csvpreview answer " + choice);
        return host.QueueModal(
            [&host, cancel](ui::Dialog& dialog) {
                // The log gives the caption and the choice, then the full dialog dump indented by
                // two spaces.
                host.Log("dialog csvpreview caption=" + ui::Quoted(dialog.caption()) + " -> " +
                         (cancel ? "cancel" : "ok"));
                for (const auto& line : DumpDialog(dialog))
                    host.Log("  " + line);
                dialog.Item(cancel ? ui::kIdCancel : ui::kIdOk).UserClick();
                return cancel ? ui::kIdCancel : ui::kIdOk;
            },
            "csvpreview");
    }
    if (kind == "duplicates") {
        // answer duplicates ACTION...: the duplicates dialog, its content in the transcript, then
        // the actions in order ("group N" and "field N" choose a row, "value N" picks the chosen
        // field's value, "merge", "dismiss"), and Close.
        std::vector<std::pair<std::string, int>> actions;
        // All actions are parsed and checked at the answer line. group, field and value each take
        // the next word as their number.
        for (size_t i = 2; i < words.size(); ++i) {
            const std::string action = Narrow(words[i].text);
            if (action == "group" || action == "field" || action == "value") {
                // i + 2 words are needed so that the number word words[i + 1] exists.
                NeedWords(words, i + 2);
                actions.emplace_back(action, Number(words[++i]));
            } else if (action == "merge" || action == "dismiss" || action == "close") {
                actions.emplace_back(action, 0);
            } else {
                throw ScriptError("unknown duplicates action " + action);
            }
        }
        return host.QueueModal(
            [&host, actions](ui::Dialog& dialog) {
                const auto dump = [&] {
                    for (const auto& line : DumpDialog(dialog))
                        host.Log("  " + line);
                };
                host.Log("dialog duplicates caption=" + ui::Quoted(dialog.caption()));
                dump();
                // Each action is logged before it runs. The dialog is dumped again after value,
                // merge and dismiss, but not after group, field or close.
                for (const auto& [action, number] : actions) {
                    host.Log("duplicates " + action +
                             (action == "merge" || action == "dismiss" || action == "close"
                                  ? ""
                                  : " " + std::to_string(number)));
                    if (action == "group" || action == "field") {
                        dialog
                            .List(action == "group" ? CDuplicatesDlg::kGroupsId
                                                    : CDuplicatesDlg::kFieldsId)
                            .UserSelect({number}, number);
                    } else if (action == "value") {
                        dialog.Combo(CDuplicatesDlg::kValueId).UserPick(number);
                    } else if (action != "close") {
                        dialog
                            .Item(action == "merge" ? CDuplicatesDlg::kMergeId
                                                    : CDuplicatesDlg::kDismissId)
                            .UserClick();
                    }
                    if (action != "close" && action != "group" && action != "field")
                        dump();
                }
                // The dialog always closes through its Cancel button, and the handler returns
                // kIdCancel.
                dialog.Item(ui::kIdCancel).UserClick();
                return ui::kIdCancel;
            },
            "duplicates");
    }
    throw ScriptError("unknown answer kind " + kind);
}

namespace {

// Every entry of a menu and its submenus, one a line, indented by depth.
void DumpMenuItems(std::ostream& out, const std::vector<ui::MenuItem>& items, int depth) {
    // Indented by two spaces per depth. A separator prints as --- and its children are not dumped;
    // command and bitmap are printed only when non-zero.
    for (const auto& item : items) {
        out << std::string(static_cast<size_t>(depth) * 2, ' ');
        if (item.separator) {
            out << "---\n";
            continue;
        }
        out << ui::Quoted(item.text);
        if (item.command != 0)
            out << " command=" << item.command;
        if (item.bitmap != 0)
            out << " bitmap=" << item.bitmap;
        out << '\n';
        DumpMenuItems(out, item.children, depth + 1);
    }
}

}  // namespace

// "dump menu" prints the menu tree, "dump window" prints the caption, tabs and menu bar, and any
// other or no second word dumps the shown page.
void ScenarioRunner::Dump(const std::vector<Word>& words) {
    if (words.size() > 1 && Narrow(words[1].text) == "menu") {
        // dump menu: the whole menu bar with the submenus' entries, commands and pictures.
        if (Window().menu())
            DumpMenuItems(m_out, Window().menu()->items, 0);
        return;
    }
    if (words.size() > 1 && Narrow(words[1].text) == "window") {
        CCorvanaPeoplefileDlg& window = Window();
        // The caption passes through Shorten, so the folders in it appear as $HOME or $PROGRAM.
        m_out << "window caption=" << Shorten(ui::Quoted(window.caption()))
              << (window.maximized() ? " maximized" : " normal") << '\n';
        std::string tabs = "tabs";
        for (int i = 0; i < window.Tabs().ItemCount(); ++i)
            tabs += " " + ui::Quoted(window.Tabs().tab(i).text);
        m_out << tabs << " current=" << window.Tabs().current() << '\n';
        if (window.menu()) {
            for (const auto& top : window.menu()->items) {
                std::string line = "menu " + ui::Quoted(top.text) + ":";
                for (const auto& item : top.children) {
                    // Only one level of each top menu is listed: separators show as | and deeper
                    // submenu entries are left out.
                    line += item.separator ? " |" : " " + ui::Quoted(item.text);
                }
                m_out << line << '\n';
            }
        }
        return;
    }
    // Page lines are shortened the same way as the transcript.
    for (const auto& line : DumpDialog(ShownPage()))
        m_out << Shorten(line) << '\n';
}

}  // namespace corvana::scenario
