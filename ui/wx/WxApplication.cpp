#include "ui/wx/WxApplication.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "platform/Platform.h"
#include "ui/wx/WxHost.h"

namespace corvana::ui {
namespace {

class ProgramApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int RunWithWxHost(int argc, char** argv, const std::function<int()>& program) {
    // The toolkit would load the system's OpenGL driver at start only to choose among visuals
    // (with a software driver some 50 MB of memory); the program draws nothing with OpenGL.
    SetEnvironmentDefault("GDK_GL", "disable");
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
