// corvana-peoplefile: the address book. Without arguments it opens its window; --help and
// --version answer on the terminal and need no display.

#include <iostream>
#include <string_view>
#include <vector>

#include "app/CCorvanaPeoplefileApp.h"
#include "app/CommandLine.h"
#include "ui/wx/WxApplication.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto status = corvana::HandleCommandLine(arguments, std::cout, std::cerr))
        return *status;
    return corvana::ui::RunWithWxHost(argc, argv, [] {
        corvana::CCorvanaPeoplefileApp application;
        return application.InitInstance();
    });
}
