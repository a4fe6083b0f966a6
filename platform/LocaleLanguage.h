#pragma once
// The system language as a Windows language identifier, taken from a POSIX locale name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvana {

// "de_AT.UTF-8" -> "0c07": four lower-case hex digits. A language without a known region gives
// the language's main identifier ("de" -> "0407"). C, POSIX, empty and unknown names give
// nothing.
std::optional<std::string> WindowsLanguageId(std::string_view localeName);

// The locale that decides the language of messages: LC_ALL, then LC_MESSAGES, then LANG (the
// first that is set and not empty).
std::string_view MessagesLocale(std::string_view all, std::string_view messages,
                                std::string_view lang);

// The locale names tried, in order, for the messages of a program language given by its
// Windows language identifier (1031 German, 1033 English, ...); none for another language.
std::vector<std::string> MessagesLocaleCandidates(unsigned windowsLanguageId);

// Lets the messages of the system's libraries (the toolkit's own file, colour and print dialogs)
// speak the program's language: switches the messages locale to the first candidate that is
// installed, and keeps the present one when it already speaks that language. False, with
// nothing changed, when no locale of that language is installed.
bool UseMessagesLanguage(unsigned windowsLanguageId);

// A text of another program's message catalogue (domain, e.g. the toolkit's "gtk30") in the
// present messages language; the text itself when the catalogue has no translation of it.
std::string CatalogueText(const char* domain, const char* text);

}  // namespace corvana
