// startup_wx_driver PROGRAM_FOLDER DATA_FOLDER
// The wx program's start-up to the first list shown: creates the main window on real windows with
// the database in DATA_FOLDER, lets the toolkit draw it, prints the milliseconds it took and
// closes without the shutdown. Run under a display (xvfb-run); startup_bench.sh times it.

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/CCorvanaPeoplefileDlg.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "services/PowerClass.h"
#include "ui/wx/WxApplication.h"

namespace fs = std::filesystem;
using namespace corvana;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER DATA_FOLDER\n", argv[0]);
        return 2;
    }
    PlatformSettings settings = PlatformSettings::FromEnvironment();
    settings.programFile = fs::path(argv[1]) / "corvana-peoplefile";
    Platform platform(settings);
    ScopedPlatform installed(platform);
    PowerClass power;
    power.LocateConfigFile();
    power.WriteSetting(u"Path", FromUtf8(argv[2]));
    power.WriteSetting(u"BackupCheck", u"99999");
    return ui::RunWithWxHost(argc, argv, [] {
        const auto start = std::chrono::steady_clock::now();
        CCorvanaPeoplefileDlg window;
        window.Create(nullptr);
        window.Show(true);
        wxTheApp->ProcessIdle();
        wxYield();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        std::printf("%.1f\n", took.count());
        window.DestroyWindow();
        return 0;
    });
}
