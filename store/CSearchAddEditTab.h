#pragma once
// The page of dialog 139 in its two uses: the entry editor (one entry at a time, saved back
// automatically, new entries added with the next free number) and the search form (the filled
// fields become a filter of LIKE clauses for the filtered list).

#include <array>
#include <cstdint>
#include <string>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "store/AddressRecord.h"
#include "ui/Page.h"

namespace corvana {

class CSearchAddEditTab : public ui::Page {
public:
    // The fifteen edit fields in column order (FirstName .. MoreInfo).
    static constexpr std::array<int, kTextFieldCount> kFieldIds = {
        1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1014, 1015, 1016, 1017, 1018, 1019};
    static constexpr int kHeadingId = 1013;
    static constexpr int kEntryNumberId = 1021;
    static constexpr int kSpinId = 1020;
    static constexpr int kAddNewId = 1022;
    static constexpr int kSearchId = 1024;
    static constexpr int kShowingLabelId = 1025;

    CSearchAddEditTab();

    // Entry editor.
    // m_entryCount := the number of entries; message 40 when the database cannot be opened.
    void CountEntries();
    // Shows entry n in the form (the fields keep their texts when there is no such entry).
    void ShowEntry(int32_t n);
    // Writes all fifteen fields into entry n.
    void SaveEntry(int32_t n);
    // The number field changed: saves the entry on screen and shows the typed one.
    void OnEntryNumberChanged();
    // First press: saves the entry on screen and opens a blank new entry. Second press (or
    // leaving the page): stores it, unless every field is empty.
    void OnAddNew();
    // The number the entry-number field shows, 0 when it shows no valid entry number.
    int32_t ShownEntryNumber() const;

    // Search form.
    // m_searchFilter := the LIKE clauses of the filled fields joined by " AND ".
    void BuildSearchFilter();
    void OnSearch();
    // Puts a filter text (as BuildSearchFilter writes it) back into the fields.
    void LoadSearchFilter(std::u16string_view filter);

    AddressTexts FieldTexts() const;

    bool m_shown = false;
    int32_t m_entryCount = 0;
    bool m_adding = false;
    int32_t m_currentId = 0;
    std::u16string m_searchFilter;
    bool m_filterBuilt = false;
    std::u16string m_dataFolder;
    PowerClass m_settings;
    CTranslation m_translation;

protected:
    bool OnInitDialog() override;

private:
    std::u16string DatabasePath() const { return DatabaseFilePath(m_dataFolder); }
    void SetFieldTexts(const AddressTexts& texts);
    void SetEntryRange();
    // After a save that replaced characters: the fields show what the database now holds, so
    // that the next save stores the same and tells nothing again.
    void ShowStoredForm();
    void ShowAddingState(bool adding);
};

}  // namespace corvana
