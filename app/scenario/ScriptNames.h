#pragma once
// The names a scenario script may give controls and menu commands besides their numbers
// ("click AddNew", "menu ExportAllCsv"). The names are read from the pages' own id constants, so
// a name always means the id the page uses.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana::scenario {

struct ScriptName {
    int page;  // the template the control belongs to; 0 for a menu command
    std::u16string_view name;
    int id;
};

// Every name, built once from the pages' and menus' constants.
const std::vector<ScriptName>& ScriptNames();

// The number a script word holds, all of it digits (with an optional sign); nothing otherwise.
std::optional<int> ScriptNumber(const std::u16string& word);

// The control a script word names on the page built from template `page`: a number as written,
// or a control name of that page. Throws std::invalid_argument for a name the page lacks.
int ControlId(const std::u16string& word, int page);

// The menu command a script word names: a number as written, or a command name. Throws
// std::invalid_argument for an unknown name.
int CommandId(const std::u16string& word);

}  // namespace corvana::scenario
