#include "terminal/terminal_monitor.h"

#include <utility>

namespace terminal {

using console::Screen;

TerminalMonitor::TerminalMonitor(Terminal& terminal, TerminalProfile profile)
    : terminal_(terminal), renderer_(profile) {}

void TerminalMonitor::present(const Screen& screen) {
  if (std::exchange(bellRung_, false)) pending_ += Renderer::bell();
  renderer_.render(screen, terminal_.size(), pending_);
  // A signal that stops or ends the program from now on, while this frame
  // is written too, leaves the terminal as the end of the run would.
  terminal_.setLeaveBytes(renderer_.leaveBytes());
  if (!pending_.empty()) terminal_.write(pending_);
  pending_.clear();
}

void TerminalMonitor::finish(const Screen& screen) {
  if (std::exchange(bellRung_, false)) pending_ += Renderer::bell();
  renderer_.render(screen, terminal_.size(), pending_);
  pending_ += renderer_.finish(screen);
  terminal_.setLeaveBytes({});  // a signal from here on must not write them again
  terminal_.write(pending_);
  pending_.clear();
  terminal_.restore();
}

}  // namespace terminal
