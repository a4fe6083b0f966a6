#pragma once
// A temporary home with the delivered settings template and translation file, English texts and
// the headless host installed: what a page of services/ or app/ needs to run without the store.

#include <string>
#include <vector>

#include "services/PowerClass.h"
#include "support/FrameworkLayouts.h"
#include "support/TestHome.h"
#include "ui/Dialog.h"
#include "ui/headless/HeadlessHost.h"

namespace corvana::testing {

// The window that owns a page; counts the help requests it is passed.
class Owner : public ui::Dialog {
public:
    Owner() : ui::Dialog(ui::testing::WindowLayout()) {}
    int helpRequests = 0;

protected:
    void OnHelp() override { ++helpRequests; }
};

class ServicesPageHome : public TestHome {
protected:
    ui::HeadlessHost host;
    ui::ScopedHost installedHost{host};

    void SetUp() override {
        Deliver("config.ini");
        Deliver("corvana_peoplefiletrl.ini");
        SetSetting(u"Language", u"[1033]");  // English texts, whatever the machine's language
    }

    // The per-user settings file, as the pages locate it.
    static PowerClass Settings() {
        PowerClass settings;
        settings.LocateConfigFile();
        return settings;
    }
    std::u16string Setting(std::u16string_view key) const { return Settings().ReadSetting(key); }
    void SetSetting(std::u16string_view key, std::u16string_view value) const {
        Settings().WriteSetting(key, value);
    }

    // The transcript lines written since the last call.
    std::vector<std::string> TakeTranscript() {
        std::vector<std::string> lines(host.transcript().begin() + m_seen, host.transcript().end());
        m_seen = host.transcript().size();
        return lines;
    }

private:
    size_t m_seen = 0;
};

}  // namespace corvana::testing
