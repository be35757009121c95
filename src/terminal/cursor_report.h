// CursorReports: the terminal's answers to "where is your cursor?" (a
// cursor position report, ESC [ 6 n, answered by ESC [ row ; column R),
// which arrive on the input among the keys. The renderer asks after a
// resize to learn how far the terminal moved what it showed.
#pragma once

#include <chrono>
#include <optional>

namespace terminal {

struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};

class CursorReports {
 public:
  virtual ~CursorReports() = default;

  // False while an earlier question is unanswered: its answer, when it
  // comes, would be taken for the new one's.
  virtual bool mayAsk() const = 0;

  // The answer to the question just written, within `wait`; nothing when
  // none came (the terminal does not answer, or not so soon). Keys that
  // arrive meanwhile keep their place among the others.
  virtual std::optional<CursorPosition> awaitReport(std::chrono::milliseconds wait) = 0;

  static constexpr const char* question = "\x1b[6n";
};

}  // namespace terminal
