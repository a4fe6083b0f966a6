#include "ui/wx/WxModalServices.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
// After the toolkit's message box, whose base class it needs.
#include <wx/generic/msgdlgg.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "platform/LocaleLanguage.h"
#include "platform/Text.h"
#include "ui/wx/WxText.h"
#include "ui/wx/WxWrappedText.h"

namespace corvana::ui {
namespace {

long MessageStyle(const MessageRequest& request) {
    long style = 0;
    switch (request.buttons) {
        case Buttons::Ok:
            style |= wxOK;
            break;
        case Buttons::OkCancel:
            style |= wxOK | wxCANCEL;
            break;
        case Buttons::YesNo:
            style |= wxYES_NO | (request.defaultNo ? wxNO_DEFAULT : wxYES_DEFAULT);
            break;
    }
    switch (request.icon) {
        case Icon::None:
            // The box keeps the room of an icon in any case; the program's texts are all
            // notices, so they show the notice icon there.
            style |= wxICON_INFORMATION;
            break;
        case Icon::Question:
            style |= wxICON_QUESTION;
            break;
        case Icon::Exclamation:
            style |= wxICON_EXCLAMATION;
            break;
    }
    return style;
}

Answer AnswerOf(int result, Buttons buttons) {
    switch (result) {
        case wxID_YES:
            return Answer::Yes;
        case wxID_NO:
            return Answer::No;
        case wxID_OK:
            return Answer::Ok;
        case wxID_CANCEL:
            // A Yes/No box closed without an answer counts as No.
            return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
        default:
            return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

// "description|pattern" pairs; a filter may close its list with an extra "|", which the toolkit
// would read as an empty pair, so it is dropped.
wxString Wildcard(std::u16string_view filter) {
    wxString wildcard = ToWx(filter);
    while (wildcard.EndsWith("|"))
        wildcard.RemoveLast();
    return wildcard;
}

constexpr int kMinimumLineWidth = 360;

// A button label of the toolkit's catalogue, its mnemonic mark ("_") made the framework's ("&").
wxString ToolkitLabel(const char* label) {
    wxString text = wxString::FromUTF8(CatalogueText("gtk30", label));
    text.Replace("&", "&&");
    text.Replace("_", "&");
    return text;
}

}  // namespace

wxWindow* ActiveTopLevel() {
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* top = focus ? wxGetTopLevelParent(focus) : nullptr;
    if (!top && wxTheApp)
        top = wxTheApp->GetTopWindow();
    return top && top->IsShown() ? top : nullptr;
}

WxModalServices::WxModalServices() {
    m_colours.SetChooseFull(false);
}

Answer WxModalServices::MessageBox(const MessageRequest& request) {
    // The toolkit's own box leaves the room of an icon but shows none; this one draws its icon.
    // Its buttons say what the toolkit's own would, in the messages language.
    wxGenericMessageDialog box(ActiveTopLevel(), ToWx(request.text), ToWx(request.caption),
                               MessageStyle(request));
    // It keeps a paragraph on one line: long texts are broken into lines of a readable width.
    const int lineWidth = std::max(kMinimumLineWidth, wxGetDisplaySize().GetWidth() / 3);
    box.SetMessage(WrappedText(&box, ToWx(request.text), lineWidth));
    box.SetYesNoCancelLabels(ToolkitLabel("_Yes"), ToolkitLabel("_No"), ToolkitLabel("_Cancel"));
    box.SetOKCancelLabels(ToolkitLabel("_OK"), ToolkitLabel("_Cancel"));
    return AnswerOf(box.ShowModal(), request.buttons);
}

std::optional<SaveChoice> WxModalServices::AskForFile(const FileRequest& request, long style) {
    const wxString title =
        request.title.empty() ? wxString(wxFileSelectorPromptStr) : ToWx(request.title);
    wxFileDialog dialog(ActiveTopLevel(), title, ToWx(request.folder), ToWx(request.name),
                        Wildcard(request.filter), style);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return SaveChoice{FromWx(dialog.GetPath()), dialog.GetFilterIndex()};
}

std::optional<std::u16string> WxModalServices::OpenFile(const FileRequest& request) {
    const auto chosen = AskForFile(request, wxFD_OPEN);
    return chosen ? std::optional<std::u16string>(chosen->path) : std::nullopt;
}

std::optional<std::u16string> WxModalServices::SaveFile(const FileRequest& request) {
    const auto chosen = SaveFileOfType(request);
    return chosen ? std::optional<std::u16string>(chosen->path) : std::nullopt;
}

std::optional<SaveChoice> WxModalServices::SaveFileOfType(const FileRequest& request) {
    // The program asks itself before it replaces a file.
    return AskForFile(request, wxFD_SAVE);
}

std::optional<std::u16string> WxModalServices::ChooseFolder(std::u16string_view title) {
    wxDirDialog dialog(ActiveTopLevel(), ToWx(title), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return FromWx(dialog.GetPath());
}

std::optional<ColourRef> WxModalServices::ChooseColour(ColourRef current) {
    m_colours.SetColour(ToWxColour(current));
    wxColourDialog dialog(ActiveTopLevel(), &m_colours);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    m_colours = dialog.GetColourData();
    return FromWxColour(m_colours.GetColour());
}

bool WxModalServices::SetClipboardText(std::string_view bytes) {
    wxClipboardLocker locker;
    if (!locker)
        return false;
    const bool stored = wxTheClipboard->SetData(new wxTextDataObject(ToWx(WidenCp1252(bytes))));
    // Other programs can still paste the text after this one has ended.
    wxTheClipboard->Flush();
    return stored;
}

}  // namespace corvana::ui
