// PowerClass::LocateConfigFile: where the per-user settings file lies, and keeping it usable.

#include "platform/FileError.h"
#include "platform/FileSetAside.h"
#include "platform/Platform.h"
#include "services/PowerClass.h"
#include "services/SettingsRepair.h"
#include "services/TextFile.h"

namespace corvana {
namespace {

std::u16string Joined(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    path += kPathSeparator;
    path += name;
    return path;
}

// The lines of a file; nothing when it cannot be read.
std::optional<std::vector<std::u16string>> LinesOf(const std::u16string& path) {
    try {
        return ReadTextLines(path);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void CreateFolderIfMissing(const std::u16string& folder) {
    Platform& platform = CurrentPlatform();
    // A folder that could not be made shows in the settings file missing below it, for which
    // LocateConfigFile falls back to the template.
    if (!platform.PathExists(folder))
        (void)platform.CreateFolder(folder);
}

}  // namespace

std::u16string PowerClass::LocateConfigFile() {
    const std::u16string programFile = Joined(ProgramFolder(), u"config.ini");
    m_configPath = programFile;
    m_settingsRepair = SettingsRepair::None;
    m_setAsideSettings.clear();
    const std::u16string appData = ReadRegistryText(ShellFolders, u"AppData");
    if (appData.empty())
        return m_configPath;

    const std::u16string company = Joined(appData, u"Tessalynx");
    CreateFolderIfMissing(company);
    const std::u16string product = Joined(company, ReadSetting(u"Product ID"));
    CreateFolderIfMissing(product);
    const std::u16string versionName = ReadSetting(u"Version");
    const std::u16string version = Joined(product, versionName);
    CreateFolderIfMissing(version);

    m_configPath = Joined(version, u"config.ini");
    if (!FileExists(m_configPath)) {
        CreateFromOlderVersion(product, versionName, programFile);
        if (!FileExists(m_configPath))
            m_configPath = programFile;
        return m_configPath;
    }
    RepairUnreadable(programFile);
    return m_configPath;
}

void PowerClass::CreateFromOlderVersion(const std::u16string& productFolder,
                                        const std::u16string& version,
                                        const std::u16string& templatePath) {
    const auto older = NewestOlderVersion(productFolder, version);
    const auto templateLines = LinesOf(templatePath);
    const auto oldLines =
        older ? LinesOf(Joined(Joined(productFolder, *older), u"config.ini")) : std::nullopt;
    if (!templateLines || !oldLines) {
        // A copy that failed leaves the file missing: LocateConfigFile falls back to the template.
        (void)CopyFileTo(templatePath, m_configPath, false);
        return;
    }
    // An update keeps the user's address book, protection and preferences; what describes the
    // program itself comes from the new template.
    try {
        WriteTextLines(m_configPath, TemplateWithUserSettings(*templateLines, *oldLines));
    } catch (const FileError&) {
        // Left missing: LocateConfigFile falls back to the template.
    }
}

void PowerClass::RepairUnreadable(const std::u16string& templatePath) {
    const auto templateLines = LinesOf(templatePath);
    const auto lines = LinesOf(m_configPath);
    if (!templateLines || (lines && HoldsEveryTemplateKey(*lines, *templateLines)))
        return;
    const auto setAside = SetFileAside(m_configPath, SetAsideStamp());
    if (!setAside) {
        // Without moving it, rebuilding would destroy it: this run uses the template instead.
        m_settingsRepair = SettingsRepair::Unusable;
        m_setAsideSettings = m_configPath;
        m_configPath = templatePath;
        return;
    }
    m_settingsRepair = SettingsRepair::Rebuilt;
    m_setAsideSettings = *setAside;
    try {
        WriteTextLines(m_configPath,
                       TemplateWithUserSettings(*templateLines,
                                                lines.value_or(std::vector<std::u16string>{})));
    } catch (const FileError&) {
        m_configPath = templatePath;
    }
}

}  // namespace corvana
