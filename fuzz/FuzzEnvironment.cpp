/*
 * Supplies the shared machinery behind every fuzz check: a process-wide failure handler and a
 * pointer to the installed environment, both held in function-local statics, plus the input
 * reader, the byte and line helpers and the file helpers. FuzzFailure formats a broken property
 * and passes it to whatever handler ScopedFailureHandler has installed. It prints and aborts only
 * if that handler returns. FuzzEnvironment fills its temporary home with the delivered files and a
 * copy of the template database, sets the language to "[1033]" and records the settings bytes.
 * Only then does it install itself, and on destruction it restores the environment it replaced.
 */
#include "fuzz/FuzzEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/Text.h"
#include "services/PowerClass.h"
#include "store/AddressRecord.h"
#include "store/CSearchAddEditTab.h"

namespace corvana::fuzz {
namespace {

// An empty std::function means no handler is installed, so FuzzFailure goes straight to printing
// and aborting.
FailureHandler& InstalledHandler() {
    static FailureHandler handler;
    return handler;
}

// Each environment keeps the pointer it replaced in m_previous, so nested environments form a
// stack that unwinds as they are destroyed.
FuzzEnvironment*& InstalledEnvironment() {
    static FuzzEnvironment* environment = nullptr;
    return environment;
}

const std::filesystem::path kBuiltProgramFolder = CORVANA_BUILT_PROGRAM_DIR;
constexpr const char* kDeliveredFiles[] = {"config.ini", "corvana_peoplefiletrl.ini",
                                           "tessalynx_corvana_peoplefile.sqlite"};

}  // namespace

void FuzzFailure(std::string_view what, const char* file, int line) {
    const std::string message =
        std::string(file) + ":" + std::to_string(line) + ": " + std::string(what);
    // A handler that throws, like the regression runner's, never reaches the print and abort
    // below; one that returns normally still ends in abort.
    if (InstalledHandler())
        InstalledHandler()(message);
    std::fprintf(stderr, "broken property: %s\n", message.c_str());
    std::abort();
}

// The exchange installs the new handler and keeps the old one, so nested scopes restore handlers
// in reverse order.
ScopedFailureHandler::ScopedFailureHandler(FailureHandler handler)
    : m_previous(std::exchange(InstalledHandler(), std::move(handler))) {}

ScopedFailureHandler::~ScopedFailureHandler() {
    InstalledHandler() = std::move(m_previous);
}

uint8_t FuzzInput::Byte() {
    if (m_bytes.empty())
        return 0;
    const auto byte = static_cast<uint8_t>(m_bytes.front());
    m_bytes.remove_prefix(1);
    return byte;
}

std::string_view FuzzInput::Chunk() {
    // The length byte is capped by what remains: bytes 05 'a' 'b' give "ab" and leave the input
    // empty.
    const size_t length = std::min<size_t>(Byte(), m_bytes.size());
    const std::string_view chunk = m_bytes.substr(0, length);
    m_bytes.remove_prefix(length);
    return chunk;
}

std::string_view FuzzInput::Rest() {
    return std::exchange(m_bytes, std::string_view());
}

std::u16string Utf16Units(std::string_view bytes) {
    std::u16string text;
    // The condition i + 1 < size drops an odd last byte: five bytes give two units, from bytes 0-1
    // and 2-3.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                      static_cast<uint8_t>(bytes[i + 1]) << 8);
    }
    return text;
}

std::vector<std::u16string> ModelLines(std::string_view bytes) {
    std::vector<std::u16string> lines;
    std::u16string line;
    bool open = false;  // a line has started and not ended yet
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\n') {
            if (!line.empty() && line.back() == u'\r')
                line.pop_back();
            lines.push_back(std::exchange(line, {}));
            open = false;
            continue;
        }
        line += WidenCp1252(std::string_view(&byte, 1));
        open = true;
    }
    // A trailing LF adds no empty last line: "a\n" gives ["a"], "a\nb" gives ["a", "b"], and empty
    // content gives no lines.
    if (open)
        lines.push_back(line);
    return lines;
}

std::optional<std::string> FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void PutFileBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload turns a missing folder into an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Sorting makes comparisons independent of directory iteration order.
    std::sort(names.begin(), names.end());
    return names;
}

// m_previous is captured here, before the body installs this object.
FuzzEnvironment::FuzzEnvironment() : m_previous(InstalledEnvironment()) {
    for (const char* name : kDeliveredFiles) {
        std::filesystem::copy_file(kBuiltProgramFolder / name, programFolder() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::create_directories(m_platform.home() / "data");
    // The default copy options report an error when the target already exists.
    std::filesystem::copy_file(templateDatabase(), ToFsPath(DatabaseFilePath(dataFolder())));
    PowerClass settings;
    // Writing "[1033]" before taking the bytes means settingsBytes holds the English choice, and
    // StoreLanguage rebuilds from it.
    m_settingsFile = ToFsPath(settings.LocateConfigFile());
    settings.WriteSetting(u"Language", u"[1033]");
    m_settingsBytes = FileBytes(m_settingsFile).value_or("");
    // Installation comes last, so a constructor step that throws leaves the previous environment
    // current.
    InstalledEnvironment() = this;
}

FuzzEnvironment::~FuzzEnvironment() {
    // The page is released while this environment is still the installed one.
    m_searchPage.reset();
    InstalledEnvironment() = m_previous;
}

FuzzEnvironment& FuzzEnvironment::Current() {
    // The static is built only when nothing is installed, and its constructor installs it, so an
    // environment installed by the runner takes precedence.
    if (InstalledEnvironment() == nullptr) {
        // Made once for the process; its temporary home goes when the process exits.
        static FuzzEnvironment processWide;
    }
    return *InstalledEnvironment();
}

std::filesystem::path FuzzEnvironment::templateDatabase() const {
    return programFolder() / "tessalynx_corvana_peoplefile.sqlite";
}

std::u16string FuzzEnvironment::dataFolder() const {
    return FromFsPath(m_platform.home() / "data") + kPathSeparator;
}

std::filesystem::path FuzzEnvironment::WorkFolder(const std::string& name) {
    const std::filesystem::path folder = m_platform.home() / "work" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

CSearchAddEditTab& FuzzEnvironment::SearchPage() {
    if (!m_searchPage) {
        m_searchPage = std::make_unique<CSearchAddEditTab>();
        // The data folder is set before Create, so the page is created on it.
        m_searchPage->m_dataFolder = dataFolder();
        m_searchPage->Create(nullptr);
    }
    return *m_searchPage;
}

}  // namespace corvana::fuzz
