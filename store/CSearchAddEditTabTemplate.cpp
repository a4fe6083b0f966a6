// The layout of the search/add/edit page: nine fields on the left, five on the right, the
// notes below them and the entry number with its arrows at the bottom.

#include "store/CSearchAddEditTab.h"

namespace corvana {

const ui::DialogTemplate& CSearchAddEditTab::Template() {
    // Built once, on the first call, by the lambda; every later call returns a reference to that
    // same static layout.
    static const ui::DialogTemplate layout = [] {
        using K = ui::ControlKind;
        using ui::ControlAt;
        // Each single-line entry field gets a border and scrolls sideways when its text is wider
        // than the box.
        constexpr uint32_t kField = ui::kAutoHorizontalScroll | ui::kBorder;
        ui::DialogTemplate page = ui::PageTemplate(kTemplateId, 399, 193, {});
        auto& c = page.controls;
        // One label per single-line field, indexed like kFieldIds; More Info gets its own label
        // further down.
        const char16_t* labels[kTextFieldCount - 1] = {
            u"First Name:", u"Last Name:", u"Company:",          u"Address 1:", u"Address 2:",
            u"Town:",       u"ZIP:",       u"State / Province:", u"Country:",   u"Phone:",
            u"Fax:",        u"Mobile:",    u"E-Mail:",           u"Website:"};
        c.push_back(ControlAt(kHeadingId, K::Label, u"", {7, 7, 385, 11}));
        // Rows are 14 units apart, and each label sits 3 units below its edit box so the text
        // lines up. For k = 8 the edit box is at 134 and its label at 137.
        for (int k = 0; k < 9; ++k) {
            c.push_back(ControlAt(kFieldLabelIds[k], K::Label, labels[k], {7, 25 + 14 * k, 68, 8}));
            // The ZIP field is 40 wide instead of 90.
            c.push_back(ControlAt(kFieldIds[k], K::Edit, u"",
                                  {76, 22 + 14 * k, k == column::ZIP ? 40 : 90, 13}, kField));
        }
        // The right column holds fields 9 to 13, with labels at x 183 and edit boxes at x 252.
        for (int k = 0; k < 5; ++k) {
            c.push_back(ControlAt(kFieldLabelIds[9 + k], K::Label, labels[9 + k],
                                  {183, 25 + 14 * k, 68, 8}));
            c.push_back(
                ControlAt(kFieldIds[9 + k], K::Edit, u"", {252, 22 + 14 * k, 90, 13}, kField));
        }
        // At y 95 the label sits just under the right column's last box, which ends at 22 + 56 +
        // 13 = 91.
        c.push_back(ControlAt(kFieldLabelIds[column::MoreInfo], K::Label, u"More Info:",
                              {183, 95, 160, 8}));
        c.push_back(
            ControlAt(kFieldIds[column::MoreInfo], K::Edit, u"", {182, 106, 210, 40},
                      ui::kMultiLine | ui::kVerticalScroll | ui::kWantReturn | ui::kBorder));
        c.push_back(ControlAt(kShowingLabelId, K::Label, u"Currently showing entry:",
                              {115, 172, 117, 10}, ui::kRightAligned));
        c.push_back(ControlAt(kEntryNumberId, K::Edit, u"", {239, 170, 39, 12}, ui::kBorder));
        ui::ControlTemplate spin = ControlAt(kSpinId, K::UpDown, u"", {278, 170, 11, 12});
        // The buddy pairs the arrows with the entry number box; at x 278 they touch its right edge
        // (239 + 39).
        spin.buddy = kEntryNumberId;
        c.push_back(spin);
        c.push_back(ControlAt(kAddNewId, K::Button, u"&Add New", {302, 166, 90, 20}));
        c.push_back(ControlAt(kSearchId, K::Button, u"&Search for Addresses", {7, 166, 108, 20}));
        return page;
    }();
    return layout;
}

}  // namespace corvana
