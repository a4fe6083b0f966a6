#pragma once
// One line of a scenario script as words: blanks separate words; a word may be a double-quoted
// string with the escapes \" \\ \n \r \t and \uXXXX.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana::scenario {

struct Word {
    std::u16string text;
    bool quoted = false;
};

// The words of a line; nothing for a blank line or a comment ("#" first). Throws
// std::invalid_argument for an unterminated string or a bad escape.
std::vector<Word> SplitScriptLine(std::string_view line);

}  // namespace corvana::scenario
