// corvana-peoplefile-scenario [--program-folder DIR] [--home DIR] [--locale NAME]
//                             [--now YYYY-MM-DDTHH:MM] SCRIPT
// Runs the program's logic on the headless host from a script and prints a transcript.

#include <fstream>
#include <iostream>
#include <string>

#include "app/scenario/ScenarioRunner.h"

int main(int argc, char** argv) {
    corvana::scenario::ScenarioOptions options;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option given as the last argument has no value, so it falls through to the usage
        // error.
        const bool hasValue = i + 1 < argc;
        if (argument == "--program-folder" && hasValue) {
            options.programFolder = argv[++i];
        } else if (argument == "--home" && hasValue) {
            options.home = argv[++i];
        } else if (argument == "--locale" && hasValue) {
            options.locale = argv[++i];
        } else if (argument == "--now" && hasValue) {
            // ParseTime needs exactly the five fields, so any character after the minutes makes it
            // fail.
            options.now = corvana::scenario::ParseTime(argv[++i]);
            if (!options.now) {
                std::cerr << "--now takes YYYY-MM-DDTHH:MM\n";
                return 2;
            }
        } else if (script.empty() && argument.rfind("--", 0) != 0) {
            script = argument;
        } else {
            std::cerr << "usage: corvana-peoplefile-scenario [--program-folder DIR] [--home DIR] "
                         "[--locale NAME] [--now YYYY-MM-DDTHH:MM] SCRIPT\n";
            return 2;
        }
    }
    std::ifstream input(script);
    // This check also covers a run with no script named, where the message ends after an empty
    // name.
    if (script.empty() || !input) {
        std::cerr << "cannot read the script " << script << '\n';
        return 2;
    }
    corvana::scenario::ScenarioRunner runner(options, std::cout);
    // The runner's status becomes the exit status: 0 when the script ran through, 2 on a script
    // error.
    return runner.Run(input);
}
