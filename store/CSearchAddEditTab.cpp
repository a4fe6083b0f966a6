#include "store/CSearchAddEditTab.h"

#include <algorithm>

#include "services/Messages.h"
#include "store/ReplacedCharacters.h"
#include "store/SQLite3PowerClass.h"
#include "store/SqlText.h"

namespace corvana {
namespace {

constexpr int32_t kOpenFailedText = 40;
constexpr int32_t kShowingHeadingText = 102;
constexpr int32_t kAddNewText = 115;
constexpr int32_t kCommitNewText = 120;
constexpr int32_t kAddingHeadingText = 125;
constexpr int32_t kSearchTooltipText = 800;
constexpr int32_t kAddNewTooltipText = 805;
constexpr int32_t kChangesNotSavedText = 920;
constexpr int32_t kNewEntryNotAddedText = 921;
constexpr int32_t kEntryChangedText = 923;
constexpr std::u16string_view kClauseEnd = u"' AND ";
constexpr std::u16string_view kJoin = u" AND ";

std::u16string LikePrefix(int column) {
    return std::u16string(kColumnNames[column]) + u" LIKE '";
}

}  // namespace

CSearchAddEditTab::CSearchAddEditTab() : ui::Page(Template()) {
    On(kEntryNumberId, ui::Event::TextChanged, [this](auto&) { OnEntryNumberChanged(); });
    On(kAddNewId, ui::Event::Clicked, [this](auto&) { OnAddNew(); });
    On(kSearchId, ui::Event::Clicked, [this](auto&) { OnSearch(); });
}

bool CSearchAddEditTab::OnInitDialog() {
    m_translation.LoadTranslation();
    CountEntries();
    Item(kSearchId).SetTooltip(m_translation.GetText(kSearchTooltipText));
    Item(kAddNewId).SetTooltip(m_translation.GetText(kAddNewTooltipText));
    SetBackColour(ui::kWhite);
    for (const auto& control : controls()) {
        const bool label = control->kind() == ui::ControlKind::Label;
        control->SetColours(std::nullopt, ui::kWhite, label || control->id() == kSearchId);
    }
    return true;
}

AddressTexts CSearchAddEditTab::FieldTexts() const {
    AddressTexts texts;
    for (int i = 0; i < kTextFieldCount; ++i)
        texts[i] = Item(kFieldIds[i]).text();
    return texts;
}

void CSearchAddEditTab::SetFieldTexts(const AddressTexts& texts) {
    for (int i = 0; i < kTextFieldCount; ++i)
        Item(kFieldIds[i]).SetText(texts[i]);
}

void CSearchAddEditTab::ShowStoredForm() {
    for (const int id : kFieldIds)
        Item(id).SetText(StoredForm(Item(id).text()));
}

void CSearchAddEditTab::SetEntryRange() {
    Spin(kSpinId).SetRange(1, std::max(m_entryCount, 1));
}

bool CSearchAddEditTab::CountEntries() {
    SQLite3PowerClass store;
    // A count that did not run (the database locked past the timeout) is no count of 0.
    if (!store.CountRows(DatabasePath(), kAddressTable) || !store.m_statementRan) {
        ShowMessage(m_translation, kOpenFailedText);
        return false;
    }
    m_entryCount = store.m_rowCount;
    if (!m_adding)
        SetEntryRange();
    return true;
}

void CSearchAddEditTab::ShowNumber(int32_t n) {
    m_settingNumber = true;
    Item(kEntryNumberId).SetText(n > 0 ? PowerClass::IntToText(n) : u"");
    m_settingNumber = false;
}

void CSearchAddEditTab::ShowNotWritten(int32_t textId, int32_t entry, std::u16string_view reason) {
    std::u16string text = m_translation.GetText(textId);
    if (const size_t at = text.find(u"%d"); at != std::u16string::npos)
        text.replace(at, 2, PowerClass::IntToText(entry));
    // SQLite's own words, where the executor has them, help whoever looks into the cause.
    if (!reason.empty())
        text += u"\n\n(" + std::u16string(reason) + u")";
    ShowMessageText(m_translation, std::move(text), ui::Buttons::Ok, ui::Icon::Exclamation);
}

bool CSearchAddEditTab::ReadEntry(int32_t n, std::optional<AddressTexts>& texts) {
    SQLite3PowerClass store;
    if (!store.Select(DatabasePath(), kAddressTable, IdEquals(n), u"") || !store.m_statementRan)
        return false;
    const auto record = AddressRecord::FromRow(store.m_values, store.m_columnCount, 0);
    texts = record ? std::optional<AddressTexts>(record->texts) : std::nullopt;
    return true;
}

int32_t CSearchAddEditTab::FindEntry(const AddressTexts& texts) {
    SQLite3PowerClass store;
    if (!store.Select(DatabasePath(), kAddressTable, u"", u"ID"))
        return 0;
    for (int32_t row = 0; row < store.m_rowCount; ++row) {
        const auto record = AddressRecord::FromRow(store.m_values, store.m_columnCount, row);
        if (record && record->texts == texts)
            return record->id;
    }
    return 0;
}

void CSearchAddEditTab::ShowEntry(int32_t n) {
    std::optional<AddressTexts> stored;
    if (!ReadEntry(n, stored)) {
        // The form stays with the entry it holds, under that entry's number.
        ShowMessage(m_translation, kOpenFailedText);
        ShowNumber(m_currentId);
    } else {
        // Without a row the fields keep their texts, but they belong to no entry any more:
        // nothing is loaded, so nothing of them is saved under n.
        m_currentId = n;
        m_loadedTexts = std::move(stored);
        if (m_loadedTexts) {
            SetFieldTexts(*m_loadedTexts);
            ShowNumber(n);
        }
    }
    Item(kSpinId).Enable(!m_adding);
}

bool CSearchAddEditTab::SaveEntry(int32_t n) {
    const AddressTexts texts = FieldTexts();
    if (n == m_currentId && !m_loadedTexts)
        return true;  // the form holds no stored entry (none shown, or its entry was gone)
    const bool onScreen = n == m_currentId;
    if (onScreen && texts == *m_loadedTexts)
        return true;  // nothing to write: a read-only database stays quiet while only browsed
    if (onScreen) {
        // The entry must still be the one the form was loaded from: after entries were removed
        // and renumbered elsewhere, the number may name a different entry now.
        std::optional<AddressTexts> stored;
        if (!ReadEntry(n, stored)) {
            ShowNotWritten(kChangesNotSavedText, n);
            return false;
        }
        if (stored != m_loadedTexts) {
            ShowNotWritten(kEntryChangedText, n);
            RefreshEntry(false);
            return false;
        }
    }
    // One statement, without reading the whole table back: saving happens at every step.
    const std::u16string update = u"UPDATE " + std::u16string(kAddressTable) + u" SET " +
                                  SetClause(texts) + u" WHERE " + IdEquals(n) + u";";
    SQLite3PowerClass store;
    switch (store.RunInTransaction(DatabasePath(), {update})) {
        case TransactionResult::Unreachable:
            ShowMessage(m_translation, kOpenFailedText);
            return false;
        case TransactionResult::RolledBack:
            ShowNotWritten(kChangesNotSavedText, n, store.m_statementError);
            return false;
        case TransactionResult::Committed:
            if (!store.m_replacedCharacters.empty()) {
                ReportReplacedCharacters(m_translation, store.m_replacedCharacters);
                ShowStoredForm();
            }
            break;
    }
    // What the file holds may differ from what was typed (characters it cannot hold).
    if (n == m_currentId) {
        std::optional<AddressTexts> stored;
        if (ReadEntry(n, stored))
            m_loadedTexts = std::move(stored);
    }
    return true;
}

void CSearchAddEditTab::OnEntryNumberChanged() {
    if (!m_shown || m_adding || m_settingNumber)
        return;
    const auto position = Spin(kSpinId).Position();
    if (!position || *position < 1 || *position > m_entryCount || *position == m_currentId)
        return;
    if (m_currentId != 0 && !SaveEntry(m_currentId)) {
        // The form keeps the edit that could not be saved, under its own number.
        ShowNumber(m_currentId);
        return;
    }
    ShowEntry(*position);
}

void CSearchAddEditTab::RefreshEntry(bool keepForm) {
    if (m_adding || !CountEntries())
        return;
    if (m_entryCount <= 0) {
        m_currentId = 0;
        m_loadedTexts.reset();
        SetFieldTexts({});
        ShowNumber(0);
        return;
    }
    int32_t target = std::clamp(m_currentId, 1, m_entryCount);
    if (m_currentId >= 1 && m_loadedTexts) {
        std::optional<AddressTexts> stored;
        if (!ReadEntry(m_currentId, stored))
            return;
        if (stored == m_loadedTexts) {
            if (keepForm) {
                ShowNumber(m_currentId);
                return;
            }
            target = m_currentId;
        } else if (const int32_t moved = FindEntry(*m_loadedTexts); moved != 0) {
            target = moved;
        }
    }
    ShowEntry(target);
}

void CSearchAddEditTab::ShowAddingState(bool adding) {
    Item(kAddNewId).SetText(m_translation.GetText(adding ? kCommitNewText : kAddNewText));
    Item(kHeadingId)
        .SetText(m_translation.GetText(adding ? kAddingHeadingText : kShowingHeadingText));
    // While a new entry is open the number must stay the new entry's: stepping to another
    // number would make leaving the page write the new entry's fields over that entry.
    Item(kSpinId).Enable(!adding);
    Item(kEntryNumberId).Enable(!adding);
}

bool CSearchAddEditTab::CommitAddition(const AddressTexts& texts) {
    // The number is taken now, not when the addition started: entries may have been added in
    // between (an import), and two entries must never share a number.
    SQLite3PowerClass store;
    if (!store.CountRows(DatabasePath(), kAddressTable)) {
        ShowMessage(m_translation, kOpenFailedText);
        return false;
    }
    if (!store.m_statementRan) {
        // Without the count there is no safe number (locked past the timeout).
        ShowNotWritten(kNewEntryNotAddedText, m_entryCount, store.m_statementError);
        return false;
    }
    const int32_t id = NextEntryId(store.m_rowCount);
    const std::u16string insert = u"INSERT INTO " + std::u16string(kAddressTable) + u" " +
                                  ValuesClause(texts, id, ValuesForm::Editor) + u";";
    switch (store.RunInTransaction(DatabasePath(), {insert})) {
        case TransactionResult::Unreachable:
            ShowMessage(m_translation, kOpenFailedText);
            return false;
        case TransactionResult::RolledBack:
            ShowNotWritten(kNewEntryNotAddedText, id, store.m_statementError);
            return false;
        case TransactionResult::Committed:
            if (!store.m_replacedCharacters.empty())
                ReportReplacedCharacters(m_translation, store.m_replacedCharacters);
            break;
    }
    m_entryCount = id;
    return true;
}

void CSearchAddEditTab::OnOK() {
    if (Item(kSearchId).visible())
        OnSearch();
}

bool CSearchAddEditTab::OnAddNew() {
    if (!m_adding) {
        // The form is written back to the entry it shows, whatever the number field holds.
        if (m_currentId != 0 && !SaveEntry(m_currentId))
            return false;
        m_entryCount += 1;
        m_adding = true;
        SetEntryRange();
        Spin(kSpinId).SetPosition(m_entryCount);
        SetFieldTexts({});
        ShowAddingState(true);
        FocusFirstField();
        return true;
    }
    const AddressTexts texts = FieldTexts();
    if (std::all_of(texts.begin(), texts.end(), [](const auto& text) { return text.empty(); })) {
        // Nothing typed: nothing is stored, and the form shows the last entry again before its
        // number changes, so that the empty form is never saved over that entry.
        m_adding = false;
        m_entryCount -= 1;
        m_currentId = m_entryCount;
        m_loadedTexts.reset();
        ShowAddingState(false);
        SetEntryRange();
        if (m_entryCount > 0) {
            ShowEntry(m_entryCount);
        } else {
            ShowNumber(0);
        }
        return true;
    }
    if (!CommitAddition(texts))
        return false;  // still adding: the typed texts stay in the form
    m_adding = false;
    ShowAddingState(false);
    SetEntryRange();
    // The form belongs to the new entry from here on, even should reading it back fail.
    m_currentId = m_entryCount;
    m_loadedTexts = texts;
    ShowEntry(m_entryCount);
    return true;
}

void CSearchAddEditTab::AbandonAddition() {
    if (!m_adding)
        return;
    m_adding = false;
    ShowAddingState(false);
    // The form holds the entry it showed before the addition (saved then), so that nothing of
    // the dropped entry can be saved over it, even should the refresh fail.
    SetFieldTexts(m_loadedTexts.value_or(AddressTexts{}));
    ShowNumber(m_currentId);
    RefreshEntry(false);
}

void CSearchAddEditTab::BuildSearchFilter() {
    std::u16string filter;
    const AddressTexts texts = FieldTexts();
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (texts[i].empty())
            continue;
        filter += LikePrefix(i) + SqlQuoted(texts[i]) + std::u16string(kClauseEnd);
    }
    if (filter.ends_with(kJoin))
        filter.resize(filter.size() - kJoin.size());
    m_searchFilter = filter;
}

void CSearchAddEditTab::OnSearch() {
    BuildSearchFilter();
    m_filterBuilt = true;
}

void CSearchAddEditTab::LoadSearchFilter(std::u16string_view filter) {
    std::u16string rest(filter);
    for (int i = 0; i < kTextFieldCount && !rest.empty(); ++i) {
        const std::u16string prefix = LikePrefix(i);
        if (!rest.starts_with(prefix))
            continue;
        const size_t start = prefix.size();
        const size_t end = FindLiteralEnd(rest, start);
        Item(kFieldIds[i])
            .SetText(end == std::u16string::npos
                         ? std::u16string()
                         : SqlUnquoted(std::u16string_view(rest).substr(start, end - start)));
        // The next clause follows the literal's closing quote. A text stored without doubled
        // quotes is read as far as it goes: the next "' AND " after the value.
        size_t next = std::u16string::npos;
        if (end != std::u16string::npos && rest.compare(end, kClauseEnd.size(), kClauseEnd) == 0) {
            next = end;
        } else {
            next = rest.find(kClauseEnd,
                             std::max(end == std::u16string::npos ? start + 1 : end, start + 1));
        }
        rest =
            next == std::u16string::npos ? std::u16string() : rest.substr(next + kClauseEnd.size());
    }
}

}  // namespace corvana
