/*
 * Checks EmulatedScreen by itself, with hand-written escape sequences in place of a program, so
 * that a failure in an end-to-end test can be told from a fault of the emulator. Each test feeds
 * bytes to a fresh screen of 25 rows and 80 columns and reads back cells, cursor, bells or
 * replies. Nothing has to be awaited: feed() has processed its bytes when it returns.
 */
#include "emulated_screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace e2e {
namespace {

class EmulatedScreenTest : public testing::Test {
 protected:
  std::string replies;
  // Declared after `replies`, which its callback writes to, so the string is built first and
  // destroyed last.
  EmulatedScreen screen{25, 80, [this](std::string_view bytes) { replies += bytes; }};
};

TEST_F(EmulatedScreenTest, RowsReadAsUtf8WithUnwrittenCellsAsBlanks) {
  screen.feed("ab\xC3\xA8\xE2\x96\x91  \r\n\x1b[3;5Hx");  // è and the light shade of code page 437
  EXPECT_EQ(screen.rowText(1), "ab\xC3\xA8\xE2\x96\x91");
  // Columns count cells: è is the third although it takes two bytes. The four cells are è, the
  // shade and the two blanks, which textAt() keeps and rowText() trims.
  EXPECT_EQ(screen.textAt(1, 3, 4), "\xC3\xA8\xE2\x96\x91  ");
  EXPECT_EQ(screen.rowText(2), "");
  EXPECT_EQ(screen.rowText(3), "    x");
  EXPECT_EQ(screen.textAt(3, 79, 5), "  ");  // cut at the right edge
}

struct ColourCase {
  const char* name;
  const char* sequence;
  int foreground;
  int background;
};

TEST_F(EmulatedScreenTest, ColoursReadAsPaletteIndices) {
  // The 256-colour form must give the same kind of index as the short codes: 92 and 38;5;10 both
  // mean 10. The direct colour 1, 2, 3 equals no palette entry, so it gives rgbColour.
  const ColourCase cases[] = {
      {"no colour", "", defaultColour, defaultColour},
      {"bright green on black", "\x1b[92;40m", 10, 0},
      {"bright white on black", "\x1b[97;40m", 15, 0},
      {"magenta on blue", "\x1b[35;44m", 5, 4},
      {"256-colour form", "\x1b[38;5;13;48;5;0m", 13, 0},
      {"direct colour", "\x1b[38;2;1;2;3m", rgbColour, defaultColour},
  };
  int column = 1;
  for (const ColourCase& c : cases) {
    // The reset in front keeps one case's colours out of the next; each X lands one column further
    // right.
    screen.feed(std::string("\x1b[0m") + c.sequence + "X");
    EXPECT_EQ(screen.cell(1, column).foreground, c.foreground) << c.name;
    EXPECT_EQ(screen.cell(1, column).background, c.background) << c.name;
    ++column;
  }
}

TEST_F(EmulatedScreenTest, AttributesOfACell) {
  // The 0 in 0;5 and 0;7 clears the attribute before, so c blinks without being bold.
  screen.feed("a\x1b[1mb\x1b[0;5mc\x1b[0;7md");
  EXPECT_FALSE(screen.cell(1, 1).bold);
  EXPECT_TRUE(screen.cell(1, 2).bold);
  EXPECT_TRUE(screen.cell(1, 3).blink);
  EXPECT_FALSE(screen.cell(1, 3).bold);
  EXPECT_TRUE(screen.cell(1, 4).reverse);
}

TEST_F(EmulatedScreenTest, CursorPlaceVisibilityAndShape) {
  EXPECT_TRUE(screen.cursorVisible());
  // Moves to row 4, column 53, hides the cursor and asks for a steady underline.
  screen.feed("\x1b[4;53H\x1b[?25l\x1b[4 q");
  EXPECT_EQ(screen.cursor(), (CursorPosition{4, 53}));
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorShape(), EmulatedCursorShape::underline);
  screen.feed("\x1b[?25h\x1b[2 q");
  EXPECT_TRUE(screen.cursorVisible());
  EXPECT_EQ(screen.cursorShape(), EmulatedCursorShape::block);
  screen.feed("\x1b[6 q");
  EXPECT_EQ(screen.cursorShape(), EmulatedCursorShape::barLeft);
  screen.feed("\x1b[0 q");  // the terminal's own shape
  EXPECT_EQ(screen.cursorShape(), EmulatedCursorShape::block);
}

TEST_F(EmulatedScreenTest, BellsAreCounted) {
  screen.feed("\a1\a");
  EXPECT_EQ(screen.bellCount(), 2);
  EXPECT_EQ(screen.rowText(1), "1");
}

TEST_F(EmulatedScreenTest, QueriesAreAnswered) {
  // The report repeats the position just set, counted from 1 as in the move.
  screen.feed("\x1b[3;7H\x1b[6n");
  EXPECT_EQ(replies, "\x1b[3;7R");
}

TEST_F(EmulatedScreenTest, CellsOutsideTheScreenAreRefused) {
  // One past the last row, then a zero column and a zero row, which a caller counting from 0 would
  // pass.
  EXPECT_THROW(screen.cell(26, 1), std::out_of_range);
  EXPECT_THROW(screen.cell(1, 0), std::out_of_range);
  EXPECT_THROW(screen.rowText(0), std::out_of_range);
}

TEST_F(EmulatedScreenTest, ResizeChangesTheScreen) {
  // One side shrinks and the other grows: the new corner (24, 100) must take text, and row 25,
  // valid until now, must be refused.
  screen.resize(24, 100);
  EXPECT_EQ(screen.rows(), 24);
  EXPECT_EQ(screen.columns(), 100);
  screen.feed("\x1b[24;100Hz");
  EXPECT_EQ(screen.textAt(24, 100, 1), "z");
  EXPECT_THROW(screen.cell(25, 1), std::out_of_range);
}

TEST_F(EmulatedScreenTest, DumpShowsRowsAndCursor) {
  screen.feed("hello\x1b[?25l");
  const std::string dump = screen.dump();
  // Row numbers are padded to three characters, hence two blanks before 1 and one before 25. After
  // five letters the cursor stands in column 6.
  EXPECT_NE(dump.find("  1 |hello   "), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 25 |"), std::string::npos) << dump;
  EXPECT_NE(dump.find("cursor at (row 1, column 6), hidden, block"), std::string::npos) << dump;
}

}  // namespace
}  // namespace e2e
