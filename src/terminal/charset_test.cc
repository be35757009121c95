/*
 * Checks the charset functions from the codeset name to the bytes sent out. Tables fix which names
 * are recognised and how selected glyphs look in each of the four sets; a sweep over all 256 byte
 * values then confirms that the sets other than UTF-8 give one byte per glyph. The last test
 * covers whole strings, where control bytes must survive.
 */
#include "terminal/charset.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

TEST(CharsetTest, TheCodesetNamesOfTheLocales) {
  struct NameCase {
    const char* codeset;
    Charset charset;
  };
  // Names must match in full once case, hyphens and underscores are gone: ISO-8859-2 becomes
  // ISO88592, which matches no known name and falls back to ascii.
  const NameCase cases[] = {
      {"UTF-8", Charset::utf8},         {"utf8", Charset::utf8},         {"ISO-8859-1", Charset::latin1},
      {"ISO8859-1", Charset::latin1},   {"iso88591", Charset::latin1},   {"ISO_8859-1", Charset::latin1},
      {"ISO-8859-15", Charset::latin9}, {"ISO8859-15", Charset::latin9}, {"ANSI_X3.4-1968", Charset::ascii},
      {"KOI8-R", Charset::ascii},       {"ISO-8859-2", Charset::ascii},  {"", Charset::ascii},
  };
  for (const NameCase& c : cases) EXPECT_EQ(charsetNamed(c.codeset), c.charset) << c.codeset;
}

// Starts from an empty string each time, so the result holds just this one glyph.
std::string glyph(Charset charset, std::uint8_t byte) {
  std::string out;
  appendGlyph(charset, byte, out);
  return out;
}

// One cell, one character: in every set but UTF-8 each glyph is one byte.
TEST(CharsetTest, EachGlyphInEachSet) {
  struct GlyphCase {
    std::uint8_t byte;
    std::string utf8, latin1, latin9, ascii;
  };
  // The two Latin columns differ only for ½ and ¼, whose places ISO 8859-15 gave to other letters;
  // there the fallback is "?".
  const GlyphCase cases[] = {
      {'A', "A", "A", "A", "A"},
      {0x97, "\u00F9", "\xF9", "\xF9", "u"},  // ù, in "più"
      {0x8A, "\u00E8", "\xE8", "\xE8", "e"},  // è
      {0x80, "\u00C7", "\xC7", "\xC7", "C"},  // Ç
      {0xE1, "\u00DF", "\xDF", "\xDF", "s"},  // ß
      {0xAB, "\u00BD", "\xBD", "?", "?"},     // ½: ISO 8859-15 has œ there
      {0xAC, "\u00BC", "\xBC", "?", "?"},     // ¼: and Œ
      {0x14, "\u00B6", "\xB6", "\xB6", "P"},  // ¶, the glyph of control code 20
      {0x01, "\u263A", "O", "O", "O"},        // ☺
      {0xC4, "\u2500", "-", "-", "-"},        // ─
      {0xB3, "\u2502", "|", "|", "|"},        // │
      {0xC5, "\u253C", "+", "+", "+"},        // ┼
      {0xDB, "\u2588", "#", "#", "#"},        // █
      {0xE3, "\u03C0", "p", "p", "p"},        // π
      {0x7F, "\u2302", "^", "^", "^"},        // ⌂
      {0xFF, "\u00A0", "\xA0", "\xA0", " "},  // no-break space
  };
  for (const GlyphCase& c : cases) {
    // The braces turn the byte into an int, so a failure prints its number and not a raw
    // character.
    EXPECT_EQ(glyph(Charset::utf8, c.byte), c.utf8) << int{c.byte};
    EXPECT_EQ(glyph(Charset::latin1, c.byte), c.latin1) << int{c.byte};
    EXPECT_EQ(glyph(Charset::latin9, c.byte), c.latin9) << int{c.byte};
    EXPECT_EQ(glyph(Charset::ascii, c.byte), c.ascii) << int{c.byte};
  }
}

TEST(CharsetTest, EveryByteIsOneCharacterOutsideUtf8) {
  for (const Charset charset : {Charset::latin1, Charset::latin9, Charset::ascii}) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte <= 255; ++byte) {
      const std::string out = glyph(charset, static_cast<std::uint8_t>(byte));
      ASSERT_EQ(out.size(), 1u) << byte;
      if (charset == Charset::ascii) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // and they would pass this check.
        EXPECT_LT(static_cast<unsigned char>(out[0]), 0x80u) << byte;
      }
    }
  }
}

TEST(CharsetTest, AStreamForATerminalKeepsItsControlBytes) {
  // Byte 0x01 comes out unchanged here, although appendGlyph alone would give ☺ for it.
  EXPECT_EQ(glyphsForTerminal(Charset::utf8, "pi\x97\r\n\x01"), "pi\u00F9\r\n\x01");
  EXPECT_EQ(glyphsForTerminal(Charset::latin1, "pi\x97\r\n"), "pi\xF9\r\n");
  EXPECT_EQ(glyphsForTerminal(Charset::ascii, "pi\x97 \xC4\xC4"), "piu --");
}

}  // namespace
}  // namespace terminal
