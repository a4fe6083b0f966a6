#pragma once
// A text broken into lines no wider than a width, at word boundaries; line breaks it has stay.
// Used for message texts and for check box labels that take two lines.

#include <wx/string.h>
#include <wx/textwrapper.h>
#include <wx/window.h>

namespace corvana::ui {

inline wxString WrappedText(wxWindow* window, const wxString& text, int width) {
    class LineBreaker : public wxTextWrapper {
    public:
        wxString Wrapped(wxWindow* target, const wxString& whole, int widest) {
            Wrap(target, whole, widest);
            return m_text;
        }

    private:
        void OnOutputLine(const wxString& line) override { m_text += line; }
        void OnNewLine() override { m_text += '\n'; }

        wxString m_text;
    };
    return LineBreaker().Wrapped(window, text, width);
}

}  // namespace corvana::ui
