/*
 * Decides from the arguments whether the program prints help or its version and stops, or goes on
 * to open its window. HandleCommandLine first rejects the whole line if any argument is neither a
 * help nor a version flag. Among the accepted flags, help wins over version. A failed write to the
 * output stream turns the status into 1.
 */
#include "app/CommandLine.h"

#include <algorithm>

#include "ProgramVersion.h"

namespace corvana {
namespace {

// The command line is read before the translation file and the settings are found, so its few
// lines are in English, like the manual page they point to.
constexpr std::string_view kProgramName = "corvana-peoplefile";
constexpr std::string_view kUsage = "Usage: corvana-peoplefile [--help | --version]\n";
constexpr std::string_view kHelp =
    "Corvana Peoplefile, a personal address book. Started without arguments, it opens its\n"
    "window.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "The address book and the settings are kept below $XDG_DATA_HOME/Tessalynx/\n"
    "(~/.local/share/Tessalynx/ when it is not set). See corvana-peoplefile(1).\n";

bool IsHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

bool IsVersion(std::string_view argument) {
    return argument == "--version" || argument == "-V";
}

// Flushing first matters: a write error that only shows up at the flush still makes the status 1.
int Finish(std::ostream& out) {
    out.flush();
    return out ? 0 : 1;
}

}  // namespace

std::optional<int> HandleCommandLine(std::span<const std::string_view> arguments, std::ostream& out,
                                     std::ostream& err) {
    if (arguments.empty())
        return std::nullopt;
    // One bad argument rejects everything, even next to a valid flag. For example, "-h foo" prints
    // the unexpected-argument message and returns kExitUsage.
    const auto unknown = std::find_if(arguments.begin(), arguments.end(), [](auto argument) {
        return !IsHelp(argument) && !IsVersion(argument);
    });
    if (unknown != arguments.end()) {
        // A leading dash marks the argument as an unknown option rather than a stray argument. A
        // lone "-" therefore counts as an option.
        const bool option = unknown->starts_with('-');
        err << kProgramName << (option ? ": unknown option '" : ": unexpected argument '")
            << *unknown << "'\n"
            << kUsage << "Try 'corvana-peoplefile --help' for more information.\n";
        err.flush();
        return kExitUsage;
    }
    // Help takes priority, so "-V --help" prints the usage and the help but not the version.
    if (std::any_of(arguments.begin(), arguments.end(), IsHelp)) {
        out << kUsage << kHelp;
        return Finish(out);
    }
    // Only version flags are left at this point, so repeating them prints the version just once.
    out << kProgramName << ' ' << kProgramVersion << '\n';
    return Finish(out);
}

}  // namespace corvana
