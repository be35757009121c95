// TerminalSize: a terminal's rows and columns, as its window size tells
// them; 24 × 80 where it tells none.
#pragma once

namespace terminal {

struct TerminalSize {
  int rows = 24;
  int columns = 80;
  bool operator==(const TerminalSize&) const = default;
};

}  // namespace terminal
