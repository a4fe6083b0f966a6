/*
 * Splits one script line into words. SplitScriptLine walks the line with one index, skipping
 * blanks, stopping at a leading "#", and passing quoted words to QuotedWord. QuotedWord collects
 * raw UTF-8 bytes and converts them in runs, while Escaped turns each backslash sequence into one
 * UTF-16 unit. Each helper moves the shared index, so the caller resumes right after what was
 * consumed.
 */
#include "app/scenario/ScriptLine.h"

#include <stdexcept>

#include "platform/Text.h"

namespace corvana::scenario {
namespace {

// On entry i is just past the backslash; on return it is on the escape's last character, so the
// caller's ++i steps past it.
char16_t Escaped(std::string_view line, size_t& i) {
    if (i >= line.size())
        throw std::invalid_argument("a string ends in an escape");
    switch (line[i]) {
        case '"':
            return u'"';
        case '\\':
            return u'\\';
        case 'n':
            return u'\n';
        case 'r':
            return u'\r';
        case 't':
            return u'\t';
        case 'u': {
            if (i + 4 >= line.size())
                throw std::invalid_argument("\\u needs four hex digits");
            const std::string hex(line.substr(i + 1, 4));
            size_t used = 0;
            const unsigned long value = std::stoul(hex, &used, 16);
            if (used != 4)
                throw std::invalid_argument("\\u needs four hex digits");
            i += 4;
            return static_cast<char16_t>(value);
        }
        default:
            throw std::invalid_argument("unknown escape \\" + std::string(1, line[i]));
    }
}

Word QuotedWord(std::string_view line, size_t& i) {
    std::string pending;  // UTF-8 bytes not yet converted
    std::u16string text;
    for (++i; i < line.size(); ++i) {
        if (line[i] == '"') {
            text += FromUtf8(pending);
            ++i;
            return Word{text, true};
        }
        if (line[i] == '\\') {
            // Pending bytes are converted before the escaped unit is appended, so text keeps the
            // order of the line.
            text += FromUtf8(pending);
            pending.clear();
            ++i;
            text += Escaped(line, i);
        } else {
            pending += line[i];
        }
    }
    throw std::invalid_argument("a string is not closed");
}

}  // namespace

std::vector<Word> SplitScriptLine(std::string_view line) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (words.empty() && line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            words.push_back(QuotedWord(line, i));
        } else {
            // find_first_of gives npos for a word that runs to the end, and min clamps it to the
            // line's size. A quote inside an unquoted word stays part of it.
            const size_t end = std::min(line.find_first_of(" \t\r", i), line.size());
            words.push_back(Word{FromUtf8(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return words;
}

}  // namespace corvana::scenario
