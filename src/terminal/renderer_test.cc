#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "terminal/testing/test_terminal.h"

namespace terminal {
namespace {

using console::Cell;
using console::CursorShape;
using console::Screen;

using fixtures::Growing;
using fixtures::TestTerminal;

// The SGR codes of a PC attribute, worked out independently of the renderer.
TestTerminal::Glyph expectedGlyph(const Cell& cell) {
  static const int foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  static const int backgrounds[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  return {console::cp437ToUnicode(cell.character), foregrounds[cell.attribute & 15],
          backgrounds[(cell.attribute >> 4) & 7], (cell.attribute & 0x80) != 0};
}

bool sameGlyph(const TestTerminal::Glyph& got, const TestTerminal::Glyph& want) {
  return got.character == want.character && got.foreground == want.foreground && got.background == want.background &&
         got.blink == want.blink;
}

// The first 80 glyphs of a terminal row show exactly `cells`.
bool showsRow(const std::vector<TestTerminal::Glyph>& glyphs, const console::ScreenRow& cells) {
  for (int column = 0; column < Screen::columnCount; ++column) {
    if (!sameGlyph(glyphs[static_cast<std::size_t>(column)], expectedGlyph(cells[static_cast<std::size_t>(column)])))
      return false;
  }
  return true;
}

// Every cell the terminal shows matches the screen cell at `top`, 80
// columns or more wide.
void expectShows(const TestTerminal& terminal, const Screen& screen, TerminalSize size, int top) {
  const int rows = std::min(size.rows, Screen::rowCount);
  const int columns = std::min(size.columns, Screen::columnCount);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      ASSERT_TRUE(sameGlyph(terminal.at(row, column), expectedGlyph(screen.cell(top + row - 1, column))))
          << "terminal cell " << row << "," << column;
    }
  }
}

// The lines a screen row takes on a terminal `columns` wide, below 80: its
// text up to the last cell that shows something and, on the cursor's row,
// the cursor's place, wrapped.
int wrappedHeight(const Screen& screen, int row, int columns) {
  int length = 0;
  for (int column = 1; column <= Screen::columnCount; ++column) {
    if (!screen.cell(row, column).showsNothing()) length = column;
  }
  if (row == screen.cursorRow()) length = std::max(length, std::min(screen.cursorColumn(), Screen::columnCount));
  return std::max(1, (length + columns - 1) / columns);
}

// The first row a narrow terminal shows after `top`: moved down as little
// as the cursor's row needs to be on its lines, or up to it.
int wrappedTop(int top, const Screen& screen, TerminalSize size) {
  top = std::min(top, screen.cursorRow());
  auto lines = [&] {
    int count = 0;
    for (int row = top; row <= screen.cursorRow(); ++row) count += wrappedHeight(screen, row, size.columns);
    return count;
  };
  while (top < screen.cursorRow() && lines() > size.rows) ++top;
  return top;
}

// A narrow terminal shows the screen's rows from `top` wrapped, each on
// its lines, the terminal's own blanks past the screen's 80 columns and
// below its last row;
// the cursor's line and column, where the cursor shows.
void expectShowsWrapped(const TestTerminal& terminal, const Screen& screen, TerminalSize size, int top) {
  int line = 1;
  for (int row = top; row <= Screen::rowCount + size.rows && line <= size.rows; ++row) {
    const int height = row <= Screen::rowCount ? wrappedHeight(screen, row, size.columns) : 1;
    for (int part = 0; part < height && line <= size.rows; ++part, ++line) {
      for (int column = 1; column <= size.columns; ++column) {
        const int screenColumn = part * size.columns + column;
        const bool onTheScreen = row <= Screen::rowCount && screenColumn <= Screen::columnCount;
        const TestTerminal::Glyph glyph =
            onTheScreen ? expectedGlyph(screen.cell(row, screenColumn)) : TestTerminal::Glyph{};
        ASSERT_TRUE(sameGlyph(terminal.at(line, column), glyph))
            << "terminal cell " << line << "," << column << " for screen row " << row;
      }
    }
    if (row == screen.cursorRow() && screen.cursorShape() != CursorShape::hidden) {
      const int column = std::min(screen.cursorColumn(), Screen::columnCount);
      EXPECT_EQ(terminal.row(), line - height + (column - 1) / size.columns);
      EXPECT_EQ(terminal.column(), (column - 1) % size.columns + 1);
    }
  }
}

Screen screenWithText(const std::string& text, std::uint8_t attribute = 7) {
  Screen screen;
  screen.clear(7);
  for (char c : text) screen.placeCharacter(static_cast<std::uint8_t>(c), attribute);
  return screen;
}

constexpr TerminalSize full{25, 80};

std::string frameOf(Renderer& renderer, const Screen& screen, TerminalSize size) {
  std::string frame;
  renderer.render(screen, size, frame);
  return frame;
}

TEST(Renderer, FirstFrameRepaintsEverythingOnTheMainScreen) {
  Renderer renderer;
  const Screen screen = screenWithText("Ciao");
  const std::string frame = frameOf(renderer, screen, full);
  // Default colours, then every row on a line of its own below the
  // shell's, which scroll away; never the alternate screen, never an erase
  // of the whole terminal, no cursor position at all.
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[?25l\r\n\x1b[37;40mCiao ", 0), 0u);
  EXPECT_EQ(frame.find('H'), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[?1049"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos);
  TestTerminal terminal(full);
  terminal.apply(frame);
  expectShows(terminal, screen, full, 1);
  EXPECT_FALSE(terminal.cursorShown());
}

// The shell's lines down to the cursor's row go into the scrollback, in
// order, whatever the size of the terminal; what was below the cursor is
// drawn over.
TEST(Renderer, FirstFrameScrollsTheShellsLinesIntoTheScrollback) {
  for (TerminalSize size :
       {full, TerminalSize{24, 80}, TerminalSize{50, 80}, TerminalSize{40, 120}, TerminalSize{10, 40}}) {
    TestTerminal terminal(size);
    terminal.showShellLines(4);
    Renderer renderer;
    const Screen screen = screenWithText("Ciao");
    terminal.apply(frameOf(renderer, screen, size));
    ASSERT_EQ(terminal.scrollback().size(), 4u) << size.rows;
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(terminal.scrollback()[static_cast<std::size_t>(row)][0].character, U'$');
    EXPECT_EQ(terminal.scrollback()[3][0].character, U' ');
    expectShows(terminal, screen, size, 1);
  }
}

TEST(Renderer, SendsOnlyWhatChanged) {
  Renderer renderer;
  Screen screen = screenWithText("12");
  frameOf(renderer, screen, full);
  EXPECT_EQ(frameOf(renderer, screen, full), "");
  screen.placeCharacter('3', 7);
  EXPECT_EQ(frameOf(renderer, screen, full), "\x1b[2C3");
  screen.placeCharacter('4', 7);
  screen.placeCharacter('5', 15);
  EXPECT_EQ(frameOf(renderer, screen, full), "4\x1b[97m5");  // already in place; one colour change
  screen.setCell(1, 10, Cell{'x', 15});
  EXPECT_EQ(frameOf(renderer, screen, full), "\x1b[4Cx");  // a short move; the pen is still bright white
}

TEST(Renderer, MapsPcColoursOntoAnsiColours) {
  struct ColourCase {
    std::uint8_t attribute;
    std::string sgr;  // from light grey on black
  };
  const ColourCase cases[] = {
      {0x00, "\x1b[30m"}, {0x01, "\x1b[34m"}, {0x02, "\x1b[32m"},    {0x03, "\x1b[36m"},
      {0x04, "\x1b[31m"}, {0x05, "\x1b[35m"}, {0x06, "\x1b[33m"},    {0x07, ""},
      {0x08, "\x1b[90m"}, {0x09, "\x1b[94m"}, {0x0A, "\x1b[92m"},    {0x0B, "\x1b[96m"},
      {0x0C, "\x1b[91m"}, {0x0D, "\x1b[95m"}, {0x0E, "\x1b[93m"},    {0x0F, "\x1b[97m"},
      {0x17, "\x1b[44m"}, {0x27, "\x1b[42m"}, {0x37, "\x1b[46m"},    {0x47, "\x1b[41m"},
      {0x57, "\x1b[45m"}, {0x67, "\x1b[43m"}, {0x70, "\x1b[30;47m"}, {0x8A, "\x1b[5;92m"},  // bit 7: blinking
  };
  for (const ColourCase& c : cases) {
    Renderer renderer;
    Screen screen = screenWithText("");
    frameOf(renderer, screen, full);
    screen.setCell(1, 1, Cell{'A', c.attribute});
    EXPECT_EQ(frameOf(renderer, screen, full), c.sgr + "A") << int(c.attribute);
  }
}

TEST(Renderer, DrawsCodePage437AsUtf8) {
  Renderer renderer;
  Screen screen = screenWithText("");
  frameOf(renderer, screen, full);
  for (std::uint8_t byte : {0x8A, 0x97, 0xC9, 0x01, 0x00}) screen.placeCharacter(byte, 7);
  EXPECT_EQ(frameOf(renderer, screen, full), "\xc3\xa8\xc3\xb9\xe2\x95\x94\xe2\x98\xba ");
}

TEST(Renderer, WithoutColoursOnlyTheBlinkIsSent) {
  for (const std::uint8_t attribute : {0x00, 0x0A, 0x70, 0x8E}) {
    Renderer renderer(TerminalProfile{.colour = false});
    Screen screen = screenWithText("");
    frameOf(renderer, screen, full);
    screen.setCell(1, 1, Cell{'A', attribute});
    EXPECT_EQ(frameOf(renderer, screen, full), attribute & 0x80 ? "\x1b[5mA" : "A") << int{attribute};
  }
}

TEST(Renderer, DrawsEachCellInTheProfilesCharacterSet) {
  Renderer renderer(TerminalProfile{.charset = Charset::latin1});
  Screen screen = screenWithText("");
  frameOf(renderer, screen, full);
  for (std::uint8_t byte : {0x8A, 0x97, 0xC9, 0x01}) screen.placeCharacter(byte, 7);
  EXPECT_EQ(frameOf(renderer, screen, full), "\xe8\xf9+O");
}

TEST(Renderer, ShowsTheCursorOnlyInTheEditShapes) {
  Renderer renderer;
  Screen screen = screenWithText("x? ");
  frameOf(renderer, screen, full);
  screen.setCursorShape(CursorShape::underline);
  EXPECT_EQ(frameOf(renderer, screen, full), "\x1b[3C\x1b[4 q\x1b[?25h");
  screen.setCursorShape(CursorShape::block);
  EXPECT_EQ(frameOf(renderer, screen, full), "\x1b[2 q");
  screen.placeCharacter('7', 7);
  EXPECT_EQ(frameOf(renderer, screen, full), "\x1b[?25l7\x1b[?25h");  // hidden while drawing
  screen.setCursorShape(CursorShape::hidden);
  EXPECT_EQ(frameOf(renderer, screen, full), "\x1b[?25l");
}

TEST(Renderer, ACursorAtColumn81StandsOnColumn80) {
  Renderer renderer;
  Screen screen = screenWithText(std::string(80, 'a'));
  screen.setCursorShape(CursorShape::underline);
  TestTerminal terminal(full);
  terminal.apply(frameOf(renderer, screen, full));
  EXPECT_EQ(terminal.row(), 1);
  EXPECT_EQ(terminal.column(), 80);
  EXPECT_TRUE(terminal.cursorShown());
  EXPECT_EQ(terminal.cursorStyle(), 4);
}

// A repaint writes every row again, one below the other from the start of
// the cursor's row, and never at a fixed place: whatever the terminal
// showed above goes up into its scrollback, and what lies beside and below
// the screen is erased.
TEST(Renderer, InvalidateAndResizeRepaintEverythingBelowTheCursor) {
  Renderer renderer;
  const Screen screen = screenWithText("abc");
  frameOf(renderer, screen, full);
  renderer.invalidate();
  const std::string frame = frameOf(renderer, screen, full);
  EXPECT_EQ(frame.rfind("\x1b[0m\x1b[?25l\r\x1b[37;40mabc", 0), 0u);
  EXPECT_EQ(frame.find('H'), std::string::npos);
  const TerminalSize large{30, 100};
  TestTerminal terminal(large);
  terminal.apply("\x1b[93;44m");
  for (int row = 1; row <= large.rows; ++row)
    terminal.apply("\x1b[" + std::to_string(row) + "H" + std::string(100, '#'));
  terminal.apply("\x1b[0m");
  terminal.apply(frameOf(renderer, screen, large));
  expectShows(terminal, screen, large, 1);
  for (auto [row, column] : {std::pair{1, 81}, std::pair{25, 100}, std::pair{26, 1}, std::pair{30, 100}}) {
    EXPECT_TRUE(sameGlyph(terminal.at(row, column), TestTerminal::Glyph{}))
        << row << "," << column;  // the terminal's own
  }
  ASSERT_EQ(terminal.scrollback().size(), 29u);  // the rows above the cursor's
  for (const std::vector<TestTerminal::Glyph>& row : terminal.scrollback()) EXPECT_EQ(row[0].character, U'#');
}

// Writes a line on every row, so that the last one lands on row 25.
Screen screenReachingRow25() {
  Screen screen;
  screen.clear(7);
  for (int row = 1; row <= 24; ++row) {
    screen.placeCharacter(static_cast<std::uint8_t>('A' + row - 1), 7);
    screen.lineEnd(7);
  }
  screen.systemLineEnd();  // onto row 25
  for (char c : std::string("Hit any key")) screen.placeSystemCharacter(static_cast<std::uint8_t>(c));
  return screen;
}

// Growing by one row and one column: the one row below the screen and the
// one column beside it are erased as well.
TEST(Renderer, AResizeByOneRowAndColumnErasesWhatLiesOutsideTheScreen) {
  const Screen screen = screenReachingRow25();
  const TerminalSize larger{26, 81};
  Renderer renderer;
  frameOf(renderer, screen, full);
  TestTerminal terminal(larger);
  for (int row = 1; row <= larger.rows; ++row)
    terminal.apply("\x1b[" + std::to_string(row) + "H" + std::string(81, '#'));
  terminal.apply(frameOf(renderer, screen, larger));
  expectShows(terminal, screen, larger, 1);
  for (auto [row, column] : {std::pair{1, 81}, std::pair{25, 81}, std::pair{26, 1}, std::pair{26, 81}}) {
    EXPECT_TRUE(sameGlyph(terminal.at(row, column), TestTerminal::Glyph{})) << row << "," << column;
  }
}

TEST(Renderer, ASmallTerminalShowsThePartThatHoldsTheCursor) {
  const TerminalSize small{24, 80};
  Renderer renderer;
  Screen screen = screenWithText("top");
  TestTerminal terminal(small);
  terminal.apply(frameOf(renderer, screen, small));
  expectShows(terminal, screen, small, 1);

  screen = screenReachingRow25();
  terminal.apply(frameOf(renderer, screen, small));
  expectShows(terminal, screen, small, 2);  // rows 2..25
  // Following the cursor down scrolls the terminal: behind the blank row of
  // the start, the row that left the screen, then the screen's row 1.
  ASSERT_EQ(terminal.scrollback().size(), 3u);
  EXPECT_TRUE(showsRow(terminal.scrollback()[1], screen.scrolledOff().row(1)));
  EXPECT_TRUE(showsRow(terminal.scrollback()[2], screen.row(1)));

  screen.moveCursor(1, 1);
  terminal.apply(frameOf(renderer, screen, small));
  expectShows(terminal, screen, small, 1);
}

// Below 80 columns every row shows whole, wrapped, the cursor on the line
// and in the column where its cell is.
TEST(Renderer, ANarrowTerminalShowsTheRowsWrapped) {
  const TerminalSize narrow{10, 30};
  Renderer renderer;
  Screen screen = screenWithText("");
  for (int i = 0; i < 70; ++i) screen.placeCharacter(static_cast<std::uint8_t>('0' + i % 10), 7);
  screen.setCursorShape(CursorShape::underline);
  TestTerminal terminal(narrow);
  terminal.apply(frameOf(renderer, screen, narrow));
  expectShowsWrapped(terminal, screen, narrow, 1);  // row 1 on lines 1..3
  EXPECT_EQ(terminal.row(), 3);
  EXPECT_EQ(terminal.column(), 11);
  // Behind a text that fills its lines the cursor takes a line of its own.
  Screen filled = screenWithText(std::string(60, '7'));
  filled.setCursorShape(CursorShape::underline);
  terminal.apply(frameOf(renderer, filled, narrow));
  expectShowsWrapped(terminal, filled, narrow, 1);
  EXPECT_EQ(terminal.row(), 3);
  EXPECT_EQ(terminal.column(), 1);
}

// Prints "line <n>" for n from `first` to `last`, each with a line end.
void printLines(Screen& screen, int first, int last) {
  for (int n = first; n <= last; ++n) {
    for (char c : "line " + std::to_string(n))
      screen.placeCharacter(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(9 + n % 6));
    screen.lineEnd(7);
  }
}

// Every row that left the screen since `first` stands in the scrollback,
// in order and unchanged, behind the `before` rows that were there.
void expectScrollbackHoldsTheLog(const TestTerminal& terminal, const Screen& screen, std::size_t before) {
  const console::ScrollLog& log = screen.scrolledOff();
  ASSERT_EQ(terminal.scrollback().size(), before + log.count());
  for (std::uint64_t number = log.firstKept(); number <= log.count(); ++number) {
    ASSERT_TRUE(showsRow(terminal.scrollback()[before + number - 1], log.row(number))) << "row " << number;
  }
}

// Whatever the terminal's size and however many rows scroll between two
// frames (one, a few, more than a screenful), every row that leaves the
// screen reaches the scrollback as it left, the terminal shows the screen,
// and what lies beside and below the screen keeps the terminal's colours.
TEST(Renderer, RowsLeavingTheScreenGoIntoTheScrollbackInOrder) {
  for (TerminalSize size : {full, TerminalSize{24, 80}, TerminalSize{50, 80}, TerminalSize{40, 120}}) {
    for (int perFrame : {1, 7, 60}) {
      Renderer renderer;
      Screen screen = screenWithText("");
      TestTerminal terminal(size);
      terminal.apply(frameOf(renderer, screen, size));
      const std::size_t before = terminal.scrollback().size();
      for (int next = 1; next <= 200; next += perFrame) {
        printLines(screen, next, next + perFrame - 1);
        terminal.apply(frameOf(renderer, screen, size));
        expectShows(terminal, screen, size, 1);
        ASSERT_FALSE(HasFatalFailure()) << size.rows << "x" << size.columns << ", " << perFrame << " a frame";
      }
      expectScrollbackHoldsTheLog(terminal, screen, before);
      if (size.rows > Screen::rowCount) {
        EXPECT_TRUE(sameGlyph(terminal.at(size.rows, size.columns), TestTerminal::Glyph{}));
      }
    }
  }
}

// The 80-character row that begins with "line <n>" and shows something in
// every column.
std::u32string fullRowText(int n) {
  std::string text = "line " + std::to_string(n) + " ";
  while (text.size() < 80) text += static_cast<char>('a' + text.size() % 26);
  return {text.begin(), text.end()};
}

// Prints the rows fullRowText gives for `first` to `last`.
void printFullRows(Screen& screen, int first, int last) {
  for (int n = first; n <= last; ++n) {
    for (char32_t c : fullRowText(n)) screen.placeCharacter(static_cast<std::uint8_t>(c), 15);
    screen.lineEnd(7);
  }
}

std::u32string textOf(const console::ScreenRow& cells) {
  std::u32string text;
  for (const Cell& cell : cells) text += console::cp437ToUnicode(cell.character);
  text.erase(text.find_last_not_of(U' ') + 1);
  return text;
}

// Below 80 columns a row cannot be drawn in place: each row that leaves
// the screen is written whole, the terminal wraps it, and the scrollback
// holds every character of it, whatever the frames carry.
TEST(Renderer, RowsLeavingANarrowTerminalReachTheScrollbackWhole) {
  for (TerminalSize size : {TerminalSize{24, 79}, TerminalSize{25, 60}, TerminalSize{10, 20}, TerminalSize{3, 20}}) {
    for (int perFrame : {1, 7, 60}) {
      Renderer renderer;
      Screen screen = screenWithText("");
      TestTerminal terminal(size);
      terminal.apply(frameOf(renderer, screen, size));
      const std::size_t before = terminal.lines(false).size();
      int top = 1;
      for (int next = 1; next <= 200; next += perFrame) {
        printFullRows(screen, next, next + perFrame - 1);
        terminal.apply(frameOf(renderer, screen, size));
        top = wrappedTop(top, screen, size);
        expectShowsWrapped(terminal, screen, size, top);
        ASSERT_FALSE(HasFatalFailure()) << size.rows << "x" << size.columns << ", " << perFrame << " a frame";
      }
      const std::vector<std::u32string> lines = terminal.lines(false);
      const console::ScrollLog& log = screen.scrolledOff();
      ASSERT_GE(lines.size(), before + log.count() - 25) << size.rows << "x" << size.columns;
      for (std::uint64_t number = 1; number <= log.count(); ++number) {
        const std::size_t at = before + number - 1;
        ASSERT_LT(at, lines.size()) << "row " << number;
        ASSERT_EQ(lines[at], textOf(log.row(number))) << size.rows << "x" << size.columns << ", row " << number;
      }
    }
  }
}

// More rows than the log's capacity leave the screen between two frames
// (keys typed ahead, a whole result at once): the log keeps every one not
// yet drawn, and all reach the scrollback in order.
TEST(Renderer, MoreRowsThanTheLogsCapacityBetweenTwoFramesAllReachTheScrollback) {
  Renderer renderer;
  Screen screen = screenWithText("");
  TestTerminal terminal(full);
  terminal.apply(frameOf(renderer, screen, full));
  const std::size_t before = terminal.scrollback().size();
  printLines(screen, 1, console::ScrollLog::capacity + 100);
  terminal.apply(frameOf(renderer, screen, full));
  expectScrollbackHoldsTheLog(terminal, screen, before);
  expectShows(terminal, screen, full, 1);
}

// What lies below the screen's 25 rows on a narrow terminal taller than
// them is erased at each repaint, from row 26 on.
TEST(Renderer, ANarrowTerminalTallerThanTheScreenIsErasedBelowIt) {
  const TerminalSize tall{26, 40};
  Renderer renderer;
  const Screen screen = screenWithText("Ciao");
  TestTerminal terminal(tall);
  terminal.apply(frameOf(renderer, screen, tall));
  terminal.apply("\x1b[26;1HXYZ");  // another program's output
  renderer.invalidate();
  terminal.apply(frameOf(renderer, screen, tall));
  EXPECT_TRUE(sameGlyph(terminal.at(26, 1), TestTerminal::Glyph{}));
  expectShowsWrapped(terminal, screen, tall, 1);
}

// The numbers n of the rows "line <n>" the terminal holds, in order.
std::vector<int> lineNumbers(const TestTerminal& terminal) {
  std::vector<int> numbers;
  for (const std::u32string& line : terminal.lines()) {
    if (line.rfind(U"line ", 0) != 0) continue;
    int n = 0;
    for (std::size_t i = 5; i < line.size() && line[i] >= U'0' && line[i] <= U'9'; ++i)
      n = n * 10 + static_cast<int>(line[i] - U'0');
    numbers.push_back(n);
  }
  return numbers;
}

// Rows 1..last all stand in `numbers` in order, none missing, and no
// more than `spare` other rows (repeated or drawn over) between them.
testing::AssertionResult everyRowInOrder(const std::vector<int>& numbers, int last, std::size_t spare) {
  int next = 1;
  for (int n : numbers) {
    if (n == next) ++next;
  }
  if (next <= last) return testing::AssertionFailure() << "row " << next << " is lost";
  if (numbers.size() > static_cast<std::size_t>(last) + spare) {
    return testing::AssertionFailure() << numbers.size() - static_cast<std::size_t>(last) << " rows too many";
  }
  return testing::AssertionSuccess();
}

struct ResizeCase {
  const char* what;
  std::vector<TerminalSize> sizes;
};

// Resizes at any moment, between frames or while a frame is still on its
// way: whether the terminal pulls its scrollback back or adds blank rows,
// every row that left the screen stays in its scrollback, in order, at
// most a screenful of rows twice.
TEST(Renderer, RowsSurviveEveryResize) {
  std::mt19937 random(11);
  std::vector<TerminalSize> storm;
  for (int i = 0; i < 40; ++i)
    storm.push_back({static_cast<int>(2 + random() % 60), static_cast<int>(20 + random() % 100)});
  const ResizeCase cases[] = {
      {"one row less and back", {{25, 80}, {24, 80}, {25, 80}}},
      {"80x25, 80x10, 80x60, 80x25", {{25, 80}, {10, 80}, {60, 80}, {25, 80}}},
      {"80x25, 100x30, 60x20, 80x25", {{25, 80}, {30, 100}, {20, 60}, {25, 80}}},
      {"a storm of sizes", storm},
  };
  for (const ResizeCase& c : cases) {
    for (Growing growing : {Growing::pullsBack, Growing::addsBlankRows}) {
      for (bool underAFrame : {false, true}) {
        Renderer renderer;
        Screen screen = screenWithText("");
        TerminalSize size = c.sizes.front();
        TestTerminal terminal(size);
        terminal.apply(frameOf(renderer, screen, size));
        int printed = 0;
        std::size_t spare = 0;  // the rows that may come twice: a screenful, the larger, for each resize
        for (std::size_t step = 0; step < c.sizes.size() * 3; ++step) {
          const int count = static_cast<int>(random() % 40);
          printFullRows(screen, printed + 1, printed + count);
          printed += count;
          const std::string frame = frameOf(renderer, screen, size);
          // A resize between two rows of the frame, or after it.
          std::size_t cut = frame.size();
          if (underAFrame && !frame.empty()) cut = frame.find('\n', random() % frame.size());
          terminal.apply(frame.substr(0, cut));
          if (step % 3 == 2) {
            const TerminalSize before = size;
            size = c.sizes[(step / 3 + 1) % c.sizes.size()];
            terminal.resize(size, growing);
            spare += static_cast<std::size_t>(std::max(before.rows, size.rows));
          }
          if (cut < frame.size()) terminal.apply(frame.substr(cut));
        }
        size = {25, 80};
        terminal.resize(size, growing);
        spare += static_cast<std::size_t>(size.rows);
        terminal.apply(frameOf(renderer, screen, size));
        EXPECT_TRUE(everyRowInOrder(lineNumbers(terminal), printed, spare))
            << c.what << (growing == Growing::pullsBack ? ", pulled back" : ", blank rows")
            << (underAFrame ? ", under a frame" : "");
      }
    }
  }
}

// The frame for `size`, with the terminal's answer when the renderer asks
// where its cursor is.
std::string answeredFrameOf(Renderer& renderer, const Screen& screen, TerminalSize size, const TestTerminal& terminal) {
  std::optional<CursorPosition> reported;
  if (renderer.asksCursorPosition(size)) reported = CursorPosition{terminal.row(), terminal.column()};
  std::string frame;
  renderer.render(screen, size, frame, reported);
  return frame;
}

// Where the terminal says where its cursor went, a resize of a terminal 80
// columns wide or more repeats no row: what it pulled back out of its
// scrollback or pushed up into it is known, and where the screen's top
// rows are in the scrollback already (a terminal that adds blank rows as
// it grows) the part shown starts below them. A resize that meets a frame
// on its way may leave the frame's moves up short, at the terminal's top:
// the repaint after it may then write rows again, a screenful at most, as
// without an answer.
TEST(Renderer, AResizeThatTheTerminalAnswersRepeatsNoRow) {
  std::mt19937 random(13);
  std::vector<TerminalSize> storm;
  for (int i = 0; i < 40; ++i)
    storm.push_back({static_cast<int>(2 + random() % 60), static_cast<int>(80 + random() % 100)});
  const ResizeCase cases[] = {
      {"one row less and back", {{25, 80}, {24, 80}, {25, 80}}},
      {"80x25, 80x10, 80x60, 80x25", {{25, 80}, {10, 80}, {60, 80}, {25, 80}}},
      {"80x25, 100x30, 120x20, 80x25", {{25, 80}, {30, 100}, {20, 120}, {25, 80}}},
      {"a storm of sizes", storm},
  };
  for (const ResizeCase& c : cases) {
    for (Growing growing : {Growing::pullsBack, Growing::addsBlankRows}) {
      for (bool underAFrame : {false, true}) {
        Renderer renderer;
        Screen screen = screenWithText("");
        TerminalSize size = c.sizes.front();
        TestTerminal terminal(size);
        terminal.apply(frameOf(renderer, screen, size));
        int printed = 0;
        std::size_t spare = 0;
        auto resize = [&](TerminalSize next) {
          if (underAFrame) spare += static_cast<std::size_t>(std::max(next.rows, size.rows));
          size = next;
          terminal.resize(size, growing);
        };
        for (std::size_t step = 0; step < c.sizes.size() * 3; ++step) {
          const int count = static_cast<int>(random() % 40);
          printFullRows(screen, printed + 1, printed + count);
          printed += count;
          const std::string frame = answeredFrameOf(renderer, screen, size, terminal);
          std::size_t cut = frame.size();
          if (underAFrame && !frame.empty()) cut = frame.find('\n', random() % frame.size());
          terminal.apply(frame.substr(0, cut));
          if (step % 3 == 2) resize(c.sizes[(step / 3 + 1) % c.sizes.size()]);
          if (cut < frame.size()) terminal.apply(frame.substr(cut));
        }
        resize({25, 80});
        terminal.apply(answeredFrameOf(renderer, screen, size, terminal));
        expectShows(terminal, screen, size, 1);
        EXPECT_TRUE(everyRowInOrder(lineNumbers(terminal), printed, spare))
            << c.what << (growing == Growing::pullsBack ? ", pulled back" : ", blank rows")
            << (underAFrame ? ", under a frame" : "");
      }
    }
  }
}

// Where the screen's cursor has gone above the rows the terminal still
// shows (they went into its scrollback as it shrank), the answer cannot
// place the part shown there: it is drawn the older way.
TEST(Renderer, ACursorAboveWhatTheTerminalStillShowsIsDrawnTheOlderWay) {
  Renderer renderer;
  Screen screen = screenWithText("");
  TestTerminal terminal(full);
  terminal.apply(frameOf(renderer, screen, full));
  printLines(screen, 1, 40);
  screen.setCell(25, 1, Cell{'z', 7});  // nothing blank below the cursor to drop
  screen.moveCursor(20, 1);
  terminal.apply(frameOf(renderer, screen, full));
  const TerminalSize small{10, 80};
  terminal.resize(small, Growing::pullsBack);  // rows 1..15 up into the scrollback
  screen.moveCursor(15, 1);
  screen.setCursorShape(CursorShape::underline);
  terminal.apply(answeredFrameOf(renderer, screen, small, terminal));
  expectShows(terminal, screen, small, 6);
  EXPECT_EQ(terminal.row(), 10);
}

// A resize of the width alone repaints: narrower than 80 columns the rows
// show wrapped, wider again each on a line of its own.
TEST(Renderer, AResizeOfTheWidthAloneRepaints) {
  Renderer renderer;
  Screen screen = screenWithText("");
  printFullRows(screen, 1, 30);
  TestTerminal terminal(full);
  terminal.apply(frameOf(renderer, screen, full));
  for (TerminalSize size : {TerminalSize{25, 60}, TerminalSize{25, 120}}) {
    terminal.resize(size, Growing::pullsBack);
    terminal.apply(frameOf(renderer, screen, size));
    if (size.columns < Screen::columnCount) {
      expectShowsWrapped(terminal, screen, size, wrappedTop(1, screen, size));
    } else {
      expectShows(terminal, screen, size, 1);
    }
  }
}

// From a frame drawn below 80 columns the renderer does not ask: a
// terminal that wraps the rows again as it resizes moves them by more than
// the cursor tells.
TEST(Renderer, OnlyARepaintAfterAWideFrameAsksWhereTheCursorIs) {
  Renderer renderer;
  const Screen screen = screenWithText("Ciao");
  EXPECT_FALSE(renderer.asksCursorPosition(full)) << "the first frame";
  frameOf(renderer, screen, full);
  EXPECT_FALSE(renderer.asksCursorPosition(full)) << "no resize";
  EXPECT_TRUE(renderer.asksCursorPosition({30, 100}));
  EXPECT_TRUE(renderer.asksCursorPosition({20, 60}));
  renderer.invalidate();
  EXPECT_TRUE(renderer.asksCursorPosition(full)) << "a repaint asked for";
  frameOf(renderer, screen, {20, 60});
  EXPECT_FALSE(renderer.asksCursorPosition(full)) << "after a narrow frame";
}

// A terminal that narrows below 80 columns and tells where its cursor
// went: the rows it still shows are written again whole, and no others.
TEST(Renderer, ANarrowingThatTheTerminalAnswersRepeatsNoRow) {
  for (Growing growing : {Growing::pullsBack, Growing::addsBlankRows}) {
    for (TerminalSize narrow : {TerminalSize{20, 60}, TerminalSize{30, 40}, TerminalSize{10, 20}}) {
      Renderer renderer;
      Screen screen = screenWithText("");
      TestTerminal terminal(full);
      terminal.apply(frameOf(renderer, screen, full));
      printFullRows(screen, 1, 100);
      terminal.apply(frameOf(renderer, screen, full));
      terminal.resize(narrow, growing);
      terminal.apply(answeredFrameOf(renderer, screen, narrow, terminal));
      printFullRows(screen, 101, 110);
      terminal.apply(answeredFrameOf(renderer, screen, narrow, terminal));
      EXPECT_TRUE(everyRowInOrder(lineNumbers(terminal), 110, 0))
          << narrow.columns << (growing == Growing::pullsBack ? ", pulled back" : ", blank rows");
    }
  }
}

// Two resizes between frames that end at the size the last frame was
// drawn for: the renderer sees no new size, only the repaint the resize
// asks for. A terminal that dropped the blank rows below the cursor when
// it shrank pulls as many scrollback rows back onto its top when it grows;
// the repaint must not draw over them.
TEST(Renderer, RowsSurviveResizesThatEndAtTheSameSize) {
  struct SameSizeCase {
    const char* what;
    std::vector<TerminalSize> sizes;  // the terminal's sizes before the repaint
  };
  const SameSizeCase cases[] = {
      {"80x25, 80x5, 80x25", {{5, 80}, {25, 80}}},
      {"80x25, 80x2, 80x40, 80x25", {{2, 80}, {40, 80}, {25, 80}}},
  };
  for (const SameSizeCase& c : cases) {
    for (Growing growing : {Growing::pullsBack, Growing::addsBlankRows}) {
      Renderer renderer;
      Screen screen = screenWithText("");
      screen.setCursorShape(CursorShape::underline);
      TestTerminal terminal(full);
      terminal.apply(frameOf(renderer, screen, full));
      printLines(screen, 1, 60);
      screen.clear(7);
      printLines(screen, 61, 62);  // the cursor below them, on row 3
      terminal.apply(frameOf(renderer, screen, full));
      std::size_t spare = 0;
      for (TerminalSize size : c.sizes) {
        terminal.resize(size, growing);
        spare += static_cast<std::size_t>(size.rows);
      }
      renderer.invalidate();
      terminal.apply(frameOf(renderer, screen, full));
      expectShows(terminal, screen, full, 1);
      EXPECT_TRUE(everyRowInOrder(lineNumbers(terminal), 62, spare))
          << c.what << (growing == Growing::pullsBack ? ", pulled back" : ", blank rows");
    }
  }
}

// Rows 1..last, each whole, stand among the terminal's lines in order, and
// no more than `spare` other rows of the kind (repeated, or taken into the
// scrollback before they were complete) between them.
testing::AssertionResult everyRowWholeInOrder(const TestTerminal& terminal, int last, std::size_t spare) {
  int next = 1;
  std::size_t rows = 0;
  for (const std::u32string& line : terminal.lines()) {
    if (line.rfind(U"line ", 0) != 0) continue;
    ++rows;
    if (next <= last && line == fullRowText(next)) ++next;
  }
  if (next <= last) return testing::AssertionFailure() << "row " << next << " of " << last << " is lost";
  if (rows > static_cast<std::size_t>(last) + spare) {
    return testing::AssertionFailure() << rows - static_cast<std::size_t>(last) << " rows too many, " << spare
                                       << " allowed";
  }
  return testing::AssertionSuccess();
}

// Resize storms faster than the frames: the program learns a size when it
// draws its next frame after a resize, and by the time the terminal takes
// the frame, or while it takes it, the size may have changed again, any
// number of times. The frames wait in a queue the terminal reads in
// pieces of any length, with resizes between them. Rows are printed in
// parts over several frames, as the digits come. Whether the terminal
// pulls its scrollback back or adds blank rows, every row reaches it whole
// and in order, at most a screenful of rows more for each resize.
TEST(Renderer, EveryFrameIsRightWhateverSizeTheTerminalHasWhenItArrives) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    for (Growing growing : {Growing::pullsBack, Growing::addsBlankRows}) {
      std::mt19937 random(seed);
      auto randomSize = [&] {
        return TerminalSize{static_cast<int>(2 + random() % 59), seed % 2 ? 80 : static_cast<int>(80 + random() % 41)};
      };
      Renderer renderer;
      Screen screen = screenWithText("");
      TestTerminal terminal(full);
      TerminalSize known = full;  // the size the program read last
      bool resized = false;       // since it read it
      std::string queue;          // written, not yet taken by the terminal
      std::size_t spare = 0;
      int printed = 0;
      std::u32string rest;  // the part of a row still to print
      auto printCharacter = [&] {
        if (rest.empty()) rest = fullRowText(++printed);
        screen.placeCharacter(static_cast<std::uint8_t>(rest.front()), 15);
        rest.erase(0, 1);
        if (rest.empty()) screen.lineEnd(7);
      };
      auto resize = [&](TerminalSize size) {
        spare += static_cast<std::size_t>(std::max(terminal.size().rows, size.rows));
        terminal.resize(size, growing);
        resized = true;
      };
      auto draw = [&] {
        if (std::exchange(resized, false)) {
          known = terminal.size();
          renderer.invalidate();
        }
        renderer.render(screen, known, queue);
      };
      for (int step = 0; step < 400; ++step) {
        switch (random() % 4) {
          case 0: {  // the terminal takes a piece of what waits, up to a control character
            const std::size_t length =
                std::min(queue.size(), queue.find_first_of("\r\n\x1b", std::min(queue.size(), random() % 3000)));
            terminal.apply(queue.substr(0, length));
            queue.erase(0, length);
            break;
          }
          case 1: resize(randomSize()); break;
          default: {  // some characters, a row or more, then a frame
            for (int count = static_cast<int>(random() % 200); count > 0; --count) printCharacter();
            draw();
          }
        }
      }
      while (!rest.empty()) printCharacter();
      resize(full);
      draw();
      terminal.apply(queue);
      ASSERT_NO_FATAL_FAILURE(expectShows(terminal, screen, full, 1)) << "seed " << seed;
      EXPECT_TRUE(everyRowWholeInOrder(terminal, printed, spare))
          << "seed " << seed << (growing == Growing::pullsBack ? ", pulled back" : ", blank rows");
    }
  }
}

// The old screen, down to its last row that shows something, goes up into
// the scrollback; the cleared screen stands where it stood.
TEST(Renderer, AClearedScreenScrollsTheOldOneIntoTheScrollback) {
  for (TerminalSize size : {full, TerminalSize{24, 80}, TerminalSize{50, 80}}) {
    Renderer renderer;
    Screen screen = screenWithText("");
    printLines(screen, 1, 10);
    TestTerminal terminal(size);
    terminal.apply(frameOf(renderer, screen, size));
    const std::size_t before = terminal.scrollback().size();
    screen.clear(7);
    printLines(screen, 11, 12);
    terminal.apply(frameOf(renderer, screen, size));
    expectShows(terminal, screen, size, 1);
    expectScrollbackHoldsTheLog(terminal, screen, before);
    EXPECT_EQ(screen.scrolledOff().count(), 10u);
  }
}

// Scrolling costs the cells of the rows that pass, not a repaint of the
// screen per row.
TEST(Renderer, ScrollingAFullRowCostsLittleMoreThanItsCharacters) {
  Renderer renderer;
  Screen screen = screenWithText("");
  frameOf(renderer, screen, full);
  for (int row = 0; row < 200; ++row) {
    for (int column = 0; column < 80; ++column)
      screen.placeCharacter(static_cast<std::uint8_t>('0' + (row + column) % 10), 15);
  }
  EXPECT_LT(frameOf(renderer, screen, full).size(), 200u * 80 * 11 / 10);
}

// Random screen changes, drawn frame by frame on terminals of several
// sizes: after every frame the terminal shows exactly the screen.
TEST(Renderer, IncrementalFramesKeepTheTerminalEqualToTheScreen) {
  for (TerminalSize size : {full, TerminalSize{24, 80}, TerminalSize{12, 50}, TerminalSize{30, 90}}) {
    std::mt19937 random(7);
    Renderer renderer;
    Screen screen;
    TestTerminal terminal(size);
    int top = 1;
    for (int frame = 0; frame < 300; ++frame) {
      for (int change = static_cast<int>(random() % 40); change > 0; --change) {
        const auto attribute = static_cast<std::uint8_t>(random() % 256);
        switch (random() % 6) {
          case 0: screen.lineEnd(attribute); break;
          case 1: screen.systemLineEnd(); break;
          case 2: screen.setCursorShape(static_cast<CursorShape>(random() % 3)); break;
          case 3:
            if (random() % 20 == 0) screen.clear(attribute);
            break;
          default: screen.placeCharacter(static_cast<std::uint8_t>(random() % 256), attribute); break;
        }
      }
      terminal.apply(frameOf(renderer, screen, size));
      if (size.columns < Screen::columnCount) {
        top = wrappedTop(top, screen, size);
        expectShowsWrapped(terminal, screen, size, top);
        if (HasFatalFailure()) return;
        continue;
      }
      const int rows = std::min(size.rows, 25);
      const int column = std::min(screen.cursorColumn(), 80);
      top = std::clamp(screen.cursorRow() < top ? screen.cursorRow() : std::max(top, screen.cursorRow() - rows + 1), 1,
                       26 - rows);
      expectShows(terminal, screen, size, top);
      if (screen.cursorShape() != CursorShape::hidden) {
        EXPECT_TRUE(terminal.cursorShown());
        EXPECT_EQ(terminal.row(), screen.cursorRow() - top + 1);
        EXPECT_EQ(terminal.column(), column);
      } else {
        EXPECT_FALSE(terminal.cursorShown());
      }
      if (HasFatalFailure()) return;
    }
    if (size.rows >= Screen::rowCount) expectScrollbackHoldsTheLog(terminal, screen, 1);
  }
}

TEST(Renderer, TheLeaveBytesLeaveTheShellBelowTheLastRowInUse) {
  struct FinishCase {
    const char* what;
    Screen screen;
    std::string expected;
  };
  Screen afterLineEnd = screenWithText("riga");
  afterLineEnd.lineEnd(7);
  Screen twoRows = screenWithText("riga");
  twoRows.lineEnd(7);
  twoRows.placeCharacter('n', 7);
  const FinishCase cases[] = {
      {"cursor at column 1 below the text", afterLineEnd, "\x1b[0m\x1b[H\r\n\x1b[0 q\x1b[?25h"},
      {"cursor behind typed text", twoRows, "\x1b[0m\x1b[2H\r\n\x1b[0 q\x1b[?25h"},
      {"an empty screen", screenWithText(""), "\x1b[0m\x1b[H\x1b[0 q\x1b[?25h"},
      {"text on row 25", screenReachingRow25(), "\x1b[0m\x1b[25H\r\n\x1b[0 q\x1b[?25h"},
  };
  for (const FinishCase& c : cases) {
    Renderer renderer;
    frameOf(renderer, c.screen, full);
    EXPECT_EQ(renderer.leaveBytes(), c.expected) << c.what;
  }
}

// The rows still on the screen at the end come whole, above the shell.
TEST(Renderer, FinishOnANarrowTerminalWritesTheRowsInUseWhole) {
  const TerminalSize narrow{10, 30};
  Renderer renderer;
  Screen screen = screenWithText("");
  printFullRows(screen, 1, 3);
  for (char c : std::string(" ? ")) screen.placeCharacter(static_cast<std::uint8_t>(c), 7);
  TestTerminal terminal(narrow);
  terminal.apply(frameOf(renderer, screen, narrow));
  terminal.apply(renderer.finish(screen));
  const std::vector<std::u32string> lines = terminal.lines();
  const auto first = std::find(lines.begin(), lines.end(), textOf(screen.row(1)));
  ASSERT_NE(first, lines.end());
  for (int row = 2; row <= 3; ++row) EXPECT_EQ(*(first + row - 1), textOf(screen.row(row)));
  EXPECT_EQ(*(first + 3), U" ?");
  EXPECT_EQ(terminal.row(), 10);  // three rows of three lines each, the prompt's, then the shell's
  EXPECT_EQ(terminal.column(), 1);
  EXPECT_TRUE(terminal.cursorShown());
}

// On a narrow terminal tall enough for every written line, the shell
// starts right below the last row in use: the row that holds the cursor
// behind typed text, not an empty row the cursor stands on at column 1.
TEST(Renderer, FinishOnANarrowTerminalLeavesTheShellBelowTheLastRowInUse) {
  const TerminalSize narrow{20, 30};
  const struct {
    const char* what;
    std::string typed;
    int shellRow;
  } cases[] = {
      {"cursor at column 1 below three full rows", "", 10},  // three rows of three lines each
      {"cursor behind a prompt", " ? ", 11},
  };
  for (const auto& c : cases) {
    Renderer renderer;
    Screen screen = screenWithText("");
    printFullRows(screen, 1, 3);
    for (char ch : c.typed) screen.placeCharacter(static_cast<std::uint8_t>(ch), 7);
    TestTerminal terminal(narrow);
    terminal.apply(frameOf(renderer, screen, narrow));
    terminal.apply(renderer.finish(screen));
    EXPECT_EQ(terminal.row(), c.shellRow) << c.what;
    EXPECT_EQ(terminal.column(), 1) << c.what;
  }
}

TEST(Renderer, TheLeaveBytesBeforeAnyFrameOnlyResetTheTerminal) {
  EXPECT_EQ(Renderer().leaveBytes(), "\x1b[0m\x1b[0 q\x1b[?25h");
}

}  // namespace
}  // namespace terminal
