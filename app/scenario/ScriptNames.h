#pragma once
// The names a scenario script may give controls and menu commands besides their numbers
// ("click AddNew", "menu ExportAllCsv"). The names are read from the pages' own id constants, so
// a name always means the id the page uses.

#include <string>

namespace corvana::scenario {

// The control a script word names on the page built from template `page`: a number as written,
// or a control name of that page. Throws std::invalid_argument for a name the page lacks.
int ControlId(const std::u16string& word, int page);

// The menu command a script word names: a number as written, or a command name. Throws
// std::invalid_argument for an unknown name.
int CommandId(const std::u16string& word);

}  // namespace corvana::scenario
