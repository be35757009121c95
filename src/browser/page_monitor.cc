#include "browser/page_monitor.h"

#include <algorithm>

namespace browser {

using console::CursorShape;
using console::Screen;

void PageMonitor::sendScrolledRows(const Screen& screen) {
  const console::ScrollLog& log = screen.scrolledOff();
  scrolledRows_.clear();
  for (std::uint64_t number = std::max(rowsSent_ + 1, log.firstKept()); number <= log.count(); ++number) {
    scrolledRows_.push_back(packRow(log.row(number)));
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
  presented_ = nullptr;
  sendScrolledRows(screen);
  page_.show(packScreen(screen), screen.cursorRow(), screen.cursorColumn(), CursorShape::underline, bell_);
  bell_ = false;
}

}  // namespace browser
