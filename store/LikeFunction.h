#pragma once
// The LIKE of the program's connections. The database holds one byte per character (Windows-1252),
// which SQLite's own LIKE would read as UTF-8 and so mistake one accented letter for another.
// This one compares bytes: "%" matches any run of characters, "_" any one character, ASCII
// letters match without regard to case, every other byte only itself, and the whole text must
// match (as SQLite's LIKE). The executor runs it as like() on its connections
// (RegisterLikeFunction in store/SQLite3PowerClass.h).

#include <string_view>

namespace corvana {

// Whether text matches pattern. escape is the byte that makes the pattern byte after it stand
// for itself, or -1 for none; an escape byte at the end of the pattern matches nothing.
bool LikeMatches(std::string_view pattern, std::string_view text, int escape);

}  // namespace corvana
