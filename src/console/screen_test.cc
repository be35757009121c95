#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace console {
namespace {

std::string rowText(const ScreenRow& cells) {
  std::string text;
  for (const Cell& cell : cells) text += static_cast<char>(cell.character);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string rowText(const Screen& screen, int row) { return rowText(screen.row(row)); }

void print(Screen& screen, const std::string& text, std::uint8_t attribute) {
  for (char c : text) screen.placeCharacter(static_cast<std::uint8_t>(c), attribute);
}

// A screen whose rows 1..25 read "row 1" .. "row 25", row 25 written as the
// window output never could; the cursor on row 24 behind its text.
Screen numberedScreen() {
  Screen screen;
  screen.clear(7);
  for (int row = 1; row <= Screen::rowCount; ++row) {
    const std::string text = "row " + std::to_string(row);
    for (std::size_t i = 0; i < text.size(); ++i)
      screen.setCell(row, static_cast<int>(i) + 1, Cell{static_cast<std::uint8_t>(text[i]), 7});
  }
  screen.moveCursor(24, 7);
  return screen;
}

TEST(Screen, StartsBlankInLightGreyWithTheCursorHiddenAtTheTop) {
  const Screen screen;
  EXPECT_EQ(screen.cell(1, 1), (Cell{' ', 7}));
  EXPECT_EQ(screen.cell(25, 80), (Cell{' ', 7}));
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorShape(), CursorShape::hidden);
}

TEST(Screen, ClearBlanksAll25RowsInTheAttribute) {
  Screen screen = numberedScreen();
  screen.clear(15);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(screen.cell(row, column), (Cell{' ', 15})) << row << "," << column;
  }
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(Screen, APrintedCharacterTakesTheAttributeAndTheCursorMovesOn) {
  Screen screen;
  print(screen, "x=", 10);
  EXPECT_EQ(screen.cell(1, 1), (Cell{'x', 10}));
  EXPECT_EQ(screen.cell(1, 2), (Cell{'=', 10}));
  EXPECT_EQ(screen.cursorColumn(), 3);
}

// The 80th character leaves the cursor at column 81; only the next one
// moves to the next row.
TEST(Screen, AFullRowWaitsAtColumn81ForTheNextCharacter) {
  Screen screen;
  print(screen, std::string(80, 'a'), 7);
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 81);
  print(screen, "b", 7);
  EXPECT_EQ(screen.cell(2, 1).character, 'b');
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(Screen, ALineEndOnRow24ScrollsTheWindowAndLeavesRow25) {
  Screen screen = numberedScreen();
  screen.lineEnd(0x1E);
  EXPECT_EQ(rowText(screen, 1), "row 2");
  EXPECT_EQ(rowText(screen, 23), "row 24");
  EXPECT_EQ(rowText(screen, 24), "");
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(screen.cell(24, column).attribute, 0x1E);
  EXPECT_EQ(rowText(screen, 25), "row 25");
  EXPECT_EQ(screen.cursorRow(), 24);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(Screen, ScrolledRowsKeepTheirAttributes) {
  Screen screen;
  screen.moveCursor(23, 1);
  print(screen, "gialla", 14);
  screen.lineEnd(7);
  screen.lineEnd(0x1F);  // onto row 24, then scrolls
  EXPECT_EQ(screen.cell(22, 1), (Cell{'g', 14}));
  EXPECT_EQ(screen.cell(24, 1), (Cell{' ', 0x1F}));
}

TEST(Screen, AFullRow24ScrollsWhenTheNextCharacterComes) {
  Screen screen = numberedScreen();
  screen.moveCursor(24, 81);
  print(screen, "z", 13);
  EXPECT_EQ(rowText(screen, 23), "row 24");
  EXPECT_EQ(screen.cell(24, 1), (Cell{'z', 13}));
  EXPECT_EQ(rowText(screen, 25), "row 25");
}

// The operating system's console output: the cells keep their attributes,
// it reaches row 25, and a line end there scrolls all 25 rows.
TEST(Screen, SystemOutputReachesRow25AndScrollsTheWholeScreen) {
  Screen screen = numberedScreen();
  screen.setCell(25, 1, Cell{'r', 0x4F});
  screen.systemLineEnd();
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(rowText(screen, 1), "row 1");  // no scroll yet
  screen.placeSystemCharacter('H');
  EXPECT_EQ(screen.cell(25, 1), (Cell{'H', 0x4F}));  // the attribute stays
  screen.systemLineEnd();
  EXPECT_EQ(rowText(screen, 1), "row 2");
  EXPECT_EQ(rowText(screen, 24), "How 25");
  EXPECT_EQ(rowText(screen, 25), "");
  EXPECT_EQ(screen.cell(25, 1).attribute, 7);  // the attribute under the cursor
  EXPECT_EQ(screen.cursorRow(), 25);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(Screen, ASystemCharacterAtColumn81GoesToTheNextRow) {
  Screen screen;
  screen.moveCursor(25, 81);
  screen.setCell(1, 1, Cell{'t', 7});
  screen.placeSystemCharacter('*');
  EXPECT_EQ(screen.cell(25, 1).character, '*');
  EXPECT_EQ(screen.cell(1, 1).character, ' ');  // the whole screen scrolled
  EXPECT_EQ(screen.cursorColumn(), 2);
}

// Row 1 goes into the scroll log as it was when it left: by the window's
// scroll, by the system output's scroll of the whole screen, and, down to
// the last row that shows something, by a clear.
TEST(Screen, RowsLeavingTheTopGoIntoTheScrollLog) {
  Screen screen = numberedScreen();
  screen.lineEnd(7);
  screen.moveCursor(25, 1);
  screen.systemLineEnd();
  const ScrollLog& log = screen.scrolledOff();
  ASSERT_EQ(log.count(), 2u);
  EXPECT_EQ(rowText(log.row(1)), "row 1");
  EXPECT_EQ(rowText(log.row(2)), "row 2");

  Screen cleared;
  print(cleared, "a", 7);
  cleared.moveCursor(3, 1);
  print(cleared, "c", 7);
  cleared.setCell(5, 80, Cell{' ', 0x17});  // a blank on blue shows something
  cleared.setCell(6, 1, Cell{' ', 15});     // a blank on black does not
  cleared.clear(7);
  ASSERT_EQ(cleared.scrolledOff().count(), 5u);
  EXPECT_EQ(rowText(cleared.scrolledOff().row(3)), "c");
  EXPECT_EQ(cleared.scrolledOff().row(5)[79], (Cell{' ', 0x17}));
  cleared.clear(7);
  EXPECT_EQ(cleared.scrolledOff().count(), 5u);  // a blank screen leaves nothing

  Screen topRowOnly;
  print(topRowOnly, "a", 7);
  topRowOnly.clear(7);
  EXPECT_EQ(topRowOnly.scrolledOff().count(), 1u);
}

// Many more scrolls than the window has rows, of the window and of the
// whole screen: each row still reads as printed and leaves in its turn.
TEST(Screen, RowsStayInOrderThroughManyScrolls) {
  Screen screen;
  screen.clear(7);
  for (int line = 1; line <= 60; ++line) {
    print(screen, "line " + std::to_string(line), 7);
    screen.lineEnd(7);
  }
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(rowText(screen, row), "line " + std::to_string(37 + row)) << row;
  EXPECT_EQ(rowText(screen, 24), "");
  const ScrollLog& log = screen.scrolledOff();
  ASSERT_EQ(log.count(), 37u);
  for (std::uint64_t number = 1; number <= 37; ++number)
    EXPECT_EQ(rowText(log.row(number)), "line " + std::to_string(number));

  screen.moveCursor(25, 1);
  for (const char c : std::string("bottom")) screen.placeSystemCharacter(static_cast<std::uint8_t>(c));
  for (int scroll = 1; scroll <= 30; ++scroll) screen.systemLineEnd();
  EXPECT_EQ(log.count(), 67u);
  EXPECT_EQ(rowText(log.row(38)), "line 38");
  EXPECT_EQ(rowText(log.row(60)), "line 60");
  EXPECT_EQ(rowText(log.row(62)), "bottom");  // row 25 went up to row 1 and left
  for (int row = 1; row <= Screen::rowCount; ++row) EXPECT_EQ(rowText(screen, row), "") << row;
}

// Two screens alike in every cell, the cursor and the rows that left.
void expectSameScreens(const Screen& actual, const Screen& expected) {
  for (int row = 1; row <= Screen::rowCount; ++row) ASSERT_EQ(actual.row(row), expected.row(row)) << "row " << row;
  EXPECT_EQ(actual.cursorRow(), expected.cursorRow());
  EXPECT_EQ(actual.cursorColumn(), expected.cursorColumn());
  ASSERT_EQ(actual.scrolledOff().count(), expected.scrolledOff().count());
  for (std::uint64_t number = expected.scrolledOff().firstKept(); number <= expected.scrolledOff().count(); ++number) {
    ASSERT_EQ(actual.scrolledOff().row(number), expected.scrolledOff().row(number)) << "scrolled row " << number;
  }
}

TEST(Screen, PlacedTextIsItsCharactersPlacedOneByOne) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += static_cast<char>('!' + i % 90);
  for (const int row : {1, 23, 24}) {
    for (const int column : {1, 2, 40, 79, 80, 81}) {
      for (std::size_t length = 0; length <= text.size(); ++length) {
        Screen byCharacters = numberedScreen();
        byCharacters.moveCursor(row, column);
        Screen byText = byCharacters;
        print(byCharacters, text.substr(0, length), 12);
        byText.placeText(std::string_view(text).substr(0, length), 12);
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column << ", length " << length);
        expectSameScreens(byText, byCharacters);
      }
    }
  }
}

}  // namespace
}  // namespace console
