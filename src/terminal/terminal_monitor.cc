#include "terminal/terminal_monitor.h"

#include <utility>

namespace terminal {

using console::Screen;

TerminalMonitor::TerminalMonitor(Terminal& terminal, TerminalProfile profile, CursorReports* reports)
    : terminal_(terminal), reports_(reports), renderer_(profile) {}

void TerminalMonitor::present(const Screen& screen) {
  if (std::exchange(bellRung_, false)) pending_ += Renderer::bell();
  TerminalSize size = terminal_.size();
  const std::optional<CursorPosition> reported = askCursorPosition(size);
  renderer_.render(screen, size, pending_, reported);
  // A signal that stops or ends the program from now on, while this frame
  // is written too, leaves the terminal as the end of the run would.
  terminal_.setLeaveBytes(renderer_.leaveBytes());
  if (!pending_.empty()) terminal_.write(pending_);
  pending_.clear();
}

// The question goes out with what waits to be written; `size` is read again
// once the answer is in, the terminal's size when it answered or later.
// After a stop the shell has written on the terminal too: what it shows
// above the cursor is no longer known, and the repaint goes the older way.
std::optional<CursorPosition> TerminalMonitor::askCursorPosition(TerminalSize& size) {
  const bool stoppedSince = std::exchange(stopsAtLastFrame_, terminal_.stops()) != terminal_.stops();
  if (stoppedSince || !reports_ || !renderer_.asksCursorPosition(size) || !reports_->mayAsk()) return std::nullopt;
  pending_ += CursorReports::question;
  terminal_.write(pending_);
  pending_.clear();
  const std::optional<CursorPosition> reported = reports_->awaitReport(reportWait);
  size = terminal_.size();
  return reported;
}

// The last frame and the bytes that end the run go in writes of their own:
// a frame that cannot be written (EIO, ENOSPC) leaves the leave bytes set,
// and the terminal's restore still writes them.
void TerminalMonitor::finish(const Screen& screen) {
  present(screen);
  terminal_.write(renderer_.finish(screen));
  terminal_.setLeaveBytes({});  // written: a signal from here on must not write them again
  terminal_.restore();
}

}  // namespace terminal
