#include "ui/wx/WxPrintDevice.h"

#include <wx/dc.h>
#include <wx/fontenum.h>
#include <wx/print.h>

#include <cstdlib>

#include "ui/wx/WxModalServices.h"
#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

constexpr int kDeviceDpi = 600;
constexpr double kDefaultPoints = 10.0;
constexpr double kMeasuringPoints = 100.0;

// A face the system does not have falls back to its kind: a fixed-pitch face for a font asked
// as fixed pitch or named like one ("Courier New"), else the default face.
wxFont FontFor(const PrintFont& font) {
    wxFontInfo info(kDefaultPoints);
    const wxString face = ToWx(font.face);
    const wxString lowerFace = face.Lower();
    const bool namedFixed = lowerFace.Contains("courier") || lowerFace.Contains("mono");
    if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) {
        info.FaceName(face);
    } else {
        info.Family(font.fixedPitch || namedFixed ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_SWISS);
    }
    info.Weight(font.weight > 0 ? font.weight : wxFONTWEIGHT_NORMAL)
        .Italic(font.italic)
        .Underlined(font.underline)
        .Strikethrough(font.strikeOut);
    return wxFont(info);
}

// The font's height is its cell height in device units (what the page layout counts lines
// with); the toolkit's point size is measured on the device to meet it.
void SelectFont(wxDC& dc, const PrintFont& font) {
    wxFont shown = FontFor(font);
    const int wanted = std::abs(font.height) * dc.GetPPI().GetHeight() / kDeviceDpi;
    shown.SetFractionalPointSize(kMeasuringPoints);
    dc.SetFont(shown);
    const int measured = dc.GetCharHeight();
    shown.SetFractionalPointSize(wanted > 0 && measured > 0 ? kMeasuringPoints * wanted / measured
                                                            : kDefaultPoints);
    dc.SetFont(shown);
}

// Draws the collected pages when the print system asks for them.
class ReplayPrintout : public wxPrintout {
public:
    ReplayPrintout(const wxString& title, const std::vector<PrintedPage>& pages)
        : wxPrintout(title), m_pages(pages) {}

    bool HasPage(int page) override {
        return page >= 1 && page <= static_cast<int>(m_pages.size());
    }

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
        *minPage = *pageFrom = 1;
        *maxPage = *pageTo = static_cast<int>(m_pages.size());
    }

    bool OnPrintPage(int page) override {
        if (!GetDC() || !HasPage(page))
            return false;
        DrawPrintedPage(*GetDC(), m_pages[page - 1]);
        return true;
    }

private:
    const std::vector<PrintedPage>& m_pages;
};

}  // namespace

void DrawPrintedPage(wxDC& dc, const PrintedPage& page) {
    const wxSize ppi = dc.GetPPI();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    for (const PrintedText& run : page) {
        SelectFont(dc, run.font);
        dc.DrawText(ToWx(run.text), run.x * ppi.GetWidth() / kDeviceDpi,
                    run.y * ppi.GetHeight() / kDeviceDpi);
    }
}

int WxPrintDevice::StartDoc(std::u16string_view name) {
    if (m_inDocument)
        return -1;
    m_title = ToWx(name);
    m_pages.clear();
    m_inDocument = true;
    return 1;
}

int WxPrintDevice::StartPage() {
    if (!m_inDocument || m_inPage)
        return -1;
    m_pages.emplace_back();
    m_inPage = true;
    return 1;
}

void WxPrintDevice::TextOut(int x, int y, std::u16string_view text) {
    if (m_inPage)
        m_pages.back().push_back(PrintedText{m_font, x, y, std::u16string(text)});
}

int WxPrintDevice::EndPage() {
    if (!m_inPage)
        return -1;
    m_inPage = false;
    return 1;
}

int WxPrintDevice::EndDoc() {
    if (!m_inDocument || m_inPage)
        return -1;
    m_inDocument = false;
    return Print() ? 1 : -1;
}

bool WxPrintDevice::Print() {
    // A print job of its own each time: the print system runs a job once.
    wxPrintData printData;
    printData.SetPaperId(m_paper);
    printData.SetOrientation(wxPORTRAIT);
    wxPrintDialogData dialogData(printData);
    dialogData.EnablePageNumbers(false);
    dialogData.EnableSelection(false);
    wxPrinter printer(&dialogData);
    ReplayPrintout printout(m_title, m_pages);
    return printer.Print(ActiveTopLevel(), &printout, true);
}

}  // namespace corvana::ui
