// corvana-peoplefile: the address book. It takes no command-line arguments.

#include "app/CCorvanaPeoplefileApp.h"
#include "ui/wx/WxApplication.h"

int main(int argc, char** argv) {
    return corvana::ui::RunWithWxHost(argc, argv, [] {
        corvana::CCorvanaPeoplefileApp application;
        return application.InitInstance();
    });
}
