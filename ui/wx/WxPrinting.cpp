/*
 * Converts between toolkit paper sizes and the program's paper codes, and turns a print choice
 * into a WxPrintDevice for that paper.
 */
#include "ui/wx/WxPrinting.h"

#include "ui/wx/WxPrintDevice.h"

namespace corvana::ui {

int WxPrinting::PaperCode(wxPaperSize paper) {
    switch (paper) {
        case wxPAPER_A4:
            return kPaperA4;
        case wxPAPER_LETTER:
            return kPaperLetter;
        case wxPAPER_LEGAL:
            return kPaperLegal;
        default:
            // Any other paper passes through as its enum value, and PaperOf casts it back, so a
            // round trip keeps it.
            return static_cast<int>(paper);
    }
}

wxPaperSize WxPrinting::PaperOf(int code) {
    switch (code) {
        case kPaperA4:
            return wxPAPER_A4;
        case kPaperLetter:
            return wxPAPER_LETTER;
        case kPaperLegal:
            return wxPAPER_LEGAL;
        default:
            return static_cast<wxPaperSize>(code);
    }
}

std::optional<PrintChoice> WxPrinting::PrintDialog() {
    // The program prints on A4 portrait whatever paper the printer has.
    return PrintChoice{kPaperA4};
}

std::unique_ptr<PrintDevice> WxPrinting::CreatePrintDevice(const PrintChoice& choice) {
    // The device gets the toolkit paper that matches the chosen code.
    return std::make_unique<WxPrintDevice>(PaperOf(choice.paper));
}

}  // namespace corvana::ui
