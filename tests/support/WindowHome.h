#pragma once
// A page home whose settings point at its data folder, with the backup reminder out of the way:
// what a test of the whole main window needs before it starts one.

#include <memory>

#include "app/CCorvanaPeoplefileDlg.h"
#include "support/PageHome.h"

namespace corvana::testing {

class WindowHome : public PageHome {
protected:
    void SetUp() override {
        PageHome::SetUp();
        SetSetting(u"Path", dataFolder());
        SetSetting(u"BackupCheck", u"99999");
    }
    static std::unique_ptr<CCorvanaPeoplefileDlg> Start() {
        auto window = std::make_unique<CCorvanaPeoplefileDlg>();
        window->Create(nullptr);
        return window;
    }
};

}  // namespace corvana::testing
