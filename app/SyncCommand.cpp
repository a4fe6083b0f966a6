// File > Synchronise now, and the syncs at start and at close.

#include "app/CCorvanaPeoplefileDlg.h"
#include "app/SyncMessages.h"
#include "list/CardSync.h"
#include "platform/Text.h"
#include "services/Messages.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

// The password from the keyring, else from the user; nullopt when the user cancelled.
std::optional<std::string> SyncPassword(
    const SyncSettings& settings, CPassword& prompt, ui::Dialog& window,
    const std::function<StoredPassword(const SyncSettings&, std::string&)>& lookUp) {
    std::string password;
    if (lookUp(settings, password) == StoredPassword::Found)
        return password;
    prompt.m_promptText = sync_text::kPasswordPrompt;
    prompt.m_password.clear();
    const int answer = prompt.DoModal(&window);
    prompt.m_promptText = CPassword::kDefaultPromptText;
    std::u16string typed = std::move(prompt.m_password);
    prompt.m_password.clear();
    if (answer != ui::kIdOk)
        return std::nullopt;
    return ToUtf8(typed);
}

}  // namespace

void CCorvanaPeoplefileDlg::Synchronise(SyncMoment when) {
    // The entry open in the editor is stored first (the sync may renumber entries), and so is
    // what the options page shows (the server typed there is the one meant).
    if (when == SyncMoment::Now && (m_editPage.m_shown || m_optionsPage.m_shown))
        SwitchPage();
    const SyncSettings settings = SyncSettings::Read(m_settings);
    if ((when == SyncMoment::AtStart && !settings.atStart) ||
        (when == SyncMoment::AtClose && !settings.atClose)) {
        return;
    }
    if (!settings.Complete()) {
        ShowMessage(m_translation, sync_text::kNotConfigured);
        return;
    }
    const std::optional<std::string> password =
        SyncPassword(settings, m_passwordPrompt, *this, m_lookUpPassword);
    if (!password)
        return;
    SyncReport report;
    {
        ui::Progress progress(m_translation.GetText(sync_text::kProgressTitle), true);
        uint64_t done = 0, total = 0;
        const auto cancel = [&] { return !progress.Step(done, total); };
        const std::unique_ptr<CardServer> server = m_connectToBook(settings, *password, cancel);
        SyncOptions options;
        options.bookUrl = ToUtf8(settings.book);
        options.conflictNote = m_translation.GetText(sync_text::kConflictNote);
        options.progress = [&](uint64_t nowDone, uint64_t nowTotal) {
            done = nowDone;
            total = nowTotal;
            return progress.Step(done, total);
        };
        report = CardSync(*server, DatabaseFilePath(DataFolder()), options).Run();
    }
    ShowMessageText(
        m_translation, sync_text::Summary(m_translation, report), ui::Buttons::Ok,
        report.result == SyncReport::Result::Done ? ui::Icon::None : ui::Icon::Exclamation);
    const bool changedHere = report.cameIn + report.removedHere + report.conflicts > 0;
    // At start the pages are built afterwards, at close nothing is shown any more.
    if (when == SyncMoment::Now && changedHere)
        InitMainWindow();
}

}  // namespace corvana
