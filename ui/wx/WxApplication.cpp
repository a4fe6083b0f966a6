#include "ui/wx/WxApplication.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "ui/wx/WxHost.h"

namespace corvana::ui {
namespace {

class ProgramApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int RunWithWxHost(int argc, char** argv, const std::function<int()>& program) {
    wxApp::SetInstance(new ProgramApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "corvana-peoplefile: the window system could not be started\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    int result = 0;
    {
        WxHost host;
        ScopedHost installed(host);
        result = program();
        wxTheApp->ProcessIdle();  // lets windows that were closed late go away
    }
    wxEntryCleanup();
    return result;
}

}  // namespace corvana::ui
