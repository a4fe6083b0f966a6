// The layout of the main window: the tab control that holds the six pages.

#include "app/CCorvanaPeoplefileDlg.h"

namespace corvana {

const ui::DialogTemplate& CCorvanaPeoplefileDlg::Template() {
    constexpr bool kMinMaxBoxes = true;
    static const ui::DialogTemplate layout = ui::WindowTemplate(
        kTemplateId, u"Tessalynx Corvana Peoplefile 7", 422, 270, 128,
        {ui::ControlAt(kTabsId, ui::ControlKind::TabControl, u"", {7, 7, 406, 256})}, kMinMaxBoxes);
    return layout;
}

}  // namespace corvana
