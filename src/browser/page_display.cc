/*
 * Sends the page the rows that have scrolled off, then the screen itself. sendFrame acts only when
 * a screen is waiting; finish sends the one it is given, with an underline cursor.
 */
#include "browser/page_display.h"

#include <algorithm>

namespace browser {

using console::CursorShape;
using console::Screen;

void PageDisplay::sendScrolledRows(const Screen& screen) {
  const console::ScrollLog& log = screen.scrolledOff();
  // Rows the log no longer keeps are skipped: with 5 sent and 9 the first kept, sending resumes at
  // 9.
  for (std::uint64_t number = std::max(rowsSent_ + 1, log.firstKept()); number <= log.count(); ++number) {
    page_.addScrolledRow(packRow(log.row(number)));
  }
  rowsSent_ = log.count();
}

void PageDisplay::sendFrame() {
  if (!presented_) return;
  const Screen& screen = *presented_;
  presented_ = nullptr;
  sendScrolledRows(screen);
  page_.show(packScreen(screen), screen.cursorRow(), screen.cursorColumn(), screen.cursorShape(), bell_);
  bell_ = false;
}

void PageDisplay::finish(const Screen& screen) {
  presented_ = nullptr;
  sendScrolledRows(screen);
  page_.show(packScreen(screen), screen.cursorRow(), screen.cursorColumn(), CursorShape::underline, bell_);
  bell_ = false;
}

}  // namespace browser
