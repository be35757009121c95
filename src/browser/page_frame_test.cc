#include "browser/page_frame.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace browser {
namespace {

// Every byte among printable ASCII, alone or beside another of its kind:
// a row is packed the same whichever way its glyphs are found.
TEST(PageFrame, EveryByteInARowIsItsGlyphAndAttribute) {
  for (int byte = 0; byte < 256; ++byte) {
    console::ScreenRow row;
    row.fill(console::Cell{'7', 0x0F});
    row[40] = console::Cell{static_cast<std::uint8_t>(byte), 0x9E};
    PackedRow packed;
    packRowInto(row, packed);
    const auto glyph = static_cast<std::uint32_t>(console::cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(packed[40], glyph | 0x9E0000u) << "byte " << byte;
    EXPECT_EQ(packed[39], static_cast<std::uint32_t>('7') | 0x0F0000u) << "byte " << byte;
    EXPECT_EQ(packed[79], static_cast<std::uint32_t>('7') | 0x0F0000u) << "byte " << byte;
  }
}

}  // namespace
}  // namespace browser
