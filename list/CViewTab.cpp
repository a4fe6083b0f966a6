#include "list/CViewTab.h"

#include <algorithm>

#include "list/ColumnWidths.h"
#include "list/EntryLines.h"
#include "list/EntryRemoval.h"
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
constexpr int32_t kSearchCueText = 1110;
constexpr int32_t kShownOfAllText = 1111;
constexpr int32_t kSearchBoxNameText = 1112;
constexpr int32_t kSearchBoxTooltipText = 1113;
// How often the page looks for the result of a search or sort running on its own thread.
constexpr int kPollMilliseconds = 15;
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
    On(kSearchBoxId, ui::Event::TextChanged, [this](auto&) { OnSearchTextChanged(); });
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
    ui::Control& box = Item(kSearchBoxId);
    box.SetTooltip(m_translation.GetText(kSearchBoxTooltipText));
    box.SetCueText(m_translation.GetText(kSearchCueText));
    box.SetAccessibleName(m_translation.GetText(kSearchBoxNameText));
    // A page built again starts without a search or sort.
    m_worker.Cancel();
    m_sorter.Cancel();
    m_shownQuery = {};
    m_shownMatches.clear();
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
    // The rows shown until now go before the new ones are read: a large book is never held twice.
    m_worker.Cancel();
    m_sorter.Cancel();
    m_allRows = ui::TextRows();
    SQLite3PowerClass store;
    ui::TextRows rows;
    const int sortColumn = ColumnIndex(orderBy);
    if (sortColumn < 0) {
        // Treated like a column the table does not have: no rows, no message.
    } else if (!store.SelectRows(DatabasePath(), kAddressTable, where, u"", rows)) {
        ShowMessage(m_translation, kOpenFailedText);
    } else {
        rows.Reorder(*SortedRows(rows, SortFor(sortColumn)));
    }
    m_allRows = std::move(rows);
    m_filled = filtered;
    // The box narrows the new rows at once: its text stays while the page is refilled (the
    // search thread was stopped before the rows were read).
    const QuickSearchQuery query(Item(kSearchBoxId).text());
    if (query.Empty()) {
        m_shownQuery = {};
        m_shownMatches.clear();
        list.SetRows(m_allRows);
    } else {
        m_shownMatches = MatchingRows(m_allRows, query, kTextFieldCount);
        m_shownQuery = query;
        list.SetRows(m_allRows.Subset(m_shownMatches));
    }
    ApplyColumnWidths();
    list.SetSortIndicator(sortColumn, m_descending);
    ShowCount();
}

void CViewTab::ReleaseRows() {
    m_worker.Cancel();
    m_sorter.Cancel();
    KillTimer(kSearchTimerId);
    KillTimer(kSortTimerId);
    Rows().DeleteAllItems();
    m_allRows = ui::TextRows();
    m_shownQuery = {};
    m_shownMatches.clear();
}

void CViewTab::ShowCount() {
    const std::u16string label =
        m_translation.GetText(m_filled ? kFilteredCountText : kAllCountText);
    std::u16string count = PowerClass::IntToText(Rows().ItemCount());
    if (QuickSearchActive()) {
        // "12 of 3,456": the rows shown of the rows the page was filled with.
        count = m_translation.GetText(kShownOfAllText);
        const std::u16string numbers[] = {PowerClass::IntToText(Rows().ItemCount()),
                                          PowerClass::IntToText(m_allRows.RowCount())};
        size_t from = 0;
        for (const auto& number : numbers) {
            const size_t at = count.find(u"%d", from);
            if (at == std::u16string::npos)
                break;
            count.replace(at, 2, number);
            from = at + number.size();
        }
    }
    Item(kCountId).SetText(label + u" " + count);
}

void CViewTab::FocusSearchBox() {
    Item(kSearchBoxId).SetFocus();
}

void CViewTab::OnCancel() {
    Item(kSearchBoxId).SetText(u"");
}

void CViewTab::OnSearchTextChanged() {
    StartQuickSearch();
}

void CViewTab::StartQuickSearch() {
    QuickSearchQuery query(Item(kSearchBoxId).text());
    if (query.Empty()) {
        m_worker.Cancel();
        if (QuickSearchActive())
            ShowMatches(std::move(query), {});
        return;
    }
    // Typing on only adds to the words: the new rows lie among those shown.
    const bool narrows = QuickSearchActive() && query.Narrows(m_shownQuery);
    const size_t rowsToLook =
        narrows ? m_shownMatches.size() : static_cast<size_t>(m_allRows.RowCount());
    if (rowsToLook < m_backgroundSearchRows) {
        m_worker.Cancel();
        std::vector<uint32_t> matches =
            MatchingRows(m_allRows, query, kTextFieldCount, narrows ? &m_shownMatches : nullptr);
        ShowMatches(std::move(query), std::move(matches));
        return;
    }
    std::optional<std::vector<uint32_t>> within;
    if (narrows)
        within = m_shownMatches;
    // The thread searches a copy that shares the cells of the rows shown.
    m_searchTicket =
        m_worker.Start([rows = m_allRows, query = std::move(query), within = std::move(within)](
                           const std::atomic<bool>& cancel) -> std::optional<SearchResult> {
            std::vector<uint32_t> found =
                MatchingRows(rows, query, kTextFieldCount, within ? &*within : nullptr, &cancel);
            if (cancel)
                return std::nullopt;
            return SearchResult{query, std::move(found)};
        });
    SetTimer(kSearchTimerId, kPollMilliseconds);
}

void CViewTab::OnTimer(int id) {
    if (id == kSortTimerId) {
        OnSortTimer();
        return;
    }
    if (id != kSearchTimerId)
        return;
    auto finished = m_worker.TakeResult();
    if (!finished && m_worker.Pending())
        return;
    KillTimer(kSearchTimerId);
    if (finished && finished->ticket == m_searchTicket)
        ShowMatches(std::move(finished->result.query), std::move(finished->result.rows));
}

void CViewTab::OnSortTimer() {
    auto finished = m_sorter.TakeResult();
    if (!finished && m_sorter.Pending())
        return;
    KillTimer(kSortTimerId);
    if (finished && finished->ticket == m_sortTicket)
        ApplySortedOrder(finished->result);
}

void CViewTab::FinishQuickSearch() {
    if (!m_worker.Pending())
        return;
    m_worker.Wait();
    OnTimer(kSearchTimerId);
}

void CViewTab::FinishBackgroundWork() {
    if (m_sorter.Pending()) {
        m_sorter.Wait();
        OnSortTimer();
    }
    FinishQuickSearch();
}

void CViewTab::ShowMatches(QuickSearchQuery query, std::vector<uint32_t> matches) {
    ui::ListView& list = Rows();
    // The entries selected stay selected where they are still shown.
    std::vector<bool> selectedSlots;
    int32_t markSlot = -1;
    if (list.NextSelected() >= 0 || list.selectionMark() >= 0) {
        selectedSlots.assign(m_allRows.SlotCount(), false);
        for (int row = list.NextSelected(); row >= 0; row = list.NextSelected(row))
            selectedSlots[list.Rows().SlotOf(row)] = true;
        if (list.selectionMark() >= 0)
            markSlot = static_cast<int32_t>(list.Rows().SlotOf(list.selectionMark()));
    }
    m_shownQuery = std::move(query);
    m_shownMatches = std::move(matches);
    list.SetRows(QuickSearchActive() ? m_allRows.Subset(m_shownMatches) : m_allRows);
    if (!selectedSlots.empty()) {
        std::vector<int> rows;
        int mark = -1;
        const ui::TextRows& shown = list.Rows();
        for (int row = 0; row < shown.RowCount(); ++row) {
            const uint32_t slot = shown.SlotOf(row);
            if (slot < selectedSlots.size() && selectedSlots[slot])
                rows.push_back(row);
            if (static_cast<int32_t>(slot) == markSlot)
                mark = row;
        }
        list.UserSelect(rows, mark);
    }
    ShowCount();
}

ColumnSort CViewTab::SortFor(int column) const {
    ColumnSort sort;
    sort.column = column;
    sort.numeric = column == column::ID;
    sort.descending = m_descending;
    sort.languageId = m_translation.GetText(0);
    sort.tieColumn = column::ID;
    return sort;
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
    Rows().SetSortIndicator(column, m_descending);
    // The rows are sorted again where they are; the database is not read again. A sort still
    // running answers an older click: its result is dropped.
    m_sorter.Cancel();
    if (static_cast<size_t>(m_allRows.RowCount()) < m_backgroundSortRows) {
        ApplySortedOrder(*SortedRows(m_allRows, SortFor(column)));
        return;
    }
    // The thread sorts a copy that shares the cells; m_allRows only changes on this thread,
    // and every change of it (a fill) drops the sort.
    m_sortTicket =
        m_sorter.Start([rows = m_allRows, sort = SortFor(column)](const std::atomic<bool>& cancel) {
            return SortedRows(rows, sort, &cancel);
        });
    SetTimer(kSortTimerId, kPollMilliseconds);
}

void CViewTab::ApplySortedOrder(const std::vector<uint32_t>& order) {
    if (order.size() != static_cast<size_t>(m_allRows.RowCount()))
        return;
    if (!QuickSearchActive()) {
        // The list shows m_allRows as they are: one order for both.
        m_allRows.Reorder(order);
        Rows().ReorderRows(order);
    } else {
        SortWithQuickSearch(order);
    }
}

void CViewTab::SortWithQuickSearch(const std::vector<uint32_t>& order) {
    // All rows are sorted, so that emptying the box shows them in the new order; the rows shown
    // take the same order, and the matches are named by their new positions.
    m_allRows.Reorder(order);
    std::vector<uint32_t> position(m_allRows.SlotCount(), 0);
    for (int row = 0; row < m_allRows.RowCount(); ++row)
        position[m_allRows.SlotOf(row)] = static_cast<uint32_t>(row);
    const ui::TextRows& shown = Rows().Rows();
    std::vector<uint32_t> shownOrder(static_cast<size_t>(shown.RowCount()));
    for (uint32_t row = 0; row < shownOrder.size(); ++row)
        shownOrder[row] = row;
    std::sort(shownOrder.begin(), shownOrder.end(), [&](uint32_t a, uint32_t b) {
        return position[shown.SlotOf(static_cast<int>(a))] <
               position[shown.SlotOf(static_cast<int>(b))];
    });
    Rows().ReorderRows(shownOrder);
    m_shownMatches.clear();
    for (int row = 0; row < shown.RowCount(); ++row)
        m_shownMatches.push_back(position[shown.SlotOf(row)]);
    // A search still running answers for the old order: it is run again.
    if (m_worker.Pending())
        StartQuickSearch();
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
