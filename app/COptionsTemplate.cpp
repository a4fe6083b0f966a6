// The layout of the options page.

#include "app/COptions.h"

namespace corvana {

// Builds the options page layout once, on the first call, and hands back that same static object
// on every later call.
const ui::DialogTemplate& COptions::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    // The style for check boxes whose long English texts need more than one line. The reminder
    // box, for example, is 25 units high so that its text can wrap.
    constexpr uint32_t kWrap = ui::kMultiLine | ui::kTextAtTop;
    // The style for the single-line text fields: a border, and text that scrolls sideways once it
    // is wider than the field.
    constexpr uint32_t kField = ui::kAutoHorizontalScroll | ui::kBorder;
    // The page is 399 by 193 units. Each control is a numeric id, a kind, an English text and a
    // rectangle, with optional style flags. The password-set label starts empty and sits between
    // the protection box and the two password fields. Only the three password fields (enter,
    // repeat, sync) mask what is typed. The days field centres its text and gets no sideways
    // scrolling.
    static const ui::DialogTemplate layout = ui::PageTemplate(
        kTemplateId, 399, 193,
        {ControlAt(kLocationGroupId, K::GroupBox, u"Data Base Location", {7, 7, 385, 70}),
         ControlAt(kPathLabelId, K::Label, u"Path to the data base file.", {21, 21, 315, 10}),
         ControlAt(kPathId, K::Edit, u"", {21, 38, 274, 13}, kField),
         ControlAt(kBrowseId, K::Button, u"&Browse", {303, 37, 80, 15}),
         ControlAt(kProgramFolderId, K::CheckBox, u"Use &program folder as data base path",
                   {21, 57, 274, 11}),
         ControlAt(kSecurityGroupId, K::GroupBox, u"Security", {7, 85, 188, 101}),
         ControlAt(kReminderId, K::CheckBox,
                   u"Remind to create a backup of address data after ... days:", {21, 98, 142, 25},
                   kWrap),
         ControlAt(kDaysId, K::Edit, u"", {162, 100, 24, 12}, ui::kCentred | ui::kBorder),
         ControlAt(kProtectionId, K::CheckBox,
                   u"Protect access to this program with a personal password", {21, 122, 167, 20},
                   kWrap),
         ControlAt(kEnterPasswordLabelId, K::Label, u"Enter Password:", {31, 156, 74, 9}),
         ControlAt(kEnterPasswordId, K::Edit, u"", {118, 154, 70, 12}, ui::kPassword | kField),
         ControlAt(kRepeatPasswordLabelId, K::Label, u"Repeat Password:", {31, 169, 74, 9}),
         ControlAt(kRepeatPasswordId, K::Edit, u"", {118, 168, 70, 12}, ui::kPassword | kField),
         ControlAt(kPasswordSetLabelId, K::Label, u"", {31, 143, 157, 9}),
         ControlAt(kStartupGroupId, K::GroupBox, u"Behaviour at program startup",
                   {204, 85, 188, 101}),
         ControlAt(kReloadSortingId, K::CheckBox, u"Re-load last sorting order",
                   {209, 104, 167, 11}, kWrap),
         ControlAt(kReloadSearchId, K::CheckBox, u"Re-load last search settings",
                   {209, 130, 167, 10}, kWrap),
         ControlAt(kAutostartId, K::CheckBox, u"Start program with Windows automatically",
                   {209, 156, 167, 17}, kWrap),
         ControlAt(kSyncGroupId, K::GroupBox, u"Address book server (CardDAV)", {7, 190, 385, 44}),
         ControlAt(kSyncServerLabelId, K::Label, u"Server:", {13, 204, 40, 9}),
         ControlAt(kSyncServerId, K::Edit, u"", {55, 202, 132, 12}, kField),
         ControlAt(kSyncUserLabelId, K::Label, u"User:", {192, 204, 34, 9}),
         ControlAt(kSyncUserId, K::Edit, u"", {227, 202, 66, 12}, kField),
         ControlAt(kSyncPasswordLabelId, K::Label, u"Password:", {297, 204, 40, 9}),
         ControlAt(kSyncPasswordId, K::Edit, u"", {337, 202, 50, 12}, ui::kPassword | kField),
         ControlAt(kSyncBookLabelId, K::Label, u"Book:", {13, 219, 40, 9}),
         ControlAt(kSyncBookId, K::ComboBox, u"", {55, 217, 132, 60}),
         ControlAt(kSyncFindId, K::Button, u"&Find books", {192, 216, 66, 14}),
         ControlAt(kSyncAtStartId, K::CheckBox, u"At start", {263, 218, 62, 10}),
         ControlAt(kSyncAtCloseId, K::CheckBox, u"At close", {327, 218, 62, 10})});
    // Callers share this one object for the whole run of the program, so it must not be changed
    // through the reference.
    return layout;
}

}  // namespace corvana
