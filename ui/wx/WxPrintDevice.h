#pragma once
// The print device. The desktop's print system asks for the printer and then draws pages on
// request, while the program draws its pages one call at a time; so the device collects the
// pages and hands them to the print system when the document ends. The print system's own
// dialog opens then: the user chooses the printer (or a file) there, and cancelling it fails
// the document as a failing printer would.
//
// Positions are those of a 600 dpi printer, measured from the top left of the printable area,
// so a page looks as it would on such a printer whatever the real resolution.

#include <wx/cmndata.h>

#include <string>
#include <vector>

#include "ui/Host.h"

class wxDC;

namespace corvana::ui {

struct PrintedText {
    PrintFont font;
    int x = 0;
    int y = 0;
    std::u16string text;
};

using PrintedPage = std::vector<PrintedText>;

// Draws a page on a device context of any resolution.
void DrawPrintedPage(wxDC& dc, const PrintedPage& page);

class WxPrintDevice : public PrintDevice {
public:
    explicit WxPrintDevice(wxPaperSize paper) : m_paper(paper) {}

    void SelectFont(const PrintFont& font) override { m_font = font; }
    int StartDoc(std::u16string_view name) override;
    int StartPage() override;
    void TextOut(int x, int y, std::u16string_view text) override;
    int EndPage() override;
    int EndDoc() override;

    const std::vector<PrintedPage>& pages() const { return m_pages; }

private:
    bool Print();

    wxPaperSize m_paper;
    PrintFont m_font;
    wxString m_title;
    std::vector<PrintedPage> m_pages;
    bool m_inDocument = false;
    bool m_inPage = false;
};

}  // namespace corvana::ui
