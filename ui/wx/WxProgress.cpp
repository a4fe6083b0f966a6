/*
 * Shows progress for long work: Begin arms it and notes the start time, Update makes the dialog at
 * the first call after kShowAfter and reports whether to go on, and End, or the destructor,
 * removes the dialog.
 */
#include "ui/wx/WxProgress.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/toplevel.h>

#include "ui/wx/WxText.h"

namespace corvana::ui {
namespace {

constexpr auto kShowAfter = std::chrono::milliseconds(500);
constexpr int kRange = 1000;

}  // namespace

WxProgress::WxProgress() = default;

WxProgress::~WxProgress() {
    End();
}

void WxProgress::Begin(std::u16string_view title, bool cancellable) {
    // Ends any earlier run first, so a dialog from earlier work does not stay open.
    End();
    m_title = ToWx(title);
    m_cancellable = cancellable;
    m_active = true;
    m_started = std::chrono::steady_clock::now();
}

bool WxProgress::Update(uint64_t done, uint64_t total) {
    // Before Begin or after End, updates are ignored and work goes on.
    if (!m_active)
        return true;
    // Scaled to 0..kRange: 250 of 1000 gives 250, done beyond total counts as total, and a total
    // of 0 gives 0.
    const int value =
        total == 0 ? 0 : static_cast<int>(std::min<uint64_t>(done, total) * kRange / total);
    if (!m_dialog) {
        if (std::chrono::steady_clock::now() - m_started < kShowAfter)
            return true;
        wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME;
        if (m_cancellable)
            style |= wxPD_CAN_ABORT;
        m_dialog = std::make_unique<wxProgressDialog>(m_title, m_title, kRange, parent, style);
    }
    // The dialog keeps the window drawn and reads its Cancel button while it updates.
    return m_dialog->Update(std::min(value, kRange - 1)) || !m_cancellable;
}

void WxProgress::End() {
    m_dialog.reset();
    m_active = false;
}

}  // namespace corvana::ui
