/*
 * Checks the code page 437 conversions against hand-written samples and over whole byte ranges.
 * The forward mapping is pinned first, since the round trip of the high bytes takes its input from
 * it.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace console {
namespace {

TEST(Cp437, EachByteHasItsPcGlyph) {
  struct GlyphCase {
    std::uint8_t byte;
    char32_t glyph;
  };
  const GlyphCase cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'}, {0x1F, U'\u25BC'},
      {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x8A, U'\u00E8'},
      {0x97, U'\u00F9'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'},
      {0xE3, U'\u03C0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  // The cast makes a failure print the byte's number; a uint8_t would print as a character.
  for (const GlyphCase& c : cases) EXPECT_EQ(cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

// A slip in the table shows as a glyph used twice (0 and 32 are both blank).
TEST(Cp437, NoTwoBytesShareAGlyph) {
  std::set<char32_t> glyphs;
  // The counter is an int because a uint8_t wraps from 255 to 0 and the loop would never end.
  for (int byte = 1; byte <= 255; ++byte) glyphs.insert(cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  EXPECT_EQ(glyphs.size(), 255u);
}

TEST(Cp437, EncodesAsUtf8) {
  struct Utf8Case {
    std::uint8_t byte;
    std::string utf8;
  };
  // One-, two- and three-byte sequences: U+2554 splits into 0010, 010101 and 010100, giving e2 95
  // 94.
  const Utf8Case cases[] = {
      {'a', "a"}, {0x00, " "}, {0x8A, "\xc3\xa8"}, {0x97, "\xc3\xb9"}, {0xC9, "\xe2\x95\x94"}, {0x7F, "\xe2\x8c\x82"},
  };
  for (const Utf8Case& c : cases) {
    // A fresh string per case, as the function appends.
    std::string out;
    appendCp437AsUtf8(c.byte, out);
    EXPECT_EQ(out, c.utf8) << int(c.byte);
  }
}

TEST(Cp437, TypedCharactersComeBackAsTheirHighBytes) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // €
  EXPECT_EQ(unicodeToCp437(U'\u2665'), std::nullopt);  // ♥, the glyph of Ctrl+C
  EXPECT_EQ(unicodeToCp437(U'\u2302'), std::nullopt);  // ⌂, the glyph of 127
}

}  // namespace
}  // namespace console
