#pragma once
// The page of dialog 139 in its two uses: the entry editor (one entry at a time, saved back
// automatically, new entries added with the next free number) and the search form (the filled
// fields become a filter of LIKE clauses for the filtered list).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "services/CTranslation.h"
#include "services/PowerClass.h"
#include "store/AddressRecord.h"
#include "ui/Page.h"

namespace corvana {

class CSearchAddEditTab : public ui::Page {
public:
    // The page's layout (CSearchAddEditTabTemplate.cpp) and its controls.
    static constexpr int kTemplateId = 139;
    static const ui::DialogTemplate& Template();
    // The fifteen edit fields in column order (FirstName .. MoreInfo).
    static constexpr std::array<int, kTextFieldCount> kFieldIds = {
        1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1014, 1015, 1016, 1017, 1018, 1019};
    // The labels of those fields, in the same order.
    static constexpr std::array<int, kTextFieldCount> kFieldLabelIds = {
        1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052};
    static constexpr int kHeadingId = 1013;
    static constexpr int kEntryNumberId = 1021;
    static constexpr int kSpinId = 1020;
    static constexpr int kAddNewId = 1022;
    static constexpr int kSearchId = 1024;
    static constexpr int kShowingLabelId = 1025;

    CSearchAddEditTab();

    // Entry editor.
    // m_entryCount := the number of entries. False, with message 40 and m_entryCount
    // unchanged, when the database cannot be opened or the count did not run.
    bool CountEntries();
    // Shows entry n in the form and remembers the texts it loaded, so that a later save can
    // tell whether the entry changed in the database since. Without such an entry the fields
    // keep their texts but are saved nowhere; when the database cannot be read, message 40 and
    // the form stays with its entry.
    void ShowEntry(int32_t n);
    // Writes all fifteen fields into entry n. True when the entry holds the form afterwards
    // (also when nothing had changed, which writes nothing). False, with a message saying what
    // was not saved, when the database could not be opened, the statement did not run (locked,
    // read-only, disk full), or n is the entry on screen and it was changed or removed in the
    // database since it was loaded: a stale form is never written over another entry.
    bool SaveEntry(int32_t n);
    // The number field changed: saves the entry on screen and shows the typed one. A number
    // outside 1..m_entryCount changes nothing; when the save fails the form stays on its entry.
    void OnEntryNumberChanged();
    // First press: saves the entry on screen and opens a blank new entry. Second press (or
    // leaving the page): stores it with the next free number at that moment, unless every field
    // is empty. False when the entry on screen or the new entry could not be stored (reported);
    // a failed store keeps the page in the adding state with the typed texts.
    bool OnAddNew();
    // Leaves an addition whose store failed without storing it (the user was told).
    void AbandonAddition();
    // Brings the form up to date with the table when the page is shown again: the entry on
    // screen is kept while it is unchanged in the database (with any edit not yet saved); an
    // entry that moved to another number is followed there; an entry that is gone gives way to
    // the one now at its number, or the last one. keepForm false always reloads the fields (the
    // page was rebuilt and its fields are empty).
    void RefreshEntry(bool keepForm = true);

    // Search form.
    // m_searchFilter := the LIKE clauses of the filled fields joined by " AND ".
    void BuildSearchFilter();
    void OnSearch();
    // Puts a filter text (as BuildSearchFilter writes it) back into the fields.
    void LoadSearchFilter(std::u16string_view filter);

    AddressTexts FieldTexts() const;
    // Puts the keyboard focus into First Name, where the user starts typing.
    void FocusFirstField() { Item(kFieldIds[0]).SetFocus(); }

    bool m_shown = false;
    int32_t m_entryCount = 0;
    bool m_adding = false;
    int32_t m_currentId = 0;
    // The texts of entry m_currentId as the database held them when they were last loaded or
    // saved; nothing when the form holds no stored entry.
    std::optional<AddressTexts> m_loadedTexts;
    std::u16string m_searchFilter;
    bool m_filterBuilt = false;
    std::u16string m_dataFolder;
    PowerClass m_settings;
    CTranslation m_translation;

protected:
    bool OnInitDialog() override;
    // Enter in a field of the search form runs the search; in the editor it does nothing.
    void OnOK() override;

private:
    std::u16string DatabasePath() const { return DatabaseFilePath(m_dataFolder); }
    void SetFieldTexts(const AddressTexts& texts);
    void SetEntryRange();
    // After a save that replaced characters: the fields show what the database now holds, so
    // that the next save stores the same and tells nothing again.
    void ShowStoredForm();
    void ShowAddingState(bool adding);
    // Writes n into the number field without it counting as the user's step.
    void ShowNumber(int32_t n);
    // The stored texts of entry n; nothing when there is none. False when the database could
    // not be opened or the query did not run.
    bool ReadEntry(int32_t n, std::optional<AddressTexts>& texts);
    // The ID of an entry holding exactly these texts, 0 when none does.
    int32_t FindEntry(const AddressTexts& texts);
    bool CommitAddition(const AddressTexts& texts);
    void ShowNotWritten(int32_t textId, int32_t entry, std::u16string_view reason = {});

    bool m_settingNumber = false;
};

}  // namespace corvana
