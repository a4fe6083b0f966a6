// The options page's group for the address book server.

#include "app/COptions.h"
#include "app/SyncMessages.h"
#include "platform/Text.h"
#include "services/Messages.h"
#include "ui/ComboBox.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

// Pairs of control id and text number for the sync group; ApplySyncTexts sets their captions.
constexpr std::pair<int, int32_t> kSyncCaptions[] = {
    {COptions::kSyncGroupId, sync_text::kGroup},
    {COptions::kSyncServerLabelId, sync_text::kServerLabel},
    {COptions::kSyncUserLabelId, sync_text::kUserLabel},
    {COptions::kSyncPasswordLabelId, sync_text::kPasswordLabel},
    {COptions::kSyncBookLabelId, sync_text::kBookLabel},
    {COptions::kSyncFindId, sync_text::kFindBooks},
    {COptions::kSyncAtStartId, sync_text::kAtStart},
    {COptions::kSyncAtCloseId, sync_text::kAtClose},
};

// Strips spaces and tabs from both ends: "  host  " becomes "host", and text made only of blanks
// becomes empty.
std::u16string Trimmed(std::u16string text) {
    while (!text.empty() && (text.back() == u' ' || text.back() == u'\t'))
        text.pop_back();
    size_t first = 0;
    while (first < text.size() && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    return text.substr(first);
}

}  // namespace

void COptions::ApplySyncTexts() {
    for (const auto& [id, text] : kSyncCaptions)
        Item(id).SetText(m_translation.GetText(text));
}

void COptions::ShowSyncSettings() {
    const SyncSettings settings = SyncSettings::Read(m_settings);
    Item(kSyncServerId).SetText(settings.server);
    Item(kSyncUserId).SetText(settings.user);
    // The sync password edit always starts empty; no password from the settings is shown.
    Item(kSyncPasswordId).SetText(u"");
    Item(kSyncBookId).SetText(settings.book);
    Item(kSyncAtStartId).SetCheck(settings.atStart);
    Item(kSyncAtCloseId).SetCheck(settings.atClose);
}

SyncSettings COptions::TypedSyncSettings() const {
    SyncSettings settings;
    settings.server = Trimmed(Item(kSyncServerId).text());
    settings.user = Trimmed(Item(kSyncUserId).text());
    settings.book = Trimmed(Item(kSyncBookId).text());
    // A book the server listed shows its name; the settings keep its address.
    for (const auto& book : m_foundBooks) {
        if (book.name == settings.book)
            settings.book = book.url;
    }
    settings.atStart = Item(kSyncAtStartId).checked();
    settings.atClose = Item(kSyncAtCloseId).checked();
    return settings;
}

void COptions::StoreSyncSettings() {
    const SyncSettings settings = TypedSyncSettings();
    settings.Write(m_settings);
    const std::u16string password = Item(kSyncPasswordId).text();
    if (password.empty())
        return;
    // The edit is emptied before the password is handed on, so the page does not keep it, whatever
    // the outcome.
    Item(kSyncPasswordId).SetText(u"");
    switch (m_keepPassword(settings, ToUtf8(password))) {
        case PasswordKept::InKeyring:
            break;
        case PasswordKept::NoKeyring:
            ShowMessage(m_translation, sync_text::kNoKeyring);
            break;
        case PasswordKept::Failed:
            ShowMessage(m_translation, sync_text::kPasswordNotKept, ui::Buttons::Ok,
                        ui::Icon::Exclamation);
            break;
    }
}

void COptions::OnFindBooks() {
    const SyncSettings settings = TypedSyncSettings();
    std::string password = ToUtf8(Item(kSyncPasswordId).text());
    // An empty edit falls back to a password already kept for these settings; if the lookup fails,
    // the server is asked with an empty password.
    if (password.empty())
        (void)LookUpSyncPassword(settings, password);
    std::vector<FoundBook> books;
    ServerResult result;
    {
        // The progress window closes at the end of this block, before any message is shown; the
        // callback returns the negation of Step's result.
        ui::Progress progress(m_translation.GetText(sync_text::kLookingForBooks), true);
        result = m_findBooks(
            settings, password, [&] { return !progress.Step(0, 0); }, books);
    }
    if (result.outcome != ServerOutcome::Ok || books.empty()) {
        // Ok with an empty list and NotFound both show the no-book text; every other outcome shows
        // the server failure.
        const bool noBook =
            result.outcome == ServerOutcome::Ok || result.outcome == ServerOutcome::NotFound;
        ShowMessageText(m_translation,
                        noBook ? m_translation.GetText(sync_text::kNoBookFound)
                               : sync_text::ServerFailure(m_translation, result),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    m_foundBooks = std::move(books);
    ui::ComboBox& list = Combo(kSyncBookId);
    list.ResetContent();
    // The list shows the book whose address is stored in the settings, else the first book found.
    const std::u16string chosen = SyncSettings::Read(m_settings).book;
    std::u16string shown = m_foundBooks.front().name;
    for (const auto& book : m_foundBooks) {
        list.AddString(book.name);
        if (book.url == chosen)
            shown = book.name;
    }
    list.SetText(shown);
}

}  // namespace corvana
