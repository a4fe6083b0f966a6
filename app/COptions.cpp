/*
 * Runs the options page: it fills its controls from the "Path" and "Options" settings, handles
 * their clicks, and moves the address database when the user picks another data folder. A change
 * of folder goes through RelocateDatabase, which first settles any encrypted book already in the
 * target folder (ResolveExistingEncrypted, OpenExistingBook), then copies the database, writes
 * "Path" and encrypts the book left in the old folder (CloseBookLeftIn). m_replaceable and
 * m_closePassword are shared with the main window: they say which encrypted files may be
 * overwritten and which password a close encrypts with. Autostart is written to the registry at
 * once, and each registry access first sets m_settings.m_registryKey.
 */
#include "app/COptions.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "app/BookOpening.h"
#include "platform/FileError.h"
#include "platform/FileSetAside.h"
#include "services/Messages.h"
#include "services/OptionsFlags.h"
#include "store/AddressRecord.h"
#include "store/DatabaseCrypto.h"
#include "ui/Host.h"

namespace corvana {
namespace {

// Appended to a folder that already ends in the separator; RelocateDatabase strips exactly this
// many characters to get the folder back from a file path.
constexpr std::u16string_view kDatabaseName = u"tessalynx_corvana_peoplefile.sqlite";
constexpr std::u16string_view kPathKey = u"Path";
// A stored "Path" with this value makes TakeTypedFolder move nothing.
constexpr std::u16string_view kUnsetPath = u"---";
constexpr std::u16string_view kOptionsKey = u"Options";
constexpr std::u16string_view kRunKey = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::u16string_view kAutostartValue = u"Corvana Peoplefile";
constexpr std::u16string_view kExecutableName = u"corvana-peoplefile";

// Text numbers looked up with m_translation.GetText.
constexpr int32_t kChooseFolderText = 170;
constexpr int32_t kDatabaseFoundText = 172;
constexpr int32_t kOverwriteQuestionText = 174;
constexpr int32_t kBrowseTooltipText = 795;
constexpr int32_t kWrongPasswordText = 10;
constexpr int32_t kBadHeaderText = 450;
constexpr int32_t kPasswordSetText = 960;
constexpr int32_t kChangePasswordTooltipText = 978;
constexpr int32_t kDamagedText = 962;
constexpr int32_t kOpenExistingText = 971;
constexpr int32_t kReplaceExistingText = 972;
constexpr int32_t kKeptAsideText = 975;
constexpr int32_t kMoveEncryptFailedText = 976;
// Fewer characters than this in the first password edit mark the typed password as too short.
constexpr size_t kShortestPassword = 6;

// Pairs of control id and text number; ApplyTexts sets each control's caption from its translated
// text.
constexpr std::pair<int, int32_t> kCaptions[] = {
    {COptions::kLocationGroupId, 150},
    {COptions::kPathLabelId, 152},
    {COptions::kBrowseId, 154},
    {COptions::kProgramFolderId, 465},
    {COptions::kSecurityGroupId, 156},
    {COptions::kProtectionId, 470},
    {COptions::kEnterPasswordLabelId, 160},
    {COptions::kRepeatPasswordLabelId, 162},
    {COptions::kStartupGroupId, 650},
    {COptions::kReloadSortingId, 655},
    {COptions::kReloadSearchId, 660},
    {COptions::kAutostartId, 725},
    {COptions::kReminderId, 850},
};

// Controls whose text is drawn without a background of its own.
constexpr int kTransparentIds[] = {
    COptions::kLocationGroupId,
    COptions::kSecurityGroupId,
    COptions::kPathId,
    COptions::kPathLabelId,
    COptions::kBrowseId,
    COptions::kProtectionId,
    COptions::kEnterPasswordLabelId,
    COptions::kRepeatPasswordLabelId,
    COptions::kEnterPasswordId,
    COptions::kRepeatPasswordId,
};

// The two password edits and their labels, which EnablePasswordControls enables or disables
// together.
constexpr int kPasswordControlIds[] = {COptions::kEnterPasswordId, COptions::kRepeatPasswordId,
                                       COptions::kEnterPasswordLabelId,
                                       COptions::kRepeatPasswordLabelId};

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// A decimal whole number with an optional sign and surrounding blanks, as a typed integer is
// accepted; nothing for any other text or a number beyond the integer range.
std::optional<int32_t> WholeNumber(std::u16string_view text) {
    // Only spaces and tabs count as blanks; any other whitespace later fails the digit check.
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    const bool negative = !text.empty() && text.front() == u'-';
    // Only one sign is removed, so "--5" leaves "-5", whose "-" then fails the digit check.
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+'))
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Allowing one past the largest int32 lets "-2147483648" through; the int64 cannot
        // overflow, because the loop stops as soon as the value passes that bound.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    // Only a positive value can exceed the range here: "2147483648" is refused, while
    // "-2147483648" becomes the smallest int32 and is returned.
    if (value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Adds kPathSeparator unless the text is empty or already ends with it: "C:\Data" becomes
// "C:\Data\", and an empty folder stays empty.
std::u16string WithSeparator(std::u16string_view folder) {
    std::u16string result(folder);
    if (!result.empty() && result.back() != kPathSeparator)
        result += kPathSeparator;
    return result;
}

}  // namespace

// Binds each clickable control to its handler; the sync group's find button goes to OnFindBooks in
// COptionsSync.cpp.
COptions::COptions() : ui::Page(Template()) {
    On(kProtectionId, ui::Event::Clicked, [this](auto&) { OnPasswordToggle(); });
    On(kReminderId, ui::Event::Clicked, [this](auto&) { OnReminderToggle(); });
    On(kBrowseId, ui::Event::Clicked, [this](auto&) { OnBrowse(); });
    On(kProgramFolderId, ui::Event::Clicked, [this](auto&) { OnUseProgramFolder(); });
    On(kAutostartId, ui::Event::Clicked, [this](auto&) { OnAutostartToggle(); });
    On(kSyncFindId, ui::Event::Clicked, [this](auto&) { OnFindBooks(); });
}

bool COptions::OnInitDialog() {
    ApplyColours();
    // The settings file first: a missing translation must not leave "Path" to be written into
    // the program folder's template.
    m_settings.LocateConfigFile();
    m_translation.LoadTranslation();
    // Tooltips come from the translation loaded just above, so they must be set after
    // LoadTranslation.
    Item(kBrowseId).SetTooltip(m_translation.GetText(kBrowseTooltipText));
    for (const int id : {kEnterPasswordId, kRepeatPasswordId})
        Item(id).SetTooltip(m_translation.GetText(kChangePasswordTooltipText));
    ApplyTexts();
    return true;
}

void COptions::ApplyColours() {
    SetBackColour(ui::kWhite);
    // Every control gets a white background; those listed in kTransparentIds also draw their text
    // without a background of their own, and the first colour is left unset.
    for (const auto& control : controls()) {
        const bool transparent = std::find(std::begin(kTransparentIds), std::end(kTransparentIds),
                                           control->id()) != std::end(kTransparentIds);
        control->SetColours(std::nullopt, ui::kWhite, transparent);
    }
}

void COptions::ApplyTexts() {
    for (const auto& [id, text] : kCaptions)
        Item(id).SetText(m_translation.GetText(text));
    ApplySyncTexts();
}

void COptions::ApplyOptions() {
    // Both settings are read before any control changes, so a failing read leaves the controls as
    // they were.
    const std::u16string path = m_settings.ReadSetting(kPathKey);
    const std::u16string options = m_settings.ReadSetting(kOptionsKey);
    Item(kEnterPasswordId).LimitText(kPasswordLimit);
    Item(kRepeatPasswordId).LimitText(kPasswordLimit);
    Item(kPathId).SetText(path);
    // Checked only when the stored path is exactly the program-folder marker.
    Item(kProgramFolderId).SetCheck(path == kProgramFolderMarker);
    ShowProtection(options);
    Item(kReloadSortingId).SetCheck(OptionIsOn(options, kReloadSortingFlag));
    Item(kReloadSearchId).SetCheck(OptionIsOn(options, kReloadSearchFlag));
    const bool reminder = OptionIsOn(options, kBackupReminderFlag);
    Item(kReminderId).SetCheck(reminder);
    // The days edit is usable only while the reminder is on; OnReminderToggle keeps it that way
    // later.
    Item(kDaysId).Enable(reminder);
    m_reminderDays = OptionReminderDays(options);
    ShowSyncSettings();
}

void COptions::ShowProtection(std::u16string_view options) {
    // Protection is read with OptionIsNotOff, where the other flags use OptionIsOn.
    const bool protection = OptionIsNotOff(options, kPasswordProtectionFlag);
    Item(kProtectionId).SetCheck(protection);
    EnablePasswordControls(protection);
    // The password itself is never shown, nor kept anywhere it could be read back from.
    ClearPasswordEdits();
}

void COptions::ClearPasswordEdits() {
    Item(kEnterPasswordId).SetText(u"");
    Item(kRepeatPasswordId).SetText(u"");
    ShowPasswordState();
}

void COptions::ShowPasswordState() {
    // The password in effect is the one this run's close encrypts with; an older verifier in
    // "Options2" while protection was off is no password of this book.
    const bool set = Item(kProtectionId).checked() && !m_closePassword.empty();
    Item(kPasswordSetLabelId).SetText(set ? m_translation.GetText(kPasswordSetText) : u"");
}

COptions::TypedPasswords COptions::CheckTypedPasswords() const {
    const std::u16string& password = Item(kEnterPasswordId).text();
    const std::u16string& repeated = Item(kRepeatPasswordId).text();
    TypedPasswords typed;
    // Two empty edits also set tooShort, so acceptable() is false either way. Only the first
    // edit's length is checked, and the repeat must match it exactly: "abc12" typed twice gives
    // tooShort true and different false.
    typed.empty = password.empty() && repeated.empty();
    typed.tooShort = password.size() < kShortestPassword;
    typed.different = password != repeated;
    return typed;
}

bool COptions::MayReplaceEncrypted(const std::u16string& path) const {
    // Within this file, entries are added only by OpenExistingBook and ResolveExistingEncrypted.
    return !EntryExists(path) || m_replaceable.contains(path);
}

COptions::ExistingBook COptions::ResolveExistingEncrypted(const std::u16string& folder) {
    const std::u16string encrypted = EncryptedFilePath(folder);
    // None when the encrypted file is absent or this run may already overwrite it, so no question
    // is asked.
    if (MayReplaceEncrypted(encrypted))
        return ExistingBook::None;
    // The first question offers to open the book. A yes whose opening fails or is cancelled
    // returns Declined without asking the replace question.
    if (ShowMessageText(m_translation, WithPath(m_translation.GetText(kOpenExistingText), folder),
                        ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes) {
        return OpenExistingBook(folder) ? ExistingBook::Opened : ExistingBook::Declined;
    }
    if (ShowMessage(m_translation, kReplaceExistingText, ui::Buttons::YesNo,
                    ui::Icon::Exclamation) != ui::Answer::Yes) {
        return ExistingBook::Declined;
    }
    // Remembered, so that a later move into the same folder asks nothing and CloseBookLeftIn may
    // write over the file.
    m_replaceable.insert(encrypted);
    return ExistingBook::ReplaceApproved;
}

bool COptions::OpenExistingBook(const std::u16string& folder) {
    const std::u16string encrypted = EncryptedFilePath(folder);
    const std::u16string plain = DatabaseFilePath(folder);
    CPassword prompt;
    OpenedBook opened;
    const BookOpening result =
        OpenEncryptedBook(prompt, parent(), m_translation, encrypted, plain, false, opened);
    switch (result) {
        case BookOpening::Opened:
            break;
        case BookOpening::Cancelled:
            return false;
        case BookOpening::WrongPassword:
            ShowMessage(m_translation, kWrongPasswordText);
            return false;
        case BookOpening::Damaged:
            ShowMessage(m_translation, kDamagedText, ui::Buttons::Ok, ui::Icon::Exclamation);
            return false;
        case BookOpening::NotOurs:
            ShowMessage(m_translation, kBadHeaderText);
            return false;
        // Every other outcome is reported as a failed write of the plain database file of that
        // folder.
        default:
            ui::CurrentHost().ShowFileError(FileError(FileError::Kind::WriteFailed, plain));
            return false;
    }
    // From here the book is this run's: its file may be replaced, its password becomes the close
    // password, a verifier is stored, and the protection flag is written into "Options" at once
    // rather than when the page is left.
    m_replaceable.insert(encrypted);
    m_closePassword = opened.password;
    StorePasswordVerifier(m_settings, opened.password, true);
    std::u16string options = m_settings.ReadSetting(kOptionsKey);
    SetOption(options, kPasswordProtectionFlag, true);
    m_settings.WriteSetting(kOptionsKey, options);
    Item(kProtectionId).SetCheck(true);
    EnablePasswordControls(true);
    ClearPasswordEdits();
    // A file that was in the plain database's place was moved aside; the user is told where it
    // went.
    if (opened.setAside) {
        ShowMessageText(m_translation,
                        WithPath(m_translation.GetText(kKeptAsideText), *opened.setAside),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
    }
    return true;
}

void COptions::CloseBookLeftIn(const std::u16string& folder, const std::u16string& password) {
    const std::u16string encrypted = EncryptedFilePath(folder);
    const std::u16string plain = DatabaseFilePath(folder);
    // Nothing to do when the book was not protected, no plain database is in the folder, or the
    // encrypted file there belongs to another book the user has not agreed to replace.
    if (password.empty() || !EntryExists(plain) || !MayReplaceEncrypted(encrypted))
        return;
    // Only a whole address database is encrypted; anything else counts as NotADatabase and is
    // reported like a failed encryption, and this code leaves the plain file untouched.
    const DatabaseCryptoResult result =
        IsWholeAddressDatabase(plain)
            ? EncryptWithProgress(plain, encrypted, password, m_translation)
            : DatabaseCryptoResult::NotADatabase;
    if (result != DatabaseCryptoResult::Ok) {
        ShowMessageText(m_translation,
                        WithPath(m_translation.GetText(kMoveEncryptFailedText), plain),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

void COptions::EnablePasswordControls(bool enabled) {
    for (int id : kPasswordControlIds)
        Item(id).Enable(enabled);
}

void COptions::SwitchProtectionOff() {
    Item(kProtectionId).SetCheck(false);
    EnablePasswordControls(false);
}

void COptions::OnEnterPage() {
    // Shows m_reminderDays as it is, which may be out of range after ExchangeReminderDays refused
    // a number.
    Item(kDaysId).SetText(PowerClass::IntToText(m_reminderDays));
    ShowAutostartState();
}

void COptions::ShowAutostartState() {
    // m_registryKey is state shared by every registry call on m_settings, so it is set before each
    // read or write.
    m_settings.m_registryKey = kRunKey;
    // The box is checked when the autostart value exists and is not empty.
    Item(kAutostartId).SetCheck(!m_settings.ReadRegistryText(CurrentUser, kAutostartValue).empty());
}

bool COptions::ExchangeReminderDays() {
    const auto days = WholeNumber(Item(kDaysId).text());
    if (!days) {
        ui::CurrentHost().ShowFrameworkMessage(u"Please enter an integer.");
        return false;
    }
    // An out-of-range number is kept even though false is returned: "1500" is stored and then
    // refused, while "abc" leaves the previous value.
    m_reminderDays = *days;
    if (*days < kMinReminderDays || *days > kMaxReminderDays) {
        ui::CurrentHost().ShowFrameworkMessage(u"Please enter an integer between 1 and 999.");
        return false;
    }
    return true;
}

int32_t COptions::ClampedReminderDays() const {
    return ClampReminderDays(m_reminderDays);
}

void COptions::StoreOptions(std::u16string& options) const {
    // Only these three flags and the days are written here; the protection flag and "Path" are
    // handled elsewhere.
    SetOption(options, kReloadSortingFlag, Item(kReloadSortingId).checked());
    SetOption(options, kReloadSearchFlag, Item(kReloadSearchId).checked());
    SetOption(options, kBackupReminderFlag, Item(kReminderId).checked());
    SetOptionReminderDays(options, m_reminderDays);
}

std::u16string COptions::DataFolder() const {
    const std::u16string& path = Item(kPathId).text();
    // The marker always stands for the program folder, whatever folder that is on this run.
    if (path == kProgramFolderMarker)
        return m_settings.ProgramFolder() + kPathSeparator;
    // A folder typed without its final separator still names the folder, not a file prefix.
    return WithSeparator(path);
}

void COptions::OnPasswordToggle() {
    // Only the controls and the label change; the protection flag is written elsewhere.
    EnablePasswordControls(Item(kProtectionId).checked());
    ShowPasswordState();
}

void COptions::OnReminderToggle() {
    Item(kDaysId).Enable(Item(kReminderId).checked());
}

void COptions::OnBrowse() {
    (void)ExchangeReminderDays();
    BrowseForDataFolder();
}

void COptions::BrowseForDataFolder() {
    // The current folder is taken before the dialog opens, while the edit still shows it.
    const std::u16string current = DataFolder();
    const auto chosen = ui::CurrentHost().ChooseFolder(m_translation.GetText(kChooseFolderText));
    // A cancelled or empty choice changes nothing except the program-folder box below.
    if (chosen && !chosen->empty()) {
        const std::u16string next = WithSeparator(*chosen);
        // Picking the same folder moves nothing: "C:\Data" chosen while the edit shows "C:\Data\"
        // gives equal paths.
        if (next != current && RelocateDatabase(current + std::u16string(kDatabaseName),
                                                next + std::u16string(kDatabaseName), next)) {
            Item(kPathId).SetText(next);
        }
    }
    Item(kProgramFolderId).SetCheck(false);
}

void COptions::OnUseProgramFolder() {
    (void)ExchangeReminderDays();
    // Unchecking the box means another folder is wanted, so the folder dialog opens straight away.
    if (!Item(kProgramFolderId).checked()) {
        BrowseForDataFolder();
        return;
    }
    // Already on the program folder: nothing to move or write.
    if (Item(kPathId).text() == kProgramFolderMarker)
        return;
    const std::u16string source = DataFolder() + std::u16string(kDatabaseName);
    const std::u16string target =
        m_settings.ProgramFolder() + kPathSeparator + std::u16string(kDatabaseName);
    if (RelocateDatabase(source, target, kProgramFolderMarker)) {
        Item(kPathId).SetText(kProgramFolderMarker);
    } else {
        Item(kProgramFolderId).SetCheck(false);
    }
}

bool COptions::RelocateDatabase(const std::u16string& source, const std::u16string& target,
                                std::u16string_view pathValue) {
    // Both paths end in kDatabaseName, so cutting its length gives the folder: "C:\Data\" plus the
    // name gives back "C:\Data\".
    const std::u16string oldFolder = source.substr(0, source.size() - kDatabaseName.size());
    const std::u16string newFolder = target.substr(0, target.size() - kDatabaseName.size());
    // The book in use is protected when the settings say so and this run knows its password.
    const bool wasProtected =
        OptionIsNotOff(m_settings.ReadSetting(kOptionsKey), kPasswordProtectionFlag);
    // For an unprotected book the password stays empty, so CloseBookLeftIn does nothing.
    const std::u16string oldPassword = wasProtected ? m_closePassword : std::u16string();
    // Same file, for example the marker and the program folder typed out: only "Path" is written,
    // and the comma expression then yields true.
    if (source == target)
        return (m_settings.WriteSetting(kPathKey, pathValue), true);
    switch (ResolveExistingEncrypted(newFolder)) {
        case ExistingBook::Declined:
            return false;
        // The opened book is the target folder's working database already, so nothing is copied
        // over it.
        case ExistingBook::Opened:
            CloseBookLeftIn(oldFolder, oldPassword);
            m_settings.WriteSetting(kPathKey, pathValue);
            return true;
        default:
            break;
    }
    bool copy = true;
    // When a database already at the target is kept by answering no, "Path" still changes and that
    // file becomes the book.
    if (m_settings.FileExists(target)) {
        const std::u16string question = m_translation.GetText(kDatabaseFoundText) + u"\n\n" +
                                        m_translation.GetText(kOverwriteQuestionText);
        copy = ShowMessageText(m_translation, question, ui::Buttons::YesNo,
                               ui::Icon::Exclamation) == ui::Answer::Yes;
    }
    // A failed copy returns before "Path" is written, so the stored folder stays the old one.
    if (copy && !CopyDatabase(source, target))
        return false;
    m_settings.WriteSetting(kPathKey, pathValue);
    // A protected book leaves no decrypted copy behind: the old folder keeps it encrypted.
    CloseBookLeftIn(oldFolder, oldPassword);
    return true;
}

bool COptions::CopyDatabase(const std::u16string& source, const std::u16string& target) {
    // A database that could not be brought to the new folder must not be left behind by
    // pointing "Path" at a folder without it, nor at the other book the user chose to replace.
    if (!m_settings.FileExists(source) || m_settings.CopyFileTo(source, target, false))
        return true;
    // The error is reported here, so callers only need to act on the false.
    ui::CurrentHost().ShowFileError(FileError(FileError::Kind::WriteFailed, target));
    return false;
}

void COptions::TakeTypedFolder() {
    const std::u16string stored = m_settings.ReadSetting(kPathKey);
    const std::u16string typed = Item(kPathId).text();
    // Nothing happens when the edit still shows the stored path, or when "Path" holds the unset
    // value.
    if (typed == stored || stored == kUnsetPath)
        return;
    bool moved = false;
    // An empty edit moves nothing and falls through to showing the stored path again.
    if (!typed.empty()) {
        // The current folder comes from the stored value, not from the edit, which already holds
        // the new text.
        const std::u16string current = stored == kProgramFolderMarker
                                           ? m_settings.ProgramFolder() + kPathSeparator
                                           : WithSeparator(stored);
        const std::u16string next = DataFolder();
        // The marker is stored as the marker, so "Path" keeps standing for the program folder
        // rather than its present location.
        const std::u16string value =
            typed == kProgramFolderMarker ? std::u16string(kProgramFolderMarker) : next;
        try {
            moved = RelocateDatabase(current + std::u16string(kDatabaseName),
                                     next + std::u16string(kDatabaseName), value);
        } catch (const FileError& error) {
            // The page is being left: the failed move is reported and the page change goes on
            // with the stored folder shown again.
            ui::CurrentHost().ShowFileError(error);
        }
        if (moved)
            Item(kPathId).SetText(value);
    }
    if (!moved)
        Item(kPathId).SetText(stored);
    // The box follows whatever the edit ends up showing.
    Item(kProgramFolderId).SetCheck(Item(kPathId).text() == kProgramFolderMarker);
}

void COptions::OnAutostartToggle() {
    m_settings.m_registryKey = kRunKey;
    if (Item(kAutostartId).checked()) {
        // The program path is quoted, so a folder containing spaces stays one command.
        m_settings.WriteRegistryText(kAutostartValue, u"\"" + m_settings.ProgramFolder() +
                                                          kPathSeparator +
                                                          std::u16string(kExecutableName) + u"\"");
    } else {
        m_settings.DeleteRegistryValue(CurrentUserRoot, kAutostartValue);
    }
    // The box shows what the desktop holds now, so a failed write is not shown as done.
    ShowAutostartState();
}

}  // namespace corvana
