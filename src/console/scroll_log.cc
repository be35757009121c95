/*
 * Fills the log up to capacity, then overwrites the oldest row.
 */
#include "console/scroll_log.h"

namespace console {

void ScrollLog::add(const ScreenRow& row) {
  if (rows_.size() < capacity) {
    rows_.push_back(row);
  } else {
    rows_[count_ % capacity] = row;
  }
  ++count_;
}

}  // namespace console
