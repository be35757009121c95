#include "terminal/escape_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

using console::Cell;
using console::CursorShape;

constexpr Cell letter{'x', 7};

// A writer on a terminal of `size` whose cursor stands at `row`, `column`.
EscapeWriter writerAt(int row, int column, TerminalSize size = {25, 80}) {
  EscapeWriter writer;
  std::string ignored;
  writer.startOver(size, ignored);
  writer.moveTo(row, column, ignored);
  return writer;
}

TEST(EscapeWriter, EveryMoveGoesFromTheCursorOnceItsPlaceIsKnown) {
  struct MoveCase {
    const char* what;
    int fromRow, fromColumn;  // 0: not known
    int toRow, toColumn;
    std::string bytes;
  };
  const MoveCase cases[] = {
      {"not known: to the corner", 0, 0, 1, 1, "\x1b[H"},
      {"not known: to a row", 0, 0, 5, 1, "\x1b[5H"},
      {"not known: to a row and column", 0, 0, 5, 3, "\x1b[5;3H"},
      {"not known: along the first row", 0, 0, 1, 3, "\x1b[1;3H"},
      {"where it stands", 4, 7, 4, 7, ""},
      {"one forward", 4, 7, 4, 8, "\x1b[C"},
      {"forward", 4, 7, 4, 20, "\x1b[13C"},
      {"back on the row", 4, 7, 4, 3, "\r\x1b[2C"},
      {"to the row's start", 4, 7, 4, 1, "\r"},
      {"up", 4, 7, 2, 5, "\r\x1b[2A\x1b[4C"},
      {"one up", 4, 7, 3, 1, "\r\x1b[A"},
      {"down by line feeds", 4, 7, 6, 2, "\r\n\n\x1b[C"},
      {"from behind the last column", 4, 81, 5, 1, "\r\n"},
  };
  for (const MoveCase& c : cases) {
    EscapeWriter writer = c.fromRow == 0 ? EscapeWriter() : writerAt(c.fromRow, c.fromColumn);
    std::string out;
    writer.moveTo(c.toRow, c.toColumn, out);
    EXPECT_EQ(out, c.bytes) << c.what;
    EXPECT_EQ(writer.row(), c.toRow) << c.what;
    EXPECT_EQ(writer.column(), c.toColumn) << c.what;
  }
}

// The cursor's place follows the glyphs as the terminal moves it: behind
// the last column it waits, and the next glyph wraps to the next row,
// which at the bottom scrolls the terminal.
TEST(EscapeWriter, TheCursorFollowsTheGlyphsWrapsAtTheLastColumnAndStaysOnTheBottomRow) {
  for (const int row : {3, 10}) {
    EscapeWriter writer = writerAt(row, 1, {10, 4});
    std::string out;
    for (int i = 0; i < 4; ++i) writer.write(letter, out);
    EXPECT_EQ(writer.row(), row);
    EXPECT_EQ(writer.column(), 5) << "waiting behind the last column";
    writer.write(letter, out);
    EXPECT_EQ(writer.row(), std::min(row + 1, 10));
    EXPECT_EQ(writer.column(), 2);
    writer.newLine(out);
    writer.lineFeeds(3, out);
    EXPECT_EQ(writer.row(), std::min(row + 5, 10));
    EXPECT_EQ(writer.column(), 1);
  }
}

// Wherever the cursor stood, as many line feeds as the terminal has rows
// below its first bring it to the bottom row; fewer leave its row unknown.
TEST(EscapeWriter, LineFeedsFromARowNotKnownReachTheBottomRow) {
  EscapeWriter writer = writerAt(3, 1, {6, 80});
  writer.forgetPosition();
  std::string out;
  writer.carriageReturn(out);
  writer.lineFeeds(4, out);
  EXPECT_EQ(writer.row(), 0);
  writer.newLine(out);
  EXPECT_EQ(writer.row(), 6);
  EXPECT_EQ(writer.column(), 1);
  out.clear();
  writer.moveTo(4, 1, out);
  EXPECT_EQ(out, "\r\x1b[2A") << "a relative move from the bottom row";
  writer.forgetPosition();
  writer.lineFeeds(4, out);
  EXPECT_EQ(writer.row(), 0) << "counted afresh";
}

// Line feeds from a place not known at all tell the row, not the column:
// the next move is still absolute.
TEST(EscapeWriter, AKnownRowWithoutAKnownColumnIsLeftByAnAbsoluteMove) {
  EscapeWriter writer;
  std::string out;
  writer.startOver({6, 80}, out);
  writer.lineFeeds(5, out);
  ASSERT_EQ(writer.row(), 6);
  EXPECT_EQ(writer.column(), 0);
  out.clear();
  writer.moveTo(6, 5, out);
  EXPECT_EQ(out, "\x1b[6;5H");
}

// A terminal that shrank below the row its cursor was known on keeps the
// cursor on its rows.
TEST(EscapeWriter, AfterAShrinkTheCursorComesBackOntoTheRows) {
  EscapeWriter writer = writerAt(20, 1);
  std::string out;
  writer.startOver({8, 80}, out);
  writer.write(letter, out);
  EXPECT_EQ(writer.row(), 8);
  EXPECT_EQ(writer.column(), 2);
}

TEST(EscapeWriter, OnlyTheColoursThatChangeAreSent) {
  struct PenCase {
    std::uint8_t attribute;
    std::string bytes;
  };
  const PenCase cases[] = {
      {0x07, "\x1b[37;40mx"},     // light grey on black
      {0x07, "x"},                // nothing changed
      {0x0F, "\x1b[97mx"},        // bright white
      {0x1F, "\x1b[44mx"},        // on blue
      {0x9F, "\x1b[5mx"},         // blinking
      {0x0E, "\x1b[25;93;40mx"},  // every part at once
  };
  EscapeWriter writer = writerAt(1, 1);
  for (const PenCase& c : cases) {
    std::string out;
    writer.write(Cell{'x', c.attribute}, out);
    EXPECT_EQ(out, c.bytes) << static_cast<int>(c.attribute);
  }
  std::string out;
  writer.resetPen(out);
  writer.resetPen(out);
  EXPECT_EQ(out, "\x1b[0m") << "the terminal's own colours, once";
}

TEST(EscapeWriter, TheCursorsVisibilityAndShapeAreSentWhenTheyChange) {
  EscapeWriter writer;
  std::string out;
  writer.startOver({25, 80}, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[?25l") << "nothing known: colours reset, cursor hidden";
  out.clear();
  writer.hideCursor(out);
  writer.showCursor(CursorShape::underline, out);
  writer.showCursor(CursorShape::underline, out);
  writer.showCursor(CursorShape::block, out);
  EXPECT_EQ(out, "\x1b[4 q\x1b[?25h\x1b[2 q");
  out.clear();
  writer.giveCursorBack(out);
  writer.showCursor(CursorShape::block, out);
  EXPECT_EQ(out, "\x1b[0 q\x1b[?25h\x1b[2 q") << "the terminal's own shape stood between";
  out.clear();
  writer.startOver({25, 80}, out);
  writer.showCursor(CursorShape::block, out);
  EXPECT_EQ(out, "\x1b[0m\x1b[?25l\x1b[2 q\x1b[?25h") << "a start over forgets the shape sent";
}

// The rows a grow may pull back are bounded by the highest row the cursor
// took: every move up counts, and nothing else goes up.
TEST(EscapeWriter, TheHighestRowCountsTheMovesSinceTrackingBegan) {
  EscapeWriter writer = writerAt(12, 1);
  writer.startTrackingHighestRow();
  EXPECT_EQ(writer.highestRow(), 12);
  std::string out;
  writer.moveTo(5, 3, out);
  writer.moveTo(9, 1, out);
  writer.newLine(out);
  EXPECT_EQ(writer.highestRow(), 5);
  writer.startTrackingHighestRow();
  EXPECT_EQ(writer.highestRow(), 10);
  writer.forgetPosition();
  writer.startTrackingHighestRow();
  EXPECT_EQ(writer.highestRow(), 1) << "not known: any row";
}

}  // namespace
}  // namespace terminal
