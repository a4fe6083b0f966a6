// Printing and the clipboard of the PowerClass.

#include <algorithm>

#include "platform/Text.h"
#include "services/PowerClass.h"
#include "ui/Host.h"

namespace corvana {
namespace {

// Page geometry in device units of a 600 dpi printer.
constexpr int kLeftEdge = 200;
constexpr int kTopEdge = 200;
constexpr int kLinePitch = 100;
constexpr int kLastLineY = 5800;  // a list line below this starts a new page
constexpr size_t kLongestPiece = 84;

ui::PrintFont PrintingFont() {
    ui::PrintFont font;
    font.face = u"Courier New";
    font.height = 90;
    font.width = 0;
    font.weight = 100;
    font.fixedPitch = true;
    return font;
}

// The pieces a list line is drawn as, one per printed line: the line is split at its line
// breaks (a note can hold several lines), and each part into pieces of at most 84 characters.
// An empty line is one empty piece that draws nothing.
std::vector<std::u16string> Pieces(const std::u16string& line) {
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (true) {
        size_t end = line.find_first_of(u"\r\n", start);
        parts.push_back(line.substr(start, end == std::u16string::npos ? end : end - start));
        if (end == std::u16string::npos)
            break;
        start =
            end + ((line[end] == u'\r' && end + 1 < line.size() && line[end + 1] == u'\n') ? 2 : 1);
    }
    std::vector<std::u16string> pieces;
    for (const auto& part : parts) {
        if (part.empty())
            pieces.emplace_back();
        for (size_t at = 0; at < part.size(); at += kLongestPiece) {
            pieces.push_back(part.substr(at, kLongestPiece));
        }
    }
    return pieces;
}

}  // namespace

bool PowerClass::PrintLines(const PrintStep& step) {
    m_printStopped = false;
    ui::Host& host = ui::CurrentHost();
    const auto choice = host.PrintDialog();
    if (!choice)
        return false;
    if (choice->paper != ui::kPaperLetter && choice->paper != ui::kPaperA4) {
        host.MessageBox({u"The paper format you selected is not supported!",
                         u"Tessalynx Printing Error", ui::Buttons::Ok, ui::Icon::None, false});
        return false;
    }
    // A Letter choice prints on A4 settings as well.
    auto device = host.CreatePrintDevice(ui::PrintChoice{ui::kPaperA4});
    if (!device)
        return true;
    device->SelectFont(PrintingFont());
    if (device->StartDoc(u"Printing Screen") <= 0)
        return false;
    int status = device->StartPage();
    if (status > 0) {
        int y = 0;
        size_t lineIndex = 0;
        for (const auto& line : m_lineList) {
            if (step && !step(lineIndex++, m_lineList.size())) {
                // The document is dropped unfinished: the print system gets nothing.
                m_printStopped = true;
                return false;
            }
            if (y > kLastLineY) {
                y = 0;
                if (status > 0) {
                    status = device->EndPage();
                    if (status > 0)
                        status = device->StartPage();
                }
            }
            for (const auto& piece : Pieces(line)) {
                if (!piece.empty())
                    device->TextOut(kLeftEdge, y + kTopEdge, piece);
                y += kLinePitch;
            }
        }
        if (status > 0) {
            status = device->EndPage();
            if (status > 0)
                status = device->EndDoc();
        }
    }
    return status > 0;
}

bool PowerClass::CopyToClipboard(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t c : text) {
        const int byte = Cp1252ByteOf(c);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return ui::CurrentHost().SetClipboardText(bytes);
}

}  // namespace corvana
