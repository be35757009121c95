#include "console/scroll_log.h"

namespace console {

void ScrollLog::add(const ScreenRow& row) {
  rows_.push_back(row);
  ++count_;
  dropSurplus();
}

void ScrollLog::handOn() {
  handedOn_ = count_;
  dropSurplus();
}

// Rows beyond the capacity go, oldest first, once handed on.
void ScrollLog::dropSurplus() {
  while (rows_.size() > static_cast<std::size_t>(capacity) && firstKept() <= handedOn_) rows_.pop_front();
}

}  // namespace console
