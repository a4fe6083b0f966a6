#pragma once
// The list page (dialog 138): the entries of the table, all of them or those matching the search
// filter, in a sortable 16-column list, with the commands that act on them. The page asks the main
// window to open the entry editor through one-shot request flags that the main window's timer
// serves.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "services/BackgroundWork.h"
#include "services/CTranslation.h"
#include "services/ColumnSort.h"
#include "services/PowerClass.h"
#include "services/QuickSearch.h"
#include "store/AddressRecord.h"
#include "store/SQLite3PowerClass.h"
#include "ui/Page.h"

namespace corvana {

class CViewTab : public ui::Page {
public:
    // The page's layout and context menu (CViewTabTemplate.cpp), its controls and the context
    // menu's commands (the main window receives them and hands them back to the shown list).
    static constexpr int kTemplateId = 138;
    static const ui::DialogTemplate& Template();
    static const ui::MenuTemplate& ContextMenuTemplate();
    static constexpr int kListId = 1001;
    static constexpr int kAddId = 1005;
    static constexpr int kEditId = 1003;
    static constexpr int kRemoveId = 1004;
    static constexpr int kCountId = 1061;
    static constexpr int kCopyId = 1007;
    static constexpr int kPrintId = 1006;
    // The quick search box above the list.
    static constexpr int kSearchBoxId = 1064;
    static constexpr int kSearchTimerId = 2;
    static constexpr int kSortTimerId = 3;
    static constexpr int kContextMenuId = 165;
    static constexpr int kAddCommand = 32801;
    static constexpr int kEditCommand = 32802;
    static constexpr int kRemoveCommand = 32803;
    static constexpr int kCopyCommand = 32804;
    static constexpr int kPrintCommand = 32806;

    CViewTab();

    // What the user arranged on the page during this run.
    struct Arrangement {
        std::vector<int32_t> columnWidths;
        std::u16string orderBy;
        bool descending = false;
    };

    // Columns, widths (from widthKey, "ColumnWidth" or "ColumnWidth2"), sort order (from
    // sortingKey when the last order is reloaded; a stored value that is not a column name
    // gives "LastName") and button captions. With kept, its widths and sort order are used
    // instead of the stored ones (a rebuild of the window keeps what the user arranged).
    void SetUp(std::u16string_view widthKey, std::u16string_view sortingKey,
               const Arrangement* kept = nullptr);
    Arrangement CurrentArrangement() const { return {m_columnWidths, m_orderBy, m_descending}; }
    // The sort direction of the page whose sort column is stored under sortingKey is kept
    // beside it, as a registry-style value named after that key (older versions read the
    // column alone and sort upwards).
    static bool StoredDescending(std::u16string_view sortingKey);
    static void StoreDescending(std::u16string_view sortingKey, bool descending);
    // Reloads the list from the database. Column widths the user dragged since the last fill
    // are kept.
    void FillList(std::u16string_view where, std::u16string_view orderBy);
    // Lets the rows go while the page is hidden (it is filled again when shown): a large book is
    // never held by both list pages. Widths, sort order and the search box's text stay.
    void ReleaseRows();
    // The filter this page lists with: m_filter on the filtered page, none on the other.
    std::u16string ActiveFilter() const;

    void OnAddEntry();
    void OnEditEntry();
    void OnRemoveEntry();
    void OnColumnClick(int column);
    void OnListContextMenu(int x, int y);
    void OnPrintAddresses();
    void OnCopyEntry();

    // Quick search: the list shows the rows of the last fill in which every word typed into the
    // box occurs in one of the fifteen fields. Moves the keyboard focus into the box.
    void FocusSearchBox();
    // True while the box narrows the list.
    bool QuickSearchActive() const { return !m_shownQuery.Empty(); }
    // Rows to look through from which a search runs on a thread of its own, so that typing
    // goes on while it runs; fewer rows (a small book, or a text that narrows a small result)
    // are searched at once.
    size_t m_backgroundSearchRows = 20'000;
    // Waits for a search still running and shows its result (tests, measurements).
    void FinishQuickSearch();
    // Rows from which a heading click sorts on a thread of its own: the window stays usable and
    // shows the rows in their old order until the new one is ready (the heading's arrow already
    // shows the new one).
    size_t m_backgroundSortRows = 50'000;
    // True while a sort runs on its own thread.
    bool SortPending() const { return m_sorter.Pending(); }
    // Waits for a sort and a search still running and shows their results (tests,
    // measurements).
    void FinishBackgroundWork();

    // The texts of a row's fifteen fields.
    AddressTexts RowTexts(int row) const;
    // Reads the widths of columns 0..14 back from the list into m_columnWidths.
    void StoreColumnWidths();

    PowerClass m_settings;
    bool m_shown = false;
    bool m_editRequested = false;
    bool m_addRequested = false;
    bool m_entriesChanged = false;
    bool m_isFiltered = false;
    std::u16string m_filter;
    std::u16string m_dataFolder;
    CTranslation m_translation;
    std::u16string m_orderBy;
    bool m_descending = false;  // m_orderBy sorts downwards
    std::vector<int32_t> m_columnWidths;

protected:
    bool OnInitDialog() override;
    void OnContextMenu(int x, int y) override { OnListContextMenu(x, y); }
    // Enter opens the selected entry; Delete, F2 and Ctrl+C remove, open and copy it.
    void OnOK() override;
    bool OnKey(ui::Key key) override;
    // Escape empties the search box.
    void OnCancel() override;
    void OnTimer(int id) override;

private:
    ui::ListView& Rows() const { return Dialog::List(kListId); }
    void OnSearchTextChanged();
    // Starts the search for the box's text, narrowing the shown result when the text only
    // adds to what was searched.
    void StartQuickSearch();
    // Shows the rows of m_allRows that query matched (indices in m_allRows' order), keeping
    // the selected entries selected.
    void ShowMatches(QuickSearchQuery query, std::vector<uint32_t> matches);
    void ShowCount();
    // Shows the rows of the last fill in this order (a permutation of m_allRows' rows), also
    // while the box narrows the list.
    void ApplySortedOrder(const std::vector<uint32_t>& order);
    void SortWithQuickSearch(const std::vector<uint32_t>& order);
    // Collects the result of the sort running on its own thread.
    void OnSortTimer();
    std::u16string DatabasePath() const { return DatabaseFilePath(m_dataFolder); }
    void ApplyColumnWidths();
    // How the rows are sorted by the column: as the chosen language sorts names (the number
    // column by number), equal texts by their numbers, in the page's direction.
    ColumnSort SortFor(int column) const;
    // Removes the entries one after the other, each time giving the last entry the removed
    // one's number, all in one transaction: a crash or a failed statement leaves all of them or
    // none removed.
    TransactionResult RemoveEntries(std::vector<int32_t> ids);

    // The rows of the last fill in the list's order; the list shows them all or the matches.
    ui::TextRows m_allRows;
    bool m_filled = false;  // the last fill was of the filtered page
    // The search whose result the list shows and its rows (indices in m_allRows).
    QuickSearchQuery m_shownQuery;
    std::vector<uint32_t> m_shownMatches;
    struct SearchResult {
        QuickSearchQuery query;
        std::vector<uint32_t> rows;  // matching row indices, as MatchingRows gives them
    };
    BackgroundWork<SearchResult> m_worker;
    uint64_t m_searchTicket = 0;
    // A sort of m_allRows running on its own thread (see m_backgroundSortRows).
    BackgroundWork<std::vector<uint32_t>> m_sorter;
    uint64_t m_sortTicket = 0;
};

}  // namespace corvana
