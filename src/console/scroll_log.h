// ScrollLog: the rows that have left the top of the screen, in the order
// they left, as they were at that moment, so that a display can hand them
// on (a terminal keeps them in its scrollback). Rows are numbered from 1 by
// a running count; only the latest `capacity` are kept, so the log stays
// the same size however long the program runs.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cell.h"

namespace console {

class ScrollLog {
 public:
  // More than a whole 14000-digit result scrolls between two frames.
  static constexpr int capacity = 512;

  void add(const ScreenRow& row);

  // The number of the last row that left; 0 before any.
  std::uint64_t count() const { return count_; }
  // The number of the oldest row still kept; count() + 1 when none is.
  std::uint64_t firstKept() const { return count_ - rows_.size() + 1; }
  // Row `number`, from firstKept() to count().
  const ScreenRow& row(std::uint64_t number) const { return rows_[(number - 1) % capacity]; }

 private:
  std::vector<ScreenRow> rows_;  // row n at (n - 1) % capacity once full
  std::uint64_t count_ = 0;
};

}  // namespace console
