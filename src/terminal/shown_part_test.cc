#include "terminal/shown_part.h"

#include <gtest/gtest.h>

#include <vector>

namespace terminal {
namespace {

using console::Cell;
using console::ScreenRow;

constexpr Cell letter{'x', 7};

ScreenRow rowOf(Cell cell) {
  ScreenRow row;
  row.fill(cell);
  return row;
}

// A row the renderer has not drawn since the terminal's content became
// unknown shows nothing known, whatever cells it holds; the knowledge of
// the rows moves with them when the terminal scrolls.
TEST(ShownPart, OnlyTheRowsDrawnSinceAStartOverAreKnown) {
  ShownPart shown;
  shown.reset({3, 80});
  EXPECT_FALSE(shown.rowShows(1, rowOf(Cell{}))) << "not drawn: not known, blank as its cells are";
  EXPECT_FALSE(shown.shows(1, 1, Cell{}));
  for (int column = 1; column <= 80; ++column) shown.draw(2, column, letter);
  shown.know(2);
  EXPECT_TRUE(shown.rowShows(2, rowOf(letter)));
  shown.scrollUp(1, std::vector<Cell>(80, Cell{}));
  EXPECT_TRUE(shown.rowShows(1, rowOf(letter))) << "row 2 moved up with what it shows";
  EXPECT_FALSE(shown.rowShows(2, rowOf(Cell{}))) << "row 3 moved up, never drawn";
  EXPECT_TRUE(shown.rowShows(3, rowOf(Cell{}))) << "the row written below";
  shown.forget();
  EXPECT_FALSE(shown.rowShows(1, rowOf(letter)));
}

}  // namespace
}  // namespace terminal
