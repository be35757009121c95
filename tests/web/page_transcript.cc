// page_transcript: the dialogue on the browser's console, built natively,
// driven by scripted keys, writing what the page is shown as JSON lines.
// The page tests run the WebAssembly build on the same keys and compare.
//
// Standard input: one key event a line, "KIND CODE" (the numbers of
// console::KeyEvent), phases separated by a line "--". Each time the
// program waits with no key left, the state goes out as one line
//   {"kind":"wait","scrolled":[[80 cells]...],"cells":[2000 cells],"cursor":[row,column,shape],"bells":N}
// (rows that left the top and bells since the line before, the frame last
// shown) and the next phase is typed; with none left the run stops. The
// end of the program gives the same line with "kind":"ended" and "status".
// Each reading of the clock is 1.234567 s later than the one before.
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "browser/page_clock.h"
#include "browser/page_run.h"
#include "dialogue/driver.h"

namespace {

using browser::PackedRow;
using browser::PackedScreen;
using console::KeyEvent;

std::vector<std::vector<KeyEvent>> readPhases(std::istream& in) {
  std::vector<std::vector<KeyEvent>> phases(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line == "--") {
      phases.emplace_back();
      continue;
    }
    std::istringstream fields(line);
    int kind = 0, code = 0;
    if (fields >> kind >> code)
      phases.back().push_back(KeyEvent{static_cast<KeyEvent::Kind>(kind), static_cast<std::uint8_t>(code)});
  }
  return phases;
}

template <typename Cells>
void writeCells(std::ostream& out, const Cells& cells) {
  out << '[';
  for (std::size_t i = 0; i < cells.size(); ++i) out << (i ? "," : "") << cells[i];
  out << ']';
}

class RecordedPage : public browser::Page {
 public:
  void addScrolledRows(std::span<const PackedRow> rows) override { scrolled_.insert(scrolled_.end(), rows.begin(), rows.end()); }
  void show(const PackedScreen& cells, int row, int column, console::CursorShape shape, bool bell) override {
    cells_ = cells;
    cursor_ = {row, column, static_cast<int>(shape)};
    bells_ += bell ? 1 : 0;
  }

  void write(std::ostream& out, const char* kind, const std::string& extra = "") {
    out << "{\"kind\":\"" << kind << "\",\"scrolled\":[";
    for (std::size_t i = 0; i < scrolled_.size(); ++i) {
      if (i) out << ',';
      writeCells(out, scrolled_[i]);
    }
    out << "],\"cells\":";
    writeCells(out, cells_);
    out << ",\"cursor\":[" << cursor_[0] << ',' << cursor_[1] << ',' << cursor_[2] << "],\"bells\":" << bells_ << extra
        << "}\n";
    scrolled_.clear();
    bells_ = 0;
  }

 private:
  std::vector<PackedRow> scrolled_;
  PackedScreen cells_{};
  std::array<int, 3> cursor_{};
  int bells_ = 0;
};

struct TranscriptDone {};

}  // namespace

int main() {
  std::vector<std::vector<KeyEvent>> phases = readPhases(std::cin);
  std::size_t nextPhase = 0;
  RecordedPage page;
  browser::PageKeySource* source = nullptr;
  browser::PageKeySource keys(
      [&] {
        page.write(std::cout, "wait");
        if (nextPhase == phases.size()) throw TranscriptDone{};
        for (const KeyEvent& event : phases[nextPhase]) source->push(event);
        ++nextPhase;
      },
      [](std::chrono::milliseconds) {});
  source = &keys;
  long long readings = 0;
  browser::PageClock clock([&] { return static_cast<double>(readings++ * 1'234'567); });
  try {
    const int status = browser::runOnPage(dialogue::runCalculator, page, keys, clock);
    page.write(std::cout, "ended", ",\"status\":" + std::to_string(status));
  } catch (const TranscriptDone&) {
  }
  return 0;
}
