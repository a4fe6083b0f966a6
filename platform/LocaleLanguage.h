#pragma once
// The system language as a Windows language identifier, taken from a POSIX locale name.

#include <optional>
#include <string>
#include <string_view>

namespace corvana {

// "de_AT.UTF-8" -> "0c07": four lower-case hex digits. A language without a known region gives
// the language's main identifier ("de" -> "0407"). C, POSIX, empty and unknown names give
// nothing.
std::optional<std::string> WindowsLanguageId(std::string_view localeName);

// The locale that decides the language of messages: LC_ALL, then LC_MESSAGES, then LANG (the
// first that is set and not empty).
std::string_view MessagesLocale(std::string_view all, std::string_view messages,
                                std::string_view lang);

}  // namespace corvana
