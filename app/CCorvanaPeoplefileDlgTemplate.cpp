// The layout of the main window: the tab control that holds the six pages.

#include "app/CCorvanaPeoplefileDlg.h"

namespace corvana {

const ui::DialogTemplate& CCorvanaPeoplefileDlg::Template() {
    static const ui::DialogTemplate layout{
        kTemplateId, u"Tessalynx Corvana Peoplefile 7",
        422,         270,
        false,       true,
        128,         {ui::ControlAt(kTabsId, ui::ControlKind::TabControl, u"", {7, 7, 406, 256})}};
    return layout;
}

}  // namespace corvana
