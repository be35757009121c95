// Code page 437: the PC's character set. Every byte of the screen has a
// glyph, the control codes 1..31 and 127 included (☺, ♥, ⌂ ...), so each
// platform shows each cell as the PC would. The reverse direction turns a
// character typed on a UTF-8 terminal into its code page 437 byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace console {

// The Unicode code point shown for a code page 437 byte (0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t byte);

// The byte's glyph appended to `out` as UTF-8.
void appendCp437AsUtf8(std::uint8_t byte, std::string& out);

// The ASCII character nearest to the byte's glyph, for a terminal whose
// character set has no such glyph: the letter without its accent (é e, Ç C,
// ß s), a line or a cross for the box drawings (─ -, │ |, ┼ +), # for the
// blocks and shades, a look-alike or ? for the other signs.
char cp437ToAscii(std::uint8_t byte);

// The code page 437 byte 128..255 of a typed character, or nothing. ASCII
// arrives as single bytes and never comes here; the glyphs of the control
// codes are not taken back, so pasting ♥ cannot act as Ctrl+C.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

}  // namespace console
