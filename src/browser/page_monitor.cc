/*
 * Holds back each presented screen until sendFrame or finish passes it to the page, scrolled rows
 * first. Only a pointer is kept, so the screen must still exist when sendFrame runs and is packed
 * as it stands then.
 */
#include "browser/page_monitor.h"

#include <algorithm>

namespace browser {

using console::CursorShape;
using console::Screen;

void PageMonitor::sendScrolledRows(const Screen& screen) {
  const console::ScrollLog& log = screen.scrolledOff();
  // Rows are numbered from 1; those the log no longer keeps are skipped.
  const std::uint64_t first = std::max(rowsSent_ + 1, log.firstKept());
  scrolledRows_.resize(log.count() + 1 - first);
  for (std::uint64_t number = first; number <= log.count(); ++number) {
    packRowInto(log.row(number), scrolledRows_[number - first]);
  }
  if (!scrolledRows_.empty()) page_.addScrolledRows(scrolledRows_);
  rowsSent_ = log.count();
}

void PageMonitor::sendFrame() {
  if (!presented_) return;
  const Screen& screen = *presented_;
  presented_ = nullptr;
  sendScrolledRows(screen);
  page_.show(packScreen(screen), screen.cursorRow(), screen.cursorColumn(), screen.cursorShape(), bell_);
  bell_ = false;
}

void PageMonitor::finish(const Screen& screen) {
  // Drops the pending frame, so a later sendFrame cannot replace this last one.
  presented_ = nullptr;
  sendScrolledRows(screen);
  page_.show(packScreen(screen), screen.cursorRow(), screen.cursorColumn(), CursorShape::underline, bell_);
  bell_ = false;
}

}  // namespace browser
