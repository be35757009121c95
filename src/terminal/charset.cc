/*
 * Chooses a character set from the locale's codeset name and turns code page 437 bytes into that
 * set. A byte is first mapped to its Unicode character; UTF-8 can write it directly, the two Latin
 * sets only if they have a byte for it, and otherwise an ASCII substitute is used. The table of
 * places where the Latin sets differ serves both directions, byte to character and character to
 * byte.
 */
#include "terminal/charset.h"

#include <langinfo.h>

#include <algorithm>
#include <clocale>

#include "console/cp437.h"

namespace terminal {

namespace {

// "ISO_8859-1" and "iso88591" alike: upper case, no hyphens or underscores.
std::string normalised(std::string_view name) {
  std::string plain;
  for (char c : name) {
    if (c == '-' || c == '_') continue;
    // Only a to z are raised, by arithmetic, so the result does not depend on the current locale
    // as toupper would.
    plain += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return plain;
}

// ISO 8859-15 took these eight places of ISO 8859-1 for €, Š, š, Ž, ž, Œ,
// œ and Ÿ; ¼ and ½, which code page 437 has, are among them.
struct Latin9Place {
  std::uint8_t byte;
  char32_t codePoint;
};
constexpr Latin9Place latin9Places[] = {{0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
                                        {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178}};

// A null result means that the byte stands for the same character in both Latin sets.
const Latin9Place* latin9PlaceOf(std::uint8_t byte) {
  const auto found = std::find_if(std::begin(latin9Places), std::end(latin9Places),
                                  [byte](const Latin9Place& place) { return place.byte == byte; });
  return found == std::end(latin9Places) ? nullptr : found;
}

bool hasLatinByte(Charset charset, char32_t c) {
  if (charset != Charset::latin1 && charset != Charset::latin9) return false;
  if (c < 0xA0 || c > 0xFF) return false;
  // ISO 8859-1 bytes equal their code points. In ISO 8859-15 a replaced place has lost its old
  // character: ½ is U+00BD, but byte 0xBD is œ there.
  return charset == Charset::latin1 || latin9PlaceOf(static_cast<std::uint8_t>(c)) == nullptr;
}

}  // namespace

Charset charsetNamed(std::string_view codeset) {
  const std::string name = normalised(codeset);
  if (name == "UTF8") return Charset::utf8;
  if (name == "ISO88591" || name == "LATIN1") return Charset::latin1;
  if (name == "ISO885915" || name == "LATIN9") return Charset::latin9;
  return Charset::ascii;
}

Charset localeCharset() {
  // This must come first: nl_langinfo reports the current locale, which is "C" until the
  // environment's is adopted.
  std::setlocale(LC_CTYPE, "");
  return charsetNamed(nl_langinfo(CODESET));
}

std::optional<char32_t> latinCodePoint(Charset charset, std::uint8_t byte) {
  if (charset == Charset::latin1) return byte;
  if (charset != Charset::latin9) return std::nullopt;
  const Latin9Place* place = latin9PlaceOf(byte);
  return place ? place->codePoint : byte;
}

void appendGlyph(Charset charset, std::uint8_t byte, std::string& out) {
  if (charset == Charset::utf8) {
    console::appendCp437AsUtf8(byte, out);
    return;
  }
  const char32_t glyph = console::cp437ToUnicode(byte);
  // For example, 0x97 is U+00F9 and goes out as byte 0xF9 in ISO 8859-1, but as "u" in ASCII.
  out += glyph < 0x80 || hasLatinByte(charset, glyph) ? static_cast<char>(glyph) : console::cp437ToAscii(byte);
}

std::string glyphsForTerminal(Charset charset, std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Low bytes bypass appendGlyph, which would turn control byte 0x01 into a face.
    if (byte < 0x80) {
      out += c;
    } else {
      appendGlyph(charset, byte, out);
    }
  }
  return out;
}

}  // namespace terminal
