#pragma once
// The progress window of long work: a toolkit progress dialog over the program's window, shown
// only once the work has lasted half a second (short work never flashes a window), with a Cancel
// button for work that can be stopped.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include <wx/string.h>

class wxProgressDialog;

namespace corvana::ui {

class WxProgress {
public:
    WxProgress();
    ~WxProgress();
    void Begin(std::u16string_view title, bool cancellable);
    [[nodiscard]] bool Update(uint64_t done, uint64_t total);
    void End();

private:
    std::unique_ptr<wxProgressDialog> m_dialog;
    wxString m_title;
    bool m_cancellable = false;
    bool m_active = false;
    std::chrono::steady_clock::time_point m_started;
};

}  // namespace corvana::ui
