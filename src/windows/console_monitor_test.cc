#include "windows/console_monitor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen.h"
#include "windows/console_session.h"
#include "windows/standard_streams.h"
#include "windows/testing/fake_console.h"

namespace windows {
namespace {

using console::CursorShape;
using console::Screen;
using testing::FakeConsole;

// The screen model and the monitor on a fake console.
class ConsoleMonitorTest : public ::testing::Test {
 protected:
  explicit ConsoleMonitorTest(FakeConsole::Options options = {}) : fake_(options) { session_.enter(); }

  void print(std::string_view line, std::uint8_t attribute = 7) {
    screen_.placeText(line, attribute);
    screen_.lineEnd(attribute);
  }
  // Lines "line 1", "line 2", ... from the top.
  void printLines(int count) {
    for (int n = 1; n <= count; ++n) print("line " + std::to_string(n));
  }
  // What the shell left on a row of the buffer before the program started.
  void shellLine(int row, std::wstring_view text) {
    for (std::size_t column = 0; column < text.size(); ++column) {
      fake_.cells[static_cast<std::size_t>(row * fake_.width) + column].Char.UnicodeChar = text[column];
    }
  }
  // Row `row` of the screen as text.
  std::wstring screenRow(int row) const {
    std::wstring text;
    for (const console::Cell& cell : screen_.row(row)) text += static_cast<wchar_t>(cell.character);
    return text.substr(0, text.find_last_not_of(L' ') + 1);
  }
  // Every row the console holds, its history and then its buffer, as text.
  std::vector<std::wstring> everyRow() const {
    std::vector<std::wstring> rows = fake_.history;
    for (int row = 0; row < fake_.height; ++row) rows.push_back(fake_.rowText(row));
    return rows;
  }

  FakeConsole fake_;
  ConsoleSession session_{FakeConsole::input, FakeConsole::output};
  ConsoleMonitor monitor_{session_};
  Screen screen_;
};

TEST_F(ConsoleMonitorTest, CellsGoFromTheCursorsRowWithTheirGlyphsAndAttributes) {
  fake_.cursor = {0, 7};                    // below the shell's lines
  screen_.placeText("\x82\xC4\x01", 0x1E);  // é ─ ☺, yellow on blue
  screen_.placeText("!", 0x8F);             // blinking bright white
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(7), L"é─☺!");
  EXPECT_EQ(fake_.at(0, 7).Attributes, 0x1E);
  EXPECT_EQ(fake_.at(3, 7).Attributes, 0x0F) << "the blink bit would be a bright background";
  EXPECT_EQ(fake_.window.Top, 7) << "the window shows the screen from its top";
  EXPECT_EQ(fake_.cursor.Y, 7);
  EXPECT_EQ(fake_.cursor.X, 4);
}

TEST_F(ConsoleMonitorTest, AShellLineThatTheCursorStandsInIsKeptAndTheScreenGoesBelowIt) {
  shellLine(7, L"C:\\> powermod");
  fake_.cursor = {12, 7};
  print("x");
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(7), L"C:\\> powermod");
  EXPECT_EQ(fake_.rowText(8), L"x");
  EXPECT_EQ(fake_.window.Top, 8);
}

// The sizes in percent of the cell, as the PC draws its cursors.
TEST_F(ConsoleMonitorTest, TheCursorTakesThePcsShapesBySize) {
  const struct {
    CursorShape shape;
    DWORD size;
    BOOL visible;
  } cases[] = {{CursorShape::underline, 12, TRUE}, {CursorShape::block, 50, TRUE}, {CursorShape::hidden, 12, FALSE}};
  for (const auto& c : cases) {
    screen_.setCursorShape(c.shape);
    monitor_.present(screen_);
    EXPECT_EQ(fake_.cursorInfo.dwSize, c.size);
    EXPECT_EQ(fake_.cursorInfo.bVisible, c.visible);
  }
}

TEST_F(ConsoleMonitorTest, AFrameWritesOnlyWhatChanged) {
  print("kept");
  monitor_.present(screen_);
  fake_.cells[0].Char.UnicodeChar = L'X';  // the console's copy, which no frame should touch again
  screen_.placeText("new", 7);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(0), L"Xept");
  EXPECT_EQ(fake_.rowText(1), L"new");
}

TEST_F(ConsoleMonitorTest, ACellWhoseColourAloneChangesIsDrawnAgain) {
  print("ok");
  monitor_.present(screen_);
  screen_.setCell(1, 1, {'o', 0x4F});
  monitor_.present(screen_);
  EXPECT_EQ(fake_.at(0, 0).Attributes, 0x4F);
}

TEST_F(ConsoleMonitorTest, FinishPutsTheCursorBelowTheLastRowInUseAndGivesTheConsoleBack) {
  fake_.cursor = {0, 3};
  printLines(2);  // the cursor at the start of the row below
  screen_.setCursorShape(CursorShape::block);
  monitor_.present(screen_);
  monitor_.finish(screen_);
  EXPECT_EQ(fake_.cursor.Y, 3 + 2) << "at the start of the row below line 2";
  EXPECT_EQ(fake_.cursor.X, 0);
  EXPECT_EQ(fake_.inputMode, FakeConsole::foundInputMode);
  EXPECT_EQ(fake_.outputMode, FakeConsole::foundOutputMode);
  EXPECT_EQ(fake_.cursorInfo.dwSize, 25u);
  EXPECT_TRUE(fake_.cursorInfo.bVisible);
}

// Where the shell goes on after the last frame, the screen standing from
// buffer row 3: on the row below the last one that shows something or
// holds the cursor behind typed text; on the screen's first row when no
// row is in use.
struct FinishCase {
  const char* name;
  void (*draw)(Screen&);
  int shellRow;
};

class FinishTest : public ConsoleMonitorTest, public ::testing::WithParamInterface<FinishCase> {
 protected:
  FinishTest() : ConsoleMonitorTest({.cursorRow = 3}) {}
};

TEST_P(FinishTest, TheShellGoesOnBelowTheLastRowInUse) {
  GetParam().draw(screen_);
  monitor_.present(screen_);
  monitor_.finish(screen_);
  EXPECT_EQ(fake_.cursor.Y, GetParam().shellRow);
  EXPECT_EQ(fake_.cursor.X, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FinishTest,
                         ::testing::Values(FinishCase{"BlanksTypedBehindTheCursor",
                                                      [](Screen& screen) {
                                                        screen.placeText("x", 7);
                                                        screen.lineEnd(7);
                                                        screen.placeText("  ", 7);
                                                      },
                                                      3 + 2},
                                           FinishCase{"TextOnTheLastRow",
                                                      [](Screen& screen) {
                                                        screen.setCell(Screen::rowCount, 1, {'z', 7});
                                                      },
                                                      3 + Screen::rowCount},
                                           FinishCase{"NothingInUse", [](Screen&) {}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every row that leaves the screen's top is kept above it in order, in a
// console's tall buffer as in one whose buffer is its window (Windows
// Terminal, which keeps what scrolls out of the buffer), and in one smaller
// than the screen.
struct ScrollbackCase {
  int height, windowRows, cursorRow;
};

class ScrollbackTest : public ConsoleMonitorTest, public ::testing::WithParamInterface<ScrollbackCase> {
 protected:
  ScrollbackTest()
      : ConsoleMonitorTest(
            {.height = GetParam().height, .windowRows = GetParam().windowRows, .cursorRow = GetParam().cursorRow}) {}
};

TEST_P(ScrollbackTest, EveryRowThatLeavesTheTopStaysAboveTheScreenInOrder) {
  for (int row = 0; row < fake_.height; ++row) fake_.cells[static_cast<std::size_t>(row) * 80].Char.UnicodeChar = L'$';
  std::vector<std::wstring> expected;
  for (int count : {30, 300, 1, 5}) {  // up to the most rows the screen's log keeps between two frames
    printLines(count);
    monitor_.present(screen_);
    EXPECT_EQ(fake_.rowText(fake_.window.Top), screenRow(1)) << "the window shows the screen from its top";
    for (int n = 1; n <= count; ++n) expected.push_back(L"line " + std::to_wstring(n));
  }
  const std::vector<std::wstring> rows = everyRow();
  std::vector<std::wstring> lines;
  std::copy_if(rows.begin(), rows.end(), std::back_inserter(lines),
               [](const std::wstring& row) { return row.starts_with(L"line "); });
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(rows[0], L"$") << "the shell's first line is still kept above";
  EXPECT_EQ(fake_.rowText(fake_.cursor.Y - 1), L"line 5") << "the screen's last line, above the cursor";
}

INSTANTIATE_TEST_SUITE_P(Buffers, ScrollbackTest,
                         ::testing::Values(ScrollbackCase{2000, 30, 4},  // a console's buffer, taller than its window
                                           ScrollbackCase{30, 30, 4},    // the buffer is the window
                                           ScrollbackCase{25, 25, 24}));

class NarrowConsoleTest : public ConsoleMonitorTest {
 protected:
  NarrowConsoleTest() : ConsoleMonitorTest({.width = 30, .height = 20, .windowRows = 20}) {}
};

TEST_F(NarrowConsoleTest, ShowsThePartWithTheCursorAndWrapsTheRowsThatLeave) {
  print(std::string(70, 'a') + "END");
  print(std::string(60, 'b'));
  printLines(30);
  screen_.placeText(std::string(40, 'x'), 7);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(fake_.cursor.Y), std::wstring(29, L'x')) << "the cursor's row, up to the cursor";
  EXPECT_EQ(fake_.cursor.X, 29);
  const std::vector<std::wstring> rows = everyRow();
  const auto first = std::find(rows.begin(), rows.end(), std::wstring(30, L'a'));
  ASSERT_NE(first, rows.end());
  EXPECT_EQ(first[1], std::wstring(30, L'a'));
  EXPECT_EQ(first[2], std::wstring(10, L'a') + L"END") << "the row that left, whole";
  EXPECT_EQ(first[3], std::wstring(30, L'b'));
  EXPECT_EQ(first[4], std::wstring(30, L'b'));
  EXPECT_EQ(first[5], L"line 1") << "a row of two widths on two rows";
}

TEST_F(NarrowConsoleTest, TheShownPartFollowsTheCursorToTheLastColumnAndBack) {
  std::string row;
  for (char letter = 'A'; letter <= 'H'; ++letter) row += std::string(10, letter);
  screen_.placeText(row, 7);  // the cursor past column 80, shown on it
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(fake_.cursor.Y), L"FFFFFFFFFFGGGGGGGGGGHHHHHHHHHH");
  EXPECT_EQ(fake_.cursor.X, 29);
  screen_.lineEnd(7);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.cursor.X, 0);
  EXPECT_EQ(fake_.rowText(fake_.cursor.Y - 1), L"AAAAAAAAAABBBBBBBBBBCCCCCCCCCC");
}

// A row that leaves wrapped takes more rows of the buffer than it took on
// the screen: the screen moves down further than it scrolled, and no row of
// its old place shows through, even where a row is drawn as it was.
class TallNarrowConsoleTest : public ConsoleMonitorTest {
 protected:
  TallNarrowConsoleTest() : ConsoleMonitorTest({.width = 30, .height = 200, .windowRows = 40}) {}
};

TEST_F(TallNarrowConsoleTest, TheScreenMovesDownBehindTheRowsThatLeaveWrapped) {
  print(std::string(70, 'a'));
  print(std::string(70, 'a'));
  print("b");
  printLines(20);  // the cursor on row 24
  monitor_.present(screen_);
  print("last");  // the first row leaves, onto three rows
  monitor_.present(screen_);
  const std::vector<std::wstring> rows = everyRow();
  const std::vector<std::wstring> expected = {
      std::wstring(30, L'a'), std::wstring(30, L'a'), std::wstring(10, L'a'), std::wstring(30, L'a'), L"b", L"line 1"};
  EXPECT_EQ(std::vector<std::wstring>(rows.begin(), rows.begin() + 6), expected);
}

// A window of fewer rows than the screen keeps the cursor's row in view,
// moving as little as it can.
class ShortWindowTest : public ConsoleMonitorTest {
 protected:
  ShortWindowTest() : ConsoleMonitorTest({.windowRows = 10}) {}
};

TEST_F(ShortWindowTest, TheWindowFollowsTheCursorsRow) {
  printLines(3);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.window.Top, 0);
  printLines(15);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.cursor.Y, 18);
  EXPECT_EQ(fake_.window.Top, 9);
  EXPECT_EQ(fake_.window.Bottom, 18);
}

// Near the buffer's end the buffer scrolls until the window, taller than
// the screen, can show it from its top.
class BufferEndTest : public ConsoleMonitorTest {
 protected:
  BufferEndTest() : ConsoleMonitorTest({.height = 300, .windowRows = 30, .cursorRow = 290}) {}
};

TEST_F(BufferEndTest, TheWindowShowsTheScreenFromItsTop) {
  print("top");
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(fake_.window.Top), L"top");
  EXPECT_EQ(fake_.window.Bottom, 299);
}

TEST_F(ConsoleMonitorTest, AfterAResizeTheScreenIsDrawnAgainWhereTheCursorNowStands) {
  printLines(3);
  monitor_.present(screen_);
  fake_.resize(100, 300);
  fake_.cursor.Y += 2;  // the console rewrapped its text above the screen
  monitor_.invalidate();
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(2), L"line 1");
  EXPECT_EQ(fake_.rowText(4), L"line 3");
}

TEST_F(ConsoleMonitorTest, ABufferWhoseSizeChangedIsSeenByItsSizeBeforeItsEventIsRead) {
  printLines(3);
  monitor_.present(screen_);
  fake_.resize(80, 20);  // the size event still waits in the input
  printLines(30);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(fake_.cursor.Y - 1), L"line 30");
}

TEST_F(ConsoleMonitorTest, TheBellRingsOnceAFrame) {
  monitor_.bell();
  monitor_.bell();
  monitor_.present(screen_);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.bells, 1);
}

TEST_F(ConsoleMonitorTest, AFailedWriteIsAStreamError) {
  fake_.failWritesWith = ERROR_INVALID_HANDLE;
  print("x");
  try {
    monitor_.present(screen_);
    FAIL() << "no error";
  } catch (const StreamError& failure) {
    EXPECT_EQ(failure.stream, StandardStream::output);
    EXPECT_EQ(failure.error, static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

}  // namespace
}  // namespace windows
