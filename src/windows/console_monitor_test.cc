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

TEST_F(ConsoleMonitorTest, TheCursorTakesThePcsShapesBySize) {
  const struct {
    CursorShape shape;
    DWORD size;
    BOOL visible;
  } cases[] = {{CursorShape::underline, underlineCursorSize, TRUE},
               {CursorShape::block, halfBlockCursorSize, TRUE},
               {CursorShape::hidden, underlineCursorSize, FALSE}};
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
  for (int count : {30, 300, 5}) {  // up to the most rows the screen's log keeps between two frames
    printLines(count);
    monitor_.present(screen_);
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
  printLines(30);
  screen_.placeText(std::string(40, 'x'), 7);
  monitor_.present(screen_);
  EXPECT_EQ(fake_.rowText(fake_.cursor.Y), std::wstring(29, L'x')) << "the cursor's row, up to the cursor";
  const std::vector<std::wstring> rows = everyRow();
  const auto first = std::find(rows.begin(), rows.end(), std::wstring(30, L'a'));
  ASSERT_NE(first, rows.end());
  EXPECT_EQ(first[1], std::wstring(30, L'a'));
  EXPECT_EQ(first[2], std::wstring(10, L'a') + L"END") << "the row that left, whole";
  EXPECT_EQ(first[3], L"line 1");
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
