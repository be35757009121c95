/*
 * Drives a PageMonitor with a real Screen and a page that records what it is handed. The tests
 * cover how cells are packed, that scrolled rows go out once and in order, that repeated presents
 * collapse into one frame, and how the last frame is shown.
 */
#include "browser/page_monitor.h"

#include <gtest/gtest.h>

#include <vector>

namespace browser {
namespace {

using console::CursorShape;
using console::Screen;

struct Frame {
  PackedScreen cells;
  int row, column;
  CursorShape shape;
  bool bell;
};

class WatchedPage : public Page {
 public:
  void addScrolledRows(std::span<const PackedRow> rows) override {
    // The rows are copied because the span views a buffer that the monitor reuses for the next
    // frame.
    scrolled.insert(scrolled.end(), rows.begin(), rows.end());
    ++handOvers;
  }
  void show(const PackedScreen& cells, int row, int column, CursorShape shape, bool bell) override {
    frames.push_back({cells, row, column, shape, bell});
  }
  std::vector<PackedRow> scrolled;
  int handOvers = 0;  // of scrolled rows
  std::vector<Frame> frames;
};

// Prints `count` lines "0", "1", ... in attribute 14.
void printLines(Screen& screen, int count) {
  for (int i = 0; i < count; ++i) {
    // The digit repeats after ten lines, so only the first ten rows can be told apart by it.
    screen.placeCharacter(static_cast<std::uint8_t>('0' + i % 10), 14);
    screen.lineEnd(14);
  }
}

TEST(PageMonitor, EachCellIsItsGlyphAndAttribute) {
  Screen screen;
  screen.placeCharacter(0xC9, 0x1E);  // ╔, yellow on blue
  screen.placeCharacter(0x8A, 0x8F);  // è, blinking white
  WatchedPage page;
  PageMonitor display(page);
  display.present(screen);
  display.sendFrame();
  ASSERT_EQ(page.frames.size(), 1u);
  // The glyph of 0xC9 is U+2554, and the attribute 0x1E sits above its 16 bits.
  EXPECT_EQ(page.frames[0].cells[0], 0x1E2554u);
  EXPECT_EQ(page.frames[0].cells[1], 0x8F00E8u);
  // A cell never written is a space in attribute 7.
  EXPECT_EQ(page.frames[0].cells[2], 0x070020u);
  EXPECT_EQ(page.frames[0].column, 3);
}

TEST(PageMonitor, RowsThatLeftTheTopAreHandedOnOnceInOrder) {
  Screen screen;
  WatchedPage page;
  PageMonitor display(page);
  printLines(screen, 25);  // the 24th and 25th line ends scroll
  display.present(screen);
  display.sendFrame();
  // Nothing has scrolled since the last frame, so this one must hand over no rows.
  display.present(screen);
  display.sendFrame();
  ASSERT_EQ(page.scrolled.size(), 2u);
  EXPECT_EQ(page.scrolled[0][0] & 0xFFFF, static_cast<std::uint32_t>('0'));
  EXPECT_EQ(page.scrolled[1][0] & 0xFFFF, static_cast<std::uint32_t>('1'));
  EXPECT_EQ(page.handOvers, 1);  // both rows at once, none for the frame without
  // This prints "0" again, but the row it pushes off the top is the third one printed, "2".
  printLines(screen, 1);
  display.present(screen);
  display.sendFrame();
  ASSERT_EQ(page.scrolled.size(), 3u);
  EXPECT_EQ(page.scrolled[2][0] & 0xFFFF, static_cast<std::uint32_t>('2'));
}

TEST(PageMonitor, OnlyTheLastFramePresentedIsSentAndOnceWithTheBell) {
  Screen screen;
  WatchedPage page;
  PageMonitor display(page);
  display.present(screen);
  display.bell();
  // Placed between the two presents, so the single frame sent must show it, while the bell rung
  // before it must survive the second present.
  screen.placeCharacter('x', 7);
  display.present(screen);
  display.sendFrame();
  display.sendFrame();
  ASSERT_EQ(page.frames.size(), 1u);
  EXPECT_TRUE(page.frames[0].bell);
  EXPECT_EQ(page.frames[0].cells[0] & 0xFFFF, static_cast<std::uint32_t>('x'));
  display.present(screen);
  display.sendFrame();
  ASSERT_EQ(page.frames.size(), 2u);
  EXPECT_FALSE(page.frames[1].bell);
}

TEST(PageMonitor, TheEndIsShownAtOnceWithTheCursorAsTheUnderline) {
  Screen screen;
  WatchedPage page;
  PageMonitor display(page);
  display.present(screen);
  display.finish(screen);
  // The frame presented before finish must no longer be pending, so this sends nothing.
  display.sendFrame();
  ASSERT_EQ(page.frames.size(), 1u);
  EXPECT_EQ(page.frames[0].shape, CursorShape::underline);
}

}  // namespace
}  // namespace browser
