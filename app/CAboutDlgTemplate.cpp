// The layout of the about box.

#include "app/CAboutDlg.h"

#include "ProgramVersion.h"

namespace corvana {

// The layout is built on the first call and the same static object is returned to every later
// caller.
const ui::DialogTemplate& CAboutDlg::Template() {
    using K = ui::ControlKind;
    using ui::ControlAt;
    // The name label joins a fixed prefix with kProgramVersionLabel, so the shown version follows
    // that constant.
    static const ui::DialogTemplate layout = ui::WindowTemplate(
        kTemplateId, u"About Tessalynx Corvana Peoplefile", 235, 55, 128,
        {ControlAt(kIconId, K::Icon, u"", {11, 14, 21, 20}),
         ControlAt(
             kNameId, K::Label,
             std::u16string(u"Tessalynx Corvana Peoplefile Version ").append(kProgramVersionLabel),
             {42, 14, 186, 8}),
         ControlAt(kCopyrightId, K::Label, u"Copyright (C) Tessalynx", {42, 26, 186, 8}),
         ControlAt(ui::kIdOk, K::DefaultButton, u"OK", {178, 36, 50, 14})});
    return layout;
}

}  // namespace corvana
