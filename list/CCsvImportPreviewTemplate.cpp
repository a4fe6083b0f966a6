// The layout of the CSV import preview.

#include "list/CCsvImportPreview.h"

namespace corvana {

// The layout is built once, on the first call, and the same object is handed to every preview
// dialog. The label and button texts here are placeholders that FillTexts replaces from the
// translation. The Import button is the default one, so Enter imports.
const ui::DialogTemplate& CCsvImportPreview::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    static const ui::DialogTemplate layout =
        ui::WindowTemplate(kTemplateId, u"Import CSV File", 420, 250, 128,
                           {ControlAt(kSeparatorId, K::Label, u"Separator:", {7, 7, 150, 8}),
                            ControlAt(kEncodingId, K::Label, u"Encoding:", {160, 7, 253, 8}),
                            ControlAt(kLayoutId, K::Label, u"Columns:", {7, 19, 406, 8}),
                            ControlAt(kColumnsId, K::ListView, u"", {7, 30, 406, 78}, ui::kBorder),
                            ControlAt(kEntriesId, K::Label, u"Entries:", {7, 114, 406, 8}),
                            ControlAt(kRowsId, K::ListView, u"", {7, 125, 406, 98}, ui::kBorder),
                            ControlAt(ui::kIdOk, K::DefaultButton, u"&Import", {306, 229, 50, 14}),
                            ControlAt(ui::kIdCancel, K::Button, u"Cancel", {363, 229, 50, 14})});
    return layout;
}

}  // namespace corvana
