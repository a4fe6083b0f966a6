#pragma once
// Text conversions at the edges of the program. Text in memory is UTF-16; file names and wx
// text are UTF-8; the program's own 8-bit files hold one byte per character.

#include <string>
#include <string_view>

namespace corvana {

// UTF-16 <-> UTF-8. Unpaired surrogates become U+FFFD; invalid UTF-8 bytes become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// The one narrowing of the program's 8-bit files and the database: each character becomes its
// Windows-1252 byte (Cp1252ByteOf). A character that code page has no byte for becomes the nearest
// text it can hold: the letter without its accent ("\u0141" -> "L", "\u1EC5" -> "e"), a plain
// space or hyphen for the typographic ones; anything else becomes "?". A surrogate pair is one
// character. A combining mark (U+0300..U+036F) joins the letter before it where Windows-1252 has
// the combined letter ("e" U+0301 -> 0xE9) and is dropped otherwise.
// Only U+0027 becomes the byte 0x27, only U+0000 the byte 0x00, only U+000A and U+000D line
// breaks. For a text of characters that all have a byte, WidenCp1252 gives the text back.
// When replaced is given, each character that was not stored as itself (a joined combining mark
// excepted) is appended to it once, in order of first appearance (a pair as its two code units).
std::string NarrowCp1252(std::u16string_view text, std::u16string* replaced = nullptr);

// Each byte decoded with Windows-1252 (the user's 8-bit code page): the one widening. The five
// bytes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) widen to the same code
// point, so every byte 0x00..0xFF reads back by NarrowCp1252 as the byte it was.
std::u16string WidenCp1252(std::string_view bytes);
// The same into out (replacing what it held), for loops that widen many texts into one buffer.
void WidenCp1252Into(std::string_view bytes, std::u16string& out);

// The characters of list that are not yet in into, appended to it in order (each character,
// a surrogate pair counted as one, once).
void AppendNewCharacters(std::u16string& into, std::u16string_view list);

// Raw code-unit conversions, for formats whose bytes are not text of the program: each code unit
// becomes its low 8 bits, each byte the code unit of the same value.
std::string NarrowLow8(std::u16string_view text);
std::u16string WidenLatin1(std::string_view bytes);

// The Windows-1252 byte of a character, or -1 when Windows-1252 has no byte for it.
int Cp1252ByteOf(char16_t character);

// Convenience for literals in code: u"..." is already UTF-16, this is for ASCII std::string.
std::u16string AsciiToU16(std::string_view ascii);

}  // namespace corvana
