// ScrollLog: the rows that have left the top of the screen, in the order
// they left, as they were at that moment, so that a display can hand them
// on (a terminal keeps them in its scrollback). Rows are numbered from 1 by
// a running count. A row is kept until it has been handed on and `capacity`
// later rows have left (a display that draws anew after a resize may need
// them again): the log never drops a row no display has been given, however
// many leave between two frames (keys typed ahead, a paste of many cycles),
// and stays the same size once the display keeps up.
#pragma once

#include <cstdint>
#include <deque>

#include "console/cell.h"

namespace console {

class ScrollLog {
 public:
  // A whole 14000-digit result scrolls between two frames.
  static constexpr int capacity = 512;

  void add(const ScreenRow& row);

  // Every row that left so far has been handed to the display.
  void handOn();

  // The number of the last row that left; 0 before any.
  std::uint64_t count() const { return count_; }
  // The number of the oldest row still kept; count() + 1 when none is.
  std::uint64_t firstKept() const { return count_ - rows_.size() + 1; }
  // The rows that left since the last handOn().
  std::uint64_t notHandedOn() const { return count_ - handedOn_; }
  // Row `number`, from firstKept() to count().
  const ScreenRow& row(std::uint64_t number) const { return rows_[number - firstKept()]; }

 private:
  void dropSurplus();

  std::deque<ScreenRow> rows_;  // rows firstKept()..count()
  std::uint64_t count_ = 0;
  std::uint64_t handedOn_ = 0;  // the rows up to this one have been handed on
};

}  // namespace console
