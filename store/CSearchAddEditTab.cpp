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
constexpr std::u16string_view kClauseEnd = u"' AND ";
constexpr std::u16string_view kJoin = u" AND ";

std::u16string LikePrefix(int column) {
    return std::u16string(kColumnNames[column]) + u" LIKE '";
}

}  // namespace

CSearchAddEditTab::CSearchAddEditTab() : ui::Page(139) {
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

void CSearchAddEditTab::CountEntries() {
    SQLite3PowerClass store;
    if (!store.CountRows(DatabasePath(), kAddressTable)) {
        ShowMessage(m_translation, kOpenFailedText);
        return;
    }
    m_entryCount = store.m_rowCount;
    if (!m_adding)
        SetEntryRange();
}

void CSearchAddEditTab::ShowEntry(int32_t n) {
    m_currentId = n;
    SQLite3PowerClass store;
    if (!store.Select(DatabasePath(), kAddressTable, IdEquals(n), u"")) {
        ShowMessage(m_translation, kOpenFailedText);
    } else if (auto record = AddressRecord::FromRow(store.m_values, store.m_columnCount, 0)) {
        SetFieldTexts(record->texts);
        Item(kEntryNumberId).SetText(PowerClass::IntToText(n));
    }
    Item(kSpinId).Enable(!m_adding);
}

void CSearchAddEditTab::SaveEntry(int32_t n) {
    // One statement, without reading the whole table back: saving happens at every step.
    const std::u16string update = u"UPDATE " + std::u16string(kAddressTable) + u" SET " +
                                  SetClause(FieldTexts()) + u" WHERE " + IdEquals(n) + u";";
    SQLite3PowerClass store;
    const TransactionResult saved = store.RunInTransaction(DatabasePath(), {update});
    if (saved == TransactionResult::Unreachable) {
        ShowMessage(m_translation, kOpenFailedText);
    } else if (saved == TransactionResult::Committed && !store.m_replacedCharacters.empty()) {
        ReportReplacedCharacters(m_translation, store.m_replacedCharacters);
        ShowStoredForm();
    }
}

int32_t CSearchAddEditTab::ShownEntryNumber() const {
    return Spin(kSpinId).Position().value_or(0);
}

void CSearchAddEditTab::OnEntryNumberChanged() {
    if (!m_shown || m_adding)
        return;
    const auto position = Spin(kSpinId).Position();
    if (!position || *position < 1 || *position > m_entryCount)
        return;
    if (m_currentId != 0)
        SaveEntry(m_currentId);
    ShowEntry(*position);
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

void CSearchAddEditTab::OnAddNew() {
    if (!m_adding) {
        SaveEntry(ShownEntryNumber());
        m_entryCount += 1;
        m_adding = true;
        SetEntryRange();
        Spin(kSpinId).SetPosition(m_entryCount);
        SetFieldTexts({});
        ShowAddingState(true);
        return;
    }
    const AddressTexts texts = FieldTexts();
    m_adding = false;
    if (std::all_of(texts.begin(), texts.end(), [](const auto& text) { return text.empty(); })) {
        // Nothing typed: nothing is stored, and the form shows the last entry again before its
        // number changes, so that the empty form is never saved over that entry.
        m_entryCount -= 1;
        m_currentId = m_entryCount;
        ShowAddingState(false);
        SetEntryRange();
        if (m_entryCount > 0) {
            ShowEntry(m_entryCount);
        } else {
            Item(kEntryNumberId).SetText(u"");
        }
        return;
    }
    const std::u16string insert = u"INSERT INTO " + std::u16string(kAddressTable) + u" " +
                                  ValuesClause(texts, m_entryCount, ValuesForm::Editor) + u";";
    SQLite3PowerClass store;
    const TransactionResult added = store.RunInTransaction(DatabasePath(), {insert});
    if (added == TransactionResult::Unreachable) {
        ShowMessage(m_translation, kOpenFailedText);
    } else if (added == TransactionResult::Committed && !store.m_replacedCharacters.empty()) {
        ReportReplacedCharacters(m_translation, store.m_replacedCharacters);
        ShowStoredForm();
    }
    ShowAddingState(false);
    m_currentId = m_entryCount;
    SetEntryRange();
    Spin(kSpinId).SetPosition(m_entryCount);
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
