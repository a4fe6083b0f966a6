#pragma once
// Text conversions at the edges of the program. Text in memory is UTF-16; file names and wx
// text are UTF-8; the program's own 8-bit files hold one byte per character.

#include <string>
#include <string_view>

namespace corvana {

// UTF-16 <-> UTF-8. Unpaired surrogates become U+FFFD; invalid UTF-8 bytes become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Each UTF-16 code unit becomes one byte, its low 8 bits (the narrowing of every 8-bit format).
std::string NarrowLow8(std::u16string_view text);

// Each byte becomes the character with the same code (ISO 8859-1): settings, translation and
// CSV files.
std::u16string WidenLatin1(std::string_view bytes);

// Each byte decoded with Windows-1252 (the user's 8-bit code page). The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) widen to the same code point.
std::u16string WidenCp1252(std::string_view bytes);

// The Windows-1252 byte of a character, or -1 when Windows-1252 has no byte for it.
int Cp1252ByteOf(char16_t character);

// Convenience for literals in code: u"..." is already UTF-16, this is for ASCII std::string.
std::u16string AsciiToU16(std::string_view ascii);

}  // namespace corvana
