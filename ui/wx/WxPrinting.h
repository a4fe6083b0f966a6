#pragma once
// The print dialog's answer and the print device. The desktop's print dialog cannot be asked
// on its own: it prints as soon as the user confirms it. So it opens when the device hands
// over the document (see WxPrintDevice), and the dialog step before only reports the paper
// the program's pages are laid out for.

#include <wx/cmndata.h>

#include <memory>
#include <optional>

#include "ui/Host.h"

namespace corvana::ui {

class WxPrinting {
public:
    std::optional<PrintChoice> PrintDialog();
    std::unique_ptr<PrintDevice> CreatePrintDevice(const PrintChoice& choice);

    // The paper code the program uses for a toolkit paper, and back.
    static int PaperCode(wxPaperSize paper);
    static wxPaperSize PaperOf(int code);
};

}  // namespace corvana::ui
