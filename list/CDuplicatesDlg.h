#pragma once
// The duplicates dialog (dialog 162): the groups of entries that look like the same person, the
// entries of the chosen group, and the entry a merge would make, field by field; for the chosen
// field the user picks which of the group's values it keeps. Merge makes the group one entry
// (DuplicateMerge.h); Dismiss drops the group from the list for this run. The dialog follows the
// user's choice in the lists with a timer, as the main window serves its pages' requests.

#include <optional>

#include "list/Duplicates.h"
#include "services/CTranslation.h"
#include "ui/Dialog.h"

namespace corvana {

class CDuplicatesDlg : public ui::Dialog {
public:
    static constexpr int kTemplateId = 162;
    static const ui::DialogTemplate& Template();
    static constexpr int kSummaryId = 1401;
    static constexpr int kGroupsId = 1402;
    static constexpr int kMembersLabelId = 1403;
    static constexpr int kMembersId = 1404;
    static constexpr int kFieldsId = 1405;
    static constexpr int kValueLabelId = 1406;
    static constexpr int kValueId = 1407;
    static constexpr int kMergeId = 1408;
    static constexpr int kDismissId = 1409;

    // REQUIRES: translation and session outlive the dialog.
    // book: the book's groups as read just before (ReadBookGroups); after a merge the dialog
    // reads them again itself.
    CDuplicatesDlg(std::u16string databasePath, const CTranslation& translation,
                   DuplicateSession& session, BookGroups book);

    bool merged() const { return m_merged; }

protected:
    bool OnInitDialog() override;

private:
    // Shows the group and the field the user selected in the lists (on each change of their
    // selection).
    void FollowSelection();
    void SetTexts();
    void SetColumns();
    void Reload();
    void FillGroups();
    void ShowGroup(int index);
    void ShowField(int field);
    // The field rows with the texts a merge would store, the row of selectedField chosen.
    void FillFields(int selectedField);
    void OnPickValue(int index);
    void OnMerge();
    void OnDismiss();
    std::vector<AddressTexts> GroupTexts() const;
    FieldLabels Labels() const;

    std::u16string m_databasePath;
    const CTranslation& m_translation;
    DuplicateSession& m_session;
    BookGroups m_book;
    int m_shownGroup = -1;
    int m_shownField = -1;
    AddressTexts m_winners;
    bool m_merged = false;
};

}  // namespace corvana
