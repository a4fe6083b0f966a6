#pragma once
// The program's command line. It takes no arguments to run; --help and --version print to the
// terminal and end the program before any window, settings file or display is touched.

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

namespace corvana {

inline constexpr int kExitUsage = 2;

// Handles the arguments after the program name. Returns the exit status when the program ends
// here (0 after --help or --version, printed to out; kExitUsage for anything else, with the usage
// printed to err; 1 when out cannot be written), or nothing when the window should open.
[[nodiscard]] std::optional<int> HandleCommandLine(std::span<const std::string_view> arguments,
                                                   std::ostream& out, std::ostream& err);

}  // namespace corvana
