// The start-up steps that keep the address book safe before anything else runs: one instance
// per user, a settings file that can be read, and no temporaries of a killed run.

#include "app/BookOpening.h"
#include "app/CCorvanaPeoplefileDlg.h"
#include "platform/FileError.h"
#include "platform/FileSetAside.h"
#include "platform/Platform.h"
#include "platform/WriteJournal.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"
#include "store/AddressRecord.h"

namespace corvana {
namespace {

constexpr int32_t kSettingsRebuiltText = 964;
constexpr int32_t kSettingsUnusableText = 965;
constexpr int32_t kAlreadyRunningText = 974;

// The user's folder of this product (made when missing), where the instance lock and the write
// journal lie; the program folder when the user's data folder is unknown.
std::u16string PerUserProgramFolder(const PowerClass& templateSettings) {
    const std::u16string appData = templateSettings.ReadRegistryText(ShellFolders, u"AppData");
    if (appData.empty())
        return templateSettings.ProgramFolder();
    Platform& platform = CurrentPlatform();
    const std::u16string company = appData + kPathSeparator + u"Tessalynx";
    const std::u16string product =
        company + kPathSeparator + templateSettings.ReadSetting(u"Product ID");
    for (const std::u16string& folder : {company, product}) {
        if (!platform.PathExists(folder))
            (void)platform.CreateFolder(folder);  // a missing folder fails the writes below it
    }
    return product;
}

}  // namespace

bool CCorvanaPeoplefileDlg::TakeInstanceLock() {
    // Read from the program folder's template: the user's settings are not touched before the
    // lock is held.
    const PowerClass templateSettings;
    const std::u16string lockFile =
        PerUserProgramFolder(templateSettings) + kPathSeparator + u"instance.lock";
    auto lock = std::make_unique<InstanceLock>(lockFile);
    if (lock->state() == InstanceLock::State::HeldElsewhere) {
        CTranslation translation;
        try {
            translation.LoadTranslation();
        } catch (const FileError&) {
            // The message then shows the missing-text marker; the program still ends.
        }
        ShowMessage(translation, kAlreadyRunningText, ui::Buttons::Ok, ui::Icon::Exclamation);
        EndDialog(ui::kIdCancel);
        return false;
    }
    // A lock file that cannot be made (a read-only folder) does not keep the user out.
    m_instanceLock = std::move(lock);
    return true;
}

void CCorvanaPeoplefileDlg::RemoveAbandonedWrites() {
    const std::u16string journal =
        PerUserProgramFolder(PowerClass()) + kPathSeparator + u"pending-writes";
    RemoveTemporariesOfJournal(ToFsPath(journal));
    CurrentPlatform().KeepWriteJournal(ToFsPath(journal));
}

void CCorvanaPeoplefileDlg::ReportSettingsRepair() {
    switch (m_settings.m_settingsRepair) {
        case PowerClass::SettingsRepair::Rebuilt:
            ShowMessageText(m_translation,
                            WithPath(m_translation.GetText(kSettingsRebuiltText),
                                     m_settings.m_setAsideSettings),
                            ui::Buttons::Ok, ui::Icon::Exclamation);
            break;
        case PowerClass::SettingsRepair::Unusable:
            ShowMessageText(m_translation,
                            WithPath(m_translation.GetText(kSettingsUnusableText),
                                     m_settings.m_setAsideSettings),
                            ui::Buttons::Ok, ui::Icon::Exclamation);
            break;
        case PowerClass::SettingsRepair::None:
            break;
    }
}

}  // namespace corvana
