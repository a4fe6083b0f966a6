/*
 * Tests the print device and the page drawing behind printing. WxPrintDevice collects each page's
 * text outputs, with position and font, between StartDoc, StartPage and EndPage. DrawPrintedPage
 * draws such a page on any device context, scaled from 600 dpi units to that context's resolution.
 * The scaling is checked by writing an SVG file and reading back its text positions, and paper
 * codes are checked in both directions.
 */
#include <wx/dc.h>
#include <wx/dcsvg.h>
#include <wx/filename.h>

#include <fstream>
#include <iterator>
#include <string>

#include "WxTestSupport.h"
#include "ui/wx/WxPrintDevice.h"
#include "ui/wx/WxPrinting.h"

namespace corvana::ui::testing {
namespace {

std::string ReadText(const wxString& path) {
    // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
    std::ifstream file(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The number that follows the first `key` at or after `from`.
double NumberAfter(const std::string& text, const std::string& key, size_t from) {
    const size_t at = text.find(key, from);
    // stod parses from just after the key and stops at the closing quote, so x="100" gives 100; a
    // missing key gives -1.
    return at == std::string::npos ? -1.0 : std::stod(text.substr(at + key.size()));
}

PrintFont CourierNew() {
    PrintFont font;
    font.face = u"Courier New";
    font.height = 90;
    font.weight = 100;
    return font;
}

TEST(WxPrintDeviceTest, CollectsThePagesOfADocument) {
    WxPrintDevice device(wxPAPER_A4);
    device.SelectFont(CourierNew());
    // These calls return a positive value on success and a negative one when called out of order.
    EXPECT_GT(device.StartDoc(u"Printing Screen"), 0);
    EXPECT_GT(device.StartPage(), 0);
    EXPECT_LT(device.StartPage(), 0);  // a page is open already
    device.TextOut(200, 200, u"Anna Berger");
    device.TextOut(200, 300, u"Z\u00fcrich");
    EXPECT_GT(device.EndPage(), 0);
    EXPECT_GT(device.StartPage(), 0);
    EXPECT_GT(device.EndPage(), 0);
    EXPECT_LT(device.EndPage(), 0);  // no page is open

    ASSERT_EQ(device.pages().size(), 2u);
    ASSERT_EQ(device.pages()[0].size(), 2u);
    EXPECT_EQ(device.pages()[0][1].text, u"Z\u00fcrich");
    EXPECT_EQ(device.pages()[0][1].y, 300);
    EXPECT_EQ(device.pages()[0][1].font.face, u"Courier New");
    // A page ended without any output is still kept, as an empty list.
    EXPECT_TRUE(device.pages()[1].empty());
}

TEST(WxPrintDeviceTest, PageLooksAsOnASixHundredDpiPrinterAtAnyResolution) {
    const wxString path = wxFileName::CreateTempFileName("corvana-page") + ".svg";
    {
        // An A4 page at 300 dpi: every position is half its 600 dpi value.
        wxSVGFileDC page(path, 2480, 3508, 300);
        DrawPrintedPage(page, {{CourierNew(), 200, 200, u"Anna Berger"},
                               {CourierNew(), 1000, 300, u"Z\u00fcrich"}});
        EXPECT_EQ(page.GetPPI(), wxSize(300, 300));
        EXPECT_NEAR(page.GetCharHeight(), 45, 3);  // a cell of 90 device units
    }
    // The SVG context was destroyed at the end of the block above, so its file is complete by the
    // time it is read here.
    const std::string drawn = ReadText(path);
    wxRemoveFile(path);
    EXPECT_NE(drawn.find("Anna Berger"), std::string::npos);
    // The SVG holds Zürich encoded in UTF-8.
    EXPECT_NE(drawn.find("Z\xC3\xBCrich"), std::string::npos);
    const size_t first = drawn.find("<text");
    ASSERT_NE(first, std::string::npos);
    const size_t second = drawn.find("<text", first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_DOUBLE_EQ(NumberAfter(drawn, "x=\"", first), 100.0);
    EXPECT_DOUBLE_EQ(NumberAfter(drawn, "x=\"", second), 500.0);
    // x values 200 and 1000 become 100 and 500, and the 100-unit gap between the two lines becomes
    // 50.
    EXPECT_DOUBLE_EQ(NumberAfter(drawn, "y=\"", second) - NumberAfter(drawn, "y=\"", first), 50.0);
}

TEST(WxPrintDeviceTest, PaperCodesAreThoseOfThePrintingSystem) {
    EXPECT_EQ(WxPrinting::PaperCode(wxPAPER_A4), kPaperA4);
    EXPECT_EQ(WxPrinting::PaperCode(wxPAPER_LETTER), kPaperLetter);
    EXPECT_EQ(WxPrinting::PaperCode(wxPAPER_LEGAL), kPaperLegal);
    EXPECT_EQ(WxPrinting::PaperOf(kPaperA4), wxPAPER_A4);
    EXPECT_EQ(WxPrinting::PaperOf(kPaperLetter), wxPAPER_LETTER);
    EXPECT_EQ(WxPrinting::PaperOf(kPaperLegal), wxPAPER_LEGAL);
}

}  // namespace
}  // namespace corvana::ui::testing
