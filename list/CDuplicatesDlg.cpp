/*
 * Lets the user merge or set aside groups of address entries that the duplicate search put
 * together. The groups come in as a BookGroups value. The dialog lists them, shows the entries of
 * the chosen group, and shows the merged entry field by field, built by MergedTexts from
 * m_winners, the value each field keeps. m_shownGroup and m_shownField record what the lower lists
 * show; -1 means nothing is shown. Merge writes through MergeEntries and reads the whole book
 * again. Dismiss records the group's fingerprint in the session and drops it from the list.
 */
#include "list/CDuplicatesDlg.h"

#include <algorithm>

#include "services/Messages.h"
#include "services/PowerClass.h"
#include "ui/Progress.h"

namespace corvana {
namespace {

constexpr int32_t kOpenFailedText = 40;
constexpr int32_t kFirstHeadingText = 50;
constexpr int32_t kCaptionText = 1132;
constexpr int32_t kGroupsFoundText = 1133;
constexpr int32_t kNoGroupsText = 1134;
constexpr int32_t kNamesHeading = 1135;
constexpr int32_t kFoundByHeading = 1136;
constexpr int32_t kCountHeading = 1137;
constexpr int32_t kSameNameText = 1138;
constexpr int32_t kSameEMailText = 1139;
constexpr int32_t kSamePhoneText = 1140;
constexpr int32_t kFieldHeading = 1141;
constexpr int32_t kMergedHeading = 1142;
constexpr int32_t kValueLabelText = 1143;
constexpr int32_t kMergeText = 1144;
constexpr int32_t kDismissText = 1145;
constexpr int32_t kCloseText = 1146;
constexpr int32_t kChangedText = 1147;
constexpr int32_t kNotMergedText = 1148;
constexpr int32_t kMembersLabelText = 1154;
constexpr int32_t kLookingText = 1157;
constexpr int32_t kOneGroupFoundText = 1155;

// The shown name of an entry: first and last name, or the company, or the e-mail address.
std::u16string ShownName(const ui::TextRows& rows, int row) {
    // For example, "Ann" and "Lee" give "Ann Lee", and "Ann" alone gives "Ann". With both names
    // empty the company is used, and failing that the e-mail address.
    std::u16string name = rows.Text(row, column::FirstName);
    const std::u16string last = rows.Text(row, column::LastName);
    if (!name.empty() && !last.empty())
        name += u" ";
    name += last;
    if (name.empty())
        name = rows.Text(row, column::Company);
    if (name.empty())
        name = rows.Text(row, column::EMail);
    return name;
}

}  // namespace

CDuplicatesDlg::CDuplicatesDlg(std::u16string databasePath, const CTranslation& translation,
                               DuplicateSession& session, BookGroups book)
    : ui::Dialog(Template()),
      m_databasePath(std::move(databasePath)),
      m_translation(translation),
      m_session(session),
      m_book(std::move(book)) {
    // A change of selection in the groups or fields list is answered by FollowSelection. A pick in
    // the value box goes straight to OnPickValue with the picked index.
    On(kMergeId, ui::Event::Clicked, [this](auto&) { OnMerge(); });
    On(kDismissId, ui::Event::Clicked, [this](auto&) { OnDismiss(); });
    On(kValueId, ui::Event::SelectionChanged, [this](auto& n) { OnPickValue(n.index); });
    for (int list : {kGroupsId, kFieldsId})
        On(list, ui::Event::SelectionChanged, [this](auto&) { FollowSelection(); });
}

bool CDuplicatesDlg::OnInitDialog() {
    SetTexts();
    SetColumns();
    FillGroups();
    return true;
}

void CDuplicatesDlg::FollowSelection() {
    const int group = List(kGroupsId).selectionMark();
    // Comparing with what is shown matters here. ShowGroup recomputes the default winners, so
    // showing the same group again would throw away the values the user picked.
    if (group >= 0 && group != m_shownGroup)
        ShowGroup(group);
    const int field = List(kFieldsId).selectionMark();
    if (field >= 0 && field != m_shownField)
        ShowField(field);
}

void CDuplicatesDlg::SetTexts() {
    SetCaption(m_translation.GetText(kCaptionText));
    Item(kMembersLabelId).SetText(m_translation.GetText(kMembersLabelText));
    Item(kValueLabelId).SetText(m_translation.GetText(kValueLabelText));
    Item(kMergeId).SetText(m_translation.GetText(kMergeText));
    Item(kDismissId).SetText(m_translation.GetText(kDismissText));
    Item(ui::kIdCancel).SetText(m_translation.GetText(kCloseText));
}

void CDuplicatesDlg::SetColumns() {
    ui::ListView& groups = List(kGroupsId);
    groups.InsertColumn(0, m_translation.GetText(kNamesHeading));
    groups.InsertColumn(1, m_translation.GetText(kFoundByHeading));
    groups.InsertColumn(2, m_translation.GetText(kCountHeading));
    groups.SetColumnWidth(0, 520);
    groups.SetColumnWidth(1, 280);
    groups.SetColumnWidth(2, 70);
    ui::ListView& members = List(kMembersId);
    members.InsertColumn(0, u"ID");
    members.SetColumnWidth(0, 40);
    // The member list has the ID in column 0, so each field sits one column further right than its
    // field number.
    for (int field = 0; field < kTextFieldCount; ++field) {
        members.InsertColumn(field + 1, m_translation.GetText(kFirstHeadingText + 2 * field));
        members.SetColumnWidth(field + 1, 100);
    }
    ui::ListView& fields = List(kFieldsId);
    fields.InsertColumn(0, m_translation.GetText(kFieldHeading));
    fields.InsertColumn(1, m_translation.GetText(kMergedHeading));
    fields.SetColumnWidth(0, 120);
    fields.SetColumnWidth(1, 460);
    for (int id : {kGroupsId, kMembersId, kFieldsId})
        List(id).SetExtendedStyle(true, true);
}

void CDuplicatesDlg::Reload() {
    // Read stays Unreachable if reading never sets it, which then shows the open-failure message.
    BookRead read = BookRead::Unreachable;
    {
        // Not to be stopped: the dialog would be left without groups.
        ui::Progress progress(m_translation.GetText(kLookingText), false);
        // The progress object is closed at the end of this block, before any message or refill.
        read = ReadBookGroups(m_databasePath, m_session, m_book, progress);
    }
    if (read != BookRead::Read)
        ShowMessage(m_translation, kOpenFailedText);
    // The list is refilled even after a failed read, with whatever m_book then holds.
    FillGroups();
}

void CDuplicatesDlg::FillGroups() {
    const auto& groups = m_book.groups;
    Item(kSummaryId)
        .SetText(groups.empty()       ? m_translation.GetText(kNoGroupsText)
                 : groups.size() == 1 ? m_translation.GetText(kOneGroupFoundText)
                                      : TextWithNumber(m_translation, kGroupsFoundText,
                                                       static_cast<int64_t>(groups.size())));
    std::vector<std::vector<std::u16string>> rows;
    rows.reserve(groups.size());
    for (const auto& group : groups) {
        std::u16string names;
        for (int32_t row : group.rows) {
            const std::u16string name = ShownName(m_book.rows, row);
            // A name already found in the text, even as part of a longer name, is not added again.
            // "Ann" after "Ann Lee" is skipped, and an empty name is never added, because find of
            // an empty string returns 0.
            if (names.find(name) == std::u16string::npos)
                names += (names.empty() ? u"" : u" / ") + name;
        }
        std::u16string reasons;
        const std::pair<DuplicateReason, int32_t> kinds[] = {
            {kSameName, kSameNameText}, {kSameEMail, kSameEMailText}, {kSamePhone, kSamePhoneText}};
        for (const auto& [reason, text] : kinds) {
            // group.reasons is tested as bit flags. A group found by name and by e-mail shows both
            // texts joined by ", ".
            if (group.reasons & reason)
                reasons += (reasons.empty() ? u"" : u", ") + m_translation.GetText(text);
        }
        rows.push_back(
            {names, reasons, PowerClass::IntToText(static_cast<int32_t>(group.rows.size()))});
    }
    ui::ListView& list = List(kGroupsId);
    list.SetRows(rows);
    // Clearing m_shownGroup before ShowGroup(0) makes the first group count as newly shown.
    m_shownGroup = -1;
    Item(kMergeId).Enable(!groups.empty());
    Item(kDismissId).Enable(!groups.empty());
    // With no groups, the lower lists and the value box are emptied and disabled. Merge and
    // Dismiss then act on nothing, because m_shownGroup stays -1.
    if (groups.empty()) {
        List(kMembersId).SetRows(std::vector<std::vector<std::u16string>>{});
        List(kFieldsId).SetRows(std::vector<std::vector<std::u16string>>{});
        m_shownField = -1;
        ui::ComboBox& combo = Combo(kValueId);
        combo.ResetContent();
        combo.SetText(u"");
        combo.Enable(false);
        return;
    }
    list.SetSelected(0, true);
    list.SetSelectionMark(0);
    ShowGroup(0);
}

std::vector<AddressTexts> CDuplicatesDlg::GroupTexts() const {
    std::vector<AddressTexts> texts;
    // With no group shown the result is empty. OnPickValue and OnMerge check m_shownGroup before
    // relying on it.
    if (m_shownGroup < 0)
        return texts;
    for (int32_t row : m_book.groups[m_shownGroup].rows) {
        AddressTexts entry;
        for (int field = 0; field < kTextFieldCount; ++field)
            entry[field] = m_book.rows.Text(row, field);
        texts.push_back(std::move(entry));
    }
    return texts;
}

FieldLabels CDuplicatesDlg::Labels() const {
    FieldLabels labels;
    for (int field = 0; field < kTextFieldCount; ++field)
        labels[field] = m_translation.GetText(kFirstHeadingText + 2 * field);
    return labels;
}

void CDuplicatesDlg::ShowGroup(int index) {
    // Out-of-range indices are ignored, so stale selection marks cannot index past m_book.groups.
    if (index < 0 || index >= static_cast<int>(m_book.groups.size()))
        return;
    m_shownGroup = index;
    std::vector<std::vector<std::u16string>> rows;
    for (int32_t row : m_book.groups[index].rows) {
        std::vector<std::u16string> cells{m_book.rows.Text(row, column::ID)};
        for (int field = 0; field < kTextFieldCount; ++field)
            cells.push_back(m_book.rows.Text(row, field));
        rows.push_back(std::move(cells));
    }
    List(kMembersId).SetRows(rows);
    // Each newly shown group starts from the default choice of values. The first field is then
    // selected in the fields list and in the value box.
    m_winners = DefaultWinners(GroupTexts());
    FillFields(0);
    ShowField(0);
}

void CDuplicatesDlg::FillFields(int selectedField) {
    // The merged texts are computed anew from m_winners on every call. Only the user's picks are
    // kept between calls, never the merged texts.
    const AddressTexts merged = MergedTexts(GroupTexts(), m_winners, Labels());
    std::vector<std::vector<std::u16string>> rows;
    for (int field = 0; field < kTextFieldCount; ++field)
        rows.push_back({m_translation.GetText(kFirstHeadingText + 2 * field), merged[field]});
    ui::ListView& fields = List(kFieldsId);
    fields.SetRows(rows);
    fields.SetSelected(selectedField, true);
    fields.SetSelectionMark(selectedField);
}

void CDuplicatesDlg::ShowField(int field) {
    if (field < 0 || field >= kTextFieldCount)
        return;
    m_shownField = field;
    ui::ComboBox& combo = Combo(kValueId);
    combo.ResetContent();
    const std::vector<std::u16string> values = FieldValues(GroupTexts(), field);
    for (const auto& value : values)
        combo.AddString(value);
    combo.SetText(m_winners[field]);
    // With one value or none there is nothing to choose, so the box shows the value but stays
    // disabled.
    combo.Enable(values.size() > 1);
}

void CDuplicatesDlg::OnPickValue(int index) {
    if (m_shownGroup < 0 || m_shownField < 0)
        return;
    // The index is mapped through FieldValues computed the same way as in ShowField. It therefore
    // names the same value as long as the shown group has not changed.
    const std::vector<std::u16string> values = FieldValues(GroupTexts(), m_shownField);
    if (index < 0 || index >= static_cast<int>(values.size()))
        return;
    m_winners[m_shownField] = values[index];
    FillFields(m_shownField);
}

void CDuplicatesDlg::OnMerge() {
    if (m_shownGroup < 0)
        return;
    std::vector<AddressRecord> entries;
    for (int32_t row : m_book.groups[m_shownGroup].rows) {
        AddressRecord record;
        for (int field = 0; field < kTextFieldCount; ++field)
            record.texts[field] = m_book.rows.Text(row, field);
        // Each entry carries its database ID, so MergeEntries can tell which rows make up the
        // group.
        record.id = RowEntryId(m_book.rows, row);
        entries.push_back(std::move(record));
    }
    const AddressTexts merged = MergedTexts(GroupTexts(), m_winners, Labels());
    MergeResult result = MergeEntries(m_databasePath, entries, merged);
    switch (result.outcome) {
        case MergeOutcome::Merged:
            // Only a successful merge is recorded in the session and reported through merged().
            // The other outcomes leave both unchanged.
            m_session.merges.push_back(std::move(result.record));
            m_merged = true;
            break;
        case MergeOutcome::Changed:
            ShowMessage(m_translation, kChangedText, ui::Buttons::Ok, ui::Icon::Exclamation);
            break;
        case MergeOutcome::Unreachable:
            ShowMessage(m_translation, kOpenFailedText);
            break;
        case MergeOutcome::Failed:
            ShowMessage(m_translation, kNotMergedText, ui::Buttons::Ok, ui::Icon::Exclamation);
            break;
    }
    // The numbers of the other groups' entries may have moved: everything is read again.
    Reload();
}

void CDuplicatesDlg::OnDismiss() {
    if (m_shownGroup < 0)
        return;
    // The fingerprint goes into the session, and the group is erased only from this dialog's copy
    // of the book.
    m_session.dismissed.insert(GroupFingerprint(m_book.rows, m_book.groups[m_shownGroup]));
    const int next = m_shownGroup;
    m_book.groups.erase(m_book.groups.begin() + next);
    FillGroups();
    if (!m_book.groups.empty()) {
        // The selection stays at the same position, or moves to the new last group. With 3 groups
        // and the last one dismissed, 2 remain and index 1 is shown.
        const int index = std::min(next, static_cast<int>(m_book.groups.size()) - 1);
        ui::ListView& list = List(kGroupsId);
        // FillGroups has just selected row 0. That selection is cleared so only the chosen row
        // stays selected.
        list.SetSelected(0, false);
        list.SetSelected(index, true);
        list.SetSelectionMark(index);
        ShowGroup(index);
    }
}

}  // namespace corvana
