#pragma once
// The options page (dialog 140): where the database lives, password protection, what the next
// start restores, starting with the desktop session and the backup reminder. The page acts at
// once only for the database location (it writes "Path" and copies the database) and for
// autostart; the main window fills the rest from the settings at start-up (ApplyOptions) and
// reads it back when the page is left.

#include <cstdint>
#include <string>
#include <string_view>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "ui/Page.h"

namespace corvana {

class COptions : public ui::Page {
public:
    static constexpr int kLocationGroupId = 1037;
    static constexpr int kPathLabelId = 1036;
    static constexpr int kPathId = 1029;
    static constexpr int kBrowseId = 1030;
    static constexpr int kProgramFolderId = 1060;
    static constexpr int kSecurityGroupId = 1032;
    static constexpr int kReminderId = 1040;
    static constexpr int kDaysId = 1041;
    static constexpr int kProtectionId = 1026;
    static constexpr int kEnterPasswordLabelId = 1033;
    static constexpr int kEnterPasswordId = 1028;
    static constexpr int kRepeatPasswordLabelId = 1034;
    static constexpr int kRepeatPasswordId = 1027;
    static constexpr int kStartupGroupId = 1035;
    static constexpr int kReloadSortingId = 1031;
    static constexpr int kReloadSearchId = 1038;
    static constexpr int kAutostartId = 1039;

    // "Path" value that stands for the program folder.
    static constexpr std::u16string_view kProgramFolderMarker = u"...\\";
    // Key of the stored password ("Options2").
    static constexpr std::u16string_view kPasswordKey = u"qzr8mkt";
    static constexpr size_t kPasswordLimit = 42;

    COptions();

    // Sets every caption from the page's translation. Creating the page already does this.
    void ApplyTexts();
    // Fills the controls from "Path", "Options" and "Options2" and sets m_reminderDays, as at
    // start-up. Missing flags of a short "Options" count as "0". Throws FileError when the
    // settings file cannot be read.
    void ApplyOptions();
    // Entering the page: the days edit shows m_reminderDays, the autostart box the registry.
    void OnEnterPage();
    void ShowAutostartState();

    // Copies the days edit into m_reminderDays. Text that is not a whole number shows "Please
    // enter an integer." and leaves the value; a number outside 1..999 is stored and then shows
    // "Please enter an integer between 1 and 999.". True when the value is valid.
    [[nodiscard]] bool ExchangeReminderDays();
    // m_reminderDays limited to 1..999: what "Options" stores, so its days stay three digits.
    [[nodiscard]] int32_t ClampedReminderDays() const;
    // Flags 1, 2 and 5 from their check boxes and the clamped days into options (flag 0 is the
    // password decision of the main window).
    void StoreOptions(std::u16string& options) const;
    // The folder the path edit names, ending in the separator; the marker is the program folder.
    [[nodiscard]] std::u16string DataFolder() const;
    // Unchecks the protection box and disables the password controls.
    void SwitchProtectionOff();

    void OnPasswordToggle();
    void OnReminderToggle();
    // Lets the user pick another data folder; the program-folder box is cleared in every case.
    void OnBrowse();
    void OnUseProgramFolder();
    void OnAutostartToggle();

    bool m_shown = false;
    PowerClass m_settings;
    CTranslation m_translation;
    int32_t m_reminderDays = 0;

protected:
    bool OnInitDialog() override;

private:
    void ApplyColours();
    void ShowProtection(std::u16string_view options);
    void EnablePasswordControls(bool enabled);
    void BrowseForDataFolder();
    // Makes pathValue the stored "Path" and brings the database at source to target as the
    // user decides. False (nothing written) when the copy failed.
    [[nodiscard]] bool RelocateDatabase(const std::u16string& source, const std::u16string& target,
                                        std::u16string_view pathValue);
    [[nodiscard]] bool CopyDatabase(const std::u16string& source, const std::u16string& target);
};

}  // namespace corvana
