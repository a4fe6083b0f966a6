#include "list/CViewTab.h"

#include <algorithm>

#include "list/ColumnWidths.h"
#include "list/EntryLines.h"
#include "list/EntryRemoval.h"
#include "services/Collation.h"
#include "services/Messages.h"
#include "services/ProgramValues.h"
#include "store/SQLite3PowerClass.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

constexpr int32_t kOpenFailedText = 40;
constexpr int32_t kFirstHeadingText = 50;
constexpr int32_t kAddEntryText = 80;
constexpr int32_t kEditEntryText = 82;
constexpr int32_t kRemoveEntryText = 84;
constexpr int32_t kNothingToRemoveText = 86;
constexpr int32_t kRemoveCountQuestionText = 1061;
constexpr int32_t kNothingToEditText = 90;
constexpr int32_t kCopyEntryText = 455;
constexpr int32_t kPrintText = 460;
constexpr int32_t kPrintFailedText = 520;
constexpr int32_t kPreparingPrintText = 1090;
constexpr int32_t kPrintStoppedText = 1109;
constexpr int32_t kNothingToCopyText = 525;
constexpr int32_t kAllCountText = 560;
constexpr int32_t kFilteredCountText = 565;
constexpr int32_t kNotRemovedText = 922;
constexpr std::u16string_view kFallbackSort = u"LastName";

// The column named name, spelled as the table spells it; fallback when name is none of them
// (an edited or damaged settings file would otherwise leave the list empty).
std::u16string ColumnNameOr(std::u16string_view name, std::u16string_view fallback) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
    for (std::u16string_view column : kColumnNames) {
        if (std::equal(name.begin(), name.end(), column.begin(), column.end(),
                       [&](char16_t a, char16_t b) { return lower(a) == lower(b); })) {
            return std::u16string(column);
        }
    }
    return std::u16string(fallback);
}

// The list column of a table column name; -1 for none. The sort order is applied to the rows
// read, so a name read back from the settings file never enters a statement.
int ColumnIndex(std::u16string_view name) {
    for (int column = 0; column < kColumnCount; ++column) {
        if (kColumnNames[column] == name)
            return column;
    }
    return -1;
}

}  // namespace

namespace {

std::u16string DescendingValueName(std::u16string_view sortingKey) {
    return std::u16string(sortingKey) + u"Descending";
}

}  // namespace

bool CViewTab::StoredDescending(std::u16string_view sortingKey) {
    return ProgramValues().ReadRegistryText(CurrentUser, DescendingValueName(sortingKey)) == u"1";
}

void CViewTab::StoreDescending(std::u16string_view sortingKey, bool descending) {
    ProgramValues().WriteRegistryText(DescendingValueName(sortingKey), descending ? u"1" : u"0");
}

CViewTab::CViewTab() : ui::Page(Template()) {
    On(kAddId, ui::Event::Clicked, [this](auto&) { OnAddEntry(); });
    On(kEditId, ui::Event::Clicked, [this](auto&) { OnEditEntry(); });
    On(kRemoveId, ui::Event::Clicked, [this](auto&) { OnRemoveEntry(); });
    On(kCopyId, ui::Event::Clicked, [this](auto&) { OnCopyEntry(); });
    On(kPrintId, ui::Event::Clicked, [this](auto&) { OnPrintAddresses(); });
    On(kListId, ui::Event::DoubleClick, [this](auto&) { OnEditEntry(); });
    On(kListId, ui::Event::ColumnClick, [this](auto& n) { OnColumnClick(n.index); });
    On(kListId, ui::Event::ContextMenu, [this](auto& n) { OnListContextMenu(n.x, n.y); });
}

bool CViewTab::OnInitDialog() {
    m_translation.LoadTranslation();
    m_settings.LocateConfigFile();
    SetBackColour(ui::kWhite);
    Rows().SetExtendedStyle(true, true);
    m_editRequested = false;
    m_addRequested = false;
    const std::pair<int, int32_t> tooltips[] = {{kAddId, 490},  {kEditId, 495},  {kRemoveId, 500},
                                                {kCopyId, 505}, {kPrintId, 510}, {kListId, 515}};
    for (const auto& [id, text] : tooltips)
        Item(id).SetTooltip(m_translation.GetText(text));
    for (int id : {kAddId, kRemoveId, kEditId})
        Item(id).SetColours(std::nullopt, ui::kWhite, true);
    return true;
}

void CViewTab::SetUp(std::u16string_view widthKey, std::u16string_view sortingKey,
                     const Arrangement* kept) {
    ui::ListView& list = Rows();
    while (list.DeleteColumn(0)) {
    }
    list.DeleteAllItems();
    for (int i = 0; i < kTextFieldCount; ++i) {
        list.InsertColumn(i, m_translation.GetText(kFirstHeadingText + 2 * i));
    }
    list.InsertColumn(column::ID, u"ID");

    if (kept) {
        m_columnWidths = kept->columnWidths;
    } else {
        m_columnWidths = ParseColumnWidths(m_settings.ReadSetting(widthKey));
    }

    // The columns show the widths at once, so that leaving the page before its first fill keeps
    // them.
    ApplyColumnWidths();

    if (kept) {
        m_orderBy = kept->orderBy;
        m_descending = kept->descending;
    } else {
        const std::u16string options = m_settings.ReadSetting(u"Options");
        const bool reloadSorting = options.size() > 1 && options[1] != u'0';
        m_orderBy = reloadSorting ? ColumnNameOr(m_settings.ReadSetting(sortingKey), kFallbackSort)
                                  : std::u16string(kFallbackSort);
        m_descending = reloadSorting && StoredDescending(sortingKey);
    }

    const std::pair<int, int32_t> captions[] = {{kAddId, kAddEntryText},
                                                {kEditId, kEditEntryText},
                                                {kRemoveId, kRemoveEntryText},
                                                {kCopyId, kCopyEntryText},
                                                {kPrintId, kPrintText}};
    for (const auto& [id, text] : captions)
        Item(id).SetText(m_translation.GetText(text));
}

std::u16string CViewTab::ActiveFilter() const {
    return m_isFiltered ? m_filter : u"";
}

void CViewTab::FillList(std::u16string_view where, std::u16string_view orderBy) {
    const bool filtered = !where.empty();
    ui::ListView& list = Rows();
    // Widths the user dragged live only in the list until now.
    if (list.ColumnCount() == kColumnCount)
        StoreColumnWidths();
    list.DeleteAllItems();
    SQLite3PowerClass store;
    ui::TextRows rows;
    const int sortColumn = ColumnIndex(orderBy);
    if (sortColumn < 0) {
        // Treated like a column the table does not have: no rows, no message.
    } else if (!store.SelectRows(DatabasePath(), kAddressTable, where, u"", rows)) {
        ShowMessage(m_translation, kOpenFailedText);
    } else {
        rows.Reorder(SortedOrder(rows, sortColumn));
    }
    list.SetRows(std::move(rows));
    ApplyColumnWidths();
    list.SetSortIndicator(sortColumn, m_descending);
    const std::u16string label =
        m_translation.GetText(filtered ? kFilteredCountText : kAllCountText);
    Item(kCountId).SetText(label + u" " + PowerClass::IntToText(list.ItemCount()));
}

std::vector<uint32_t> CViewTab::SortedOrder(const ui::TextRows& rows, int column) const {
    std::vector<uint32_t> order;
    if (column == column::ID) {
        order = NumericOrder(rows, column);
    } else {
        // Equal texts are listed by their numbers.
        const Collation collation(m_translation.GetText(0));
        order = collation.SortedOrder(rows, column, NumericOrder(rows, column::ID));
    }
    if (m_descending)
        std::reverse(order.begin(), order.end());
    return order;
}

void CViewTab::ApplyColumnWidths() {
    if (m_columnWidths.size() < kTextFieldCount) {
        m_columnWidths.insert(m_columnWidths.end(),
                              kDefaultColumnWidths.begin() + m_columnWidths.size(),
                              kDefaultColumnWidths.end());
    }
    const std::u16string shown = m_settings.ReadSetting(u"DisplaySettings");
    for (int i = 0; i < kTextFieldCount; ++i) {
        if (i < static_cast<int>(shown.size()) && shown[i] == u'0') {
            Rows().SetColumnWidth(i, 0);
            continue;
        }
        // A column hidden or narrowed to nothing comes back at a usable width.
        if (m_columnWidths[i] == 0)
            m_columnWidths[i] = 80;
        Rows().SetColumnWidth(i, m_columnWidths[i] & 0xFFFF);
    }
}

void CViewTab::StoreColumnWidths() {
    m_columnWidths.resize(std::max<size_t>(m_columnWidths.size(), kTextFieldCount));
    for (int i = 0; i < kTextFieldCount; ++i)
        m_columnWidths[i] = Rows().ColumnWidth(i);
}

void CViewTab::OnAddEntry() {
    m_addRequested = true;
}

void CViewTab::OnEditEntry() {
    if (Rows().selectionMark() < 0) {
        ShowMessage(m_translation, kNothingToEditText);
        return;
    }
    m_editRequested = true;
}

void CViewTab::OnColumnClick(int column) {
    if (column < 0 || column >= kColumnCount)
        return;
    const std::u16string clicked(kColumnNames[column]);
    // A second click on the sorted heading reverses the order; another heading sorts upwards.
    m_descending = clicked == m_orderBy && !m_descending;
    m_orderBy = clicked;
    // The rows shown are sorted again where they are; the database is not read again.
    Rows().ReorderRows(SortedOrder(Rows().Rows(), column));
    Rows().SetSortIndicator(column, m_descending);
}

bool CViewTab::OnKey(ui::Key key) {
    switch (key) {
        case ui::Key::Delete:
            OnRemoveEntry();
            return true;
        case ui::Key::F2:
            OnEditEntry();
            return true;
        case ui::Key::CopyShortcut:
            OnCopyEntry();
            return true;
    }
    return false;
}

void CViewTab::OnOK() {
    // Enter opens the selected entry; with nothing selected it does nothing.
    if (Rows().selectionMark() >= 0)
        OnEditEntry();
}

TransactionResult CViewTab::RemoveEntries(std::vector<int32_t> ids) {
    if (ids.empty())
        return TransactionResult::Committed;
    SQLite3PowerClass store;
    if (!store.CountRows(DatabasePath(), kAddressTable))
        return TransactionResult::Unreachable;
    // Renumbering needs the true count; a count that did not run (locked) changes nothing.
    if (!store.m_statementRan)
        return TransactionResult::RolledBack;
    // The entries are numbered 1..rowCount, so an ID in that range names one entry.
    const RemovalPlan plan = PlanRemoval(std::move(ids), store.m_rowCount);
    // Rolled back: nothing changed, and the list is refilled from the database afterwards.
    return store.RunInTransaction(DatabasePath(), plan.statements);
}

void CViewTab::OnRemoveEntry() {
    ui::ListView& list = Rows();
    if (list.selectionMark() < 0) {
        ShowMessage(m_translation, kNothingToRemoveText);
        return;
    }
    SQLite3PowerClass store;
    if (!store.CountRows(DatabasePath(), kAddressTable)) {
        ShowMessage(m_translation, kOpenFailedText);
        return;
    }
    const int selected = list.SelectedCount();
    if (AskDestructive(m_translation, TextWithNumber(m_translation, kRemoveCountQuestionText,
                                                     selected)) != ui::Answer::Yes) {
        return;
    }
    std::vector<int32_t> ids;
    for (int row = list.NextSelected(); row >= 0; row = list.NextSelected(row))
        ids.push_back(PowerClass::DigitsToInt(list.ItemText(row, column::ID)));
    switch (RemoveEntries(std::move(ids))) {
        case TransactionResult::Unreachable:
            ShowMessage(m_translation, kOpenFailedText);
            break;
        case TransactionResult::RolledBack:
            ShowMessage(m_translation, kNotRemovedText, ui::Buttons::Ok, ui::Icon::Exclamation);
            break;
        case TransactionResult::Committed:
            m_entriesChanged = true;
            break;
    }
    FillList(ActiveFilter(), m_orderBy);
}

void CViewTab::OnListContextMenu(int x, int y) {
    ui::MenuTemplate menu = ContextMenuTemplate();
    auto& items = menu.items.front().children;
    const std::pair<int32_t, int> entries[] = {{kAddEntryText, 167},    {kEditEntryText, 168},
                                               {kRemoveEntryText, 166}, {0, 0},
                                               {kCopyEntryText, 170},   {kPrintText, 160}};
    for (size_t i = 0; i < items.size() && i < std::size(entries); ++i) {
        if (items[i].separator)
            continue;
        items[i].text = m_translation.GetText(entries[i].first);
        items[i].bitmap = entries[i].second;
    }
    ui::CurrentHost().TrackPopupMenu(menu, parent() ? *parent() : *this, x, y);
}

AddressTexts CViewTab::RowTexts(int row) const {
    AddressTexts texts;
    for (int i = 0; i < kTextFieldCount; ++i)
        texts[i] = Rows().ItemText(row, i);
    return texts;
}

void CViewTab::OnPrintAddresses() {
    // Laying out many entries takes a while: the first half of the progress is the entries
    // made into lines, the second the lines put on pages. Stopping prints nothing.
    ui::Progress progress(m_translation.GetText(kPreparingPrintText), true);
    const auto rows = static_cast<uint64_t>(Rows().ItemCount());
    m_settings.m_lineList.clear();
    for (int row = 0; row < Rows().ItemCount(); ++row) {
        if (!progress.Step(static_cast<uint64_t>(row), 2 * rows)) {
            ShowMessage(m_translation, kPrintStoppedText);
            return;
        }
        for (auto& line : EntryLines(RowTexts(row), m_translation)) {
            m_settings.m_lineList.push_back(std::move(line));
        }
        m_settings.m_lineList.insert(m_settings.m_lineList.end(), {u"", u"---", u""});
    }
    const bool printed = m_settings.PrintLines([&](size_t line, size_t lineCount) {
        return progress.Step(rows + line * rows / std::max<size_t>(lineCount, 1), 2 * rows);
    });
    if (m_settings.m_printStopped)
        ShowMessage(m_translation, kPrintStoppedText);
    else if (!printed)
        ShowMessage(m_translation, kPrintFailedText);
}

void CViewTab::OnCopyEntry() {
    const int row = Rows().selectionMark();
    if (row < 0) {
        ShowMessage(m_translation, kNothingToCopyText);
        return;
    }
    std::u16string text;
    for (const auto& line : EntryLines(RowTexts(row), m_translation))
        text += line + u"\n";
    m_settings.CopyToClipboard(text);
}

}  // namespace corvana
