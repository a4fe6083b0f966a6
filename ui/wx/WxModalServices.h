#pragma once
// The modal questions of the host that the toolkit's common dialogs answer: message boxes, file
// open and save, folder and colour choice, and the clipboard. Each dialog is owned by the
// active top-level window.

#include <wx/colourdata.h>

#include <optional>
#include <string>
#include <string_view>

#include "ui/Host.h"

class wxWindow;

namespace corvana::ui {

class WxModalServices {
public:
    WxModalServices();

    Answer MessageBox(const MessageRequest& request);
    std::optional<std::u16string> OpenFile(const FileRequest& request);
    std::optional<std::u16string> SaveFile(const FileRequest& request);
    std::optional<SaveChoice> SaveFileOfType(const FileRequest& request);
    std::optional<std::u16string> ChooseFolder(std::u16string_view title);
    std::optional<ColourRef> ChooseColour(ColourRef current);
    bool SetClipboardText(std::string_view bytes);

private:
    std::optional<SaveChoice> AskForFile(const FileRequest& request, long style);

    wxColourData m_colours;  // the custom colours stay for the life of the process
};

// The window a modal dialog belongs to: the top-level window around the focus, else the
// application's top window; null when none is shown.
wxWindow* ActiveTopLevel();

}  // namespace corvana::ui
