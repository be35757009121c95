// Charset: the character set in which a terminal shows the characters
// outside ASCII, the one its locale (LC_CTYPE) names. Each code page 437
// glyph goes out as UTF-8, as its byte in ISO 8859-1 or ISO 8859-15, or as
// the nearest ASCII character where the set has no such glyph; always one
// character for one screen cell.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace terminal {

enum class Charset { utf8, latin1, latin9, ascii };

// The set that a codeset name stands for, as nl_langinfo(CODESET) gives it
// ("UTF-8", "ISO-8859-1", "ISO-8859-15", "ANSI_X3.4-1968", ...; case,
// hyphens and underscores aside); ascii for every other.
Charset charsetNamed(std::string_view codeset);

// The locale's: LC_CTYPE taken from the environment (LC_ALL, LC_CTYPE,
// LANG), its codeset read. Only LC_CTYPE changes, so numbers are read and
// written as before.
Charset localeCharset();

// The character that `byte` stands for in ISO 8859-1 or ISO 8859-15;
// nothing in the other sets.
std::optional<char32_t> latinCodePoint(Charset charset, std::uint8_t byte);

// The glyph of code page 437 `byte` appended to `out` in `charset`.
void appendGlyph(Charset charset, std::uint8_t byte, std::string& out);

// The bytes of a redirected stream as a terminal in `charset` shows them:
// ASCII and the control bytes as they are, 128..255 as their glyphs.
std::string glyphsForTerminal(Charset charset, std::string_view cp437);

}  // namespace terminal
