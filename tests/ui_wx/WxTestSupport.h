#pragma once
// What the backend's tests share: a host installed for each test, dialogs whose handlers a test
// registers, real input through the toolkit's input simulator, and waiting for its effects.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <functional>

#include "support/FrameworkLayouts.h"
#include "ui/Dialog.h"
#include "ui/wx/WxControlPeer.h"
#include "ui/wx/WxHost.h"

namespace corvana::ui::testing {

// A dialog that lets a test register handlers and decide what Enter, Escape, a timer and the
// initialisation do; unset, they do what a plain dialog does.
class TestDialog : public Dialog {
public:
    using Dialog::Dialog;
    using Dialog::On;

    std::function<void()> whenInitialised;
    std::function<void()> whenEnter;
    std::function<void()> whenEscape;
    std::function<void(int)> whenTimer;

protected:
    bool OnInitDialog() override {
        if (whenInitialised)
            whenInitialised();
        return true;
    }
    void OnOK() override { whenEnter ? whenEnter() : Dialog::OnOK(); }
    void OnCancel() override { whenEscape ? whenEscape() : Dialog::OnCancel(); }
    void OnTimer(int id) override {
        if (whenTimer)
            whenTimer(id);
    }
};

// Counts the notifications of one event of one control.
inline std::function<void(const Notification&)> Counter(int& count) {
    return [&count](const Notification&) { ++count; };
}

class WxTest : public ::testing::Test {
protected:
    void TearDown() override { Settle(); }

    // Runs the event loop until condition holds; false when it did not within the time.
    static bool WaitFor(const std::function<bool()>& condition, int milliseconds = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            wxYield();
            wxMilliSleep(5);
        }
        return true;
    }

    // Lets queued events, idle work and pending window destruction run.
    static void Settle(int milliseconds = 100) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            wxYield();
            wxTheApp->ProcessIdle();
            wxMilliSleep(5);
        }
    }

    static wxWindow* WindowOf(const Control& control) {
        auto* peer = dynamic_cast<WxControlPeer*>(control.peer());
        return peer ? peer->window() : nullptr;
    }

    // Shows a top-level dialog and waits until it is on the screen.
    static void ShowOnScreen(Dialog& dialog) {
        dialog.Show(true);
        wxWindow* window = WxHost::WindowOf(dialog);
        ASSERT_TRUE(window);
        ASSERT_TRUE(WaitFor([&] { return window->IsShownOnScreen(); }));
        Settle(200);
    }

    static void MoveTo(wxWindow* window, const wxPoint& point) {
        wxUIActionSimulator input;
        input.MouseMove(window->ClientToScreen(point));
        Settle(50);
    }

    static void ClickAt(wxWindow* window, const wxPoint& point, int button = wxMOUSE_BTN_LEFT) {
        MoveTo(window, point);
        wxUIActionSimulator input;
        input.MouseClick(button);
        Settle(50);
    }

    static void ClickOn(const Control& control) {
        wxWindow* window = WindowOf(control);
        ASSERT_TRUE(window);
        const wxSize size = window->GetSize();
        ClickAt(window, wxPoint(size.GetWidth() / 2, size.GetHeight() / 2));
    }

    static void Type(const char* text) {
        wxUIActionSimulator input;
        input.Text(text);
        Settle(50);
    }

    static void PressKey(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator input;
        input.Char(key, modifiers);
        Settle(50);
    }

    WxHost host;
    ScopedHost installed{host};
};

}  // namespace corvana::ui::testing
