// The line editor on any key stream. The input's first three bytes place
// the field (row 1 to 24, column 1 to 81) and choose the colour and the
// output (the screen, or a redirected stream); the rest are the bytes a
// terminal sends, turned into keys by the key decoder. Entries follow one
// another at the cursor until the keys run out, which ends the last one
// (as entered, or with "Input past end of file"), or until Ctrl+C ends the
// program with the break report. After each entry on the screen:
// - the line has at most 255 characters, and the field shows it, with
//   blanks behind it where it was longer before;
// - nothing else on the screen changed, but for the scrolling that a
//   field reaching below row 24 needs (row 25 never changes);
// - the cursor is hidden and stands behind the edit position.
// With a redirected output the finished line is written to it.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/failure.h"
#include "console/key_source.h"
#include "console/line_editor.h"
#include "console/output.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "fuzz_support.h"
#include "terminal/key_decoder.h"

namespace {

using console::Cell;
using console::KeyEvent;
using console::Screen;

// Hands out a fixed list of keys and keeps the ones handed out since the
// last take(), so each entry can be replayed on its own.
class RecordingKeys : public console::KeySource {
 public:
  explicit RecordingKeys(std::deque<KeyEvent> events) : events_(std::move(events)) {}
  std::optional<KeyEvent> next(console::Wait) override {
    if (events_.empty()) return KeyEvent::endOfInput();
    handedOut_.push_back(events_.front());
    events_.pop_front();
    return handedOut_.back();
  }
  void discardTypeAhead() override { events_.clear(); }
  std::vector<KeyEvent> take() { return std::exchange(handedOut_, {}); }
  bool empty() const { return events_.empty(); }

 private:
  std::deque<KeyEvent> events_;
  std::vector<KeyEvent> handedOut_;
};

// What the keys of one entry did, replayed on a LineEditor of its own.
struct Replay {
  std::string line;
  int position = 0;
  std::size_t longest = 0;  // the most characters the line held at any time
};

Replay replay(const std::vector<KeyEvent>& keys) {
  console::LineEditor editor;
  Replay result;
  for (const KeyEvent& key : keys) {
    if (key.kind == KeyEvent::Kind::redraw) continue;  // handled by the console
    const console::LineEditor::Outcome outcome = editor.apply(key);
    if (editor.line().size() > console::LineEditor::longestLine) fuzz::fault("the line grew past 255 characters");
    if (editor.position() < 0 || editor.position() > static_cast<int>(editor.line().size())) {
      fuzz::fault("edit position %d outside a line of %zu", editor.position(), editor.line().size());
    }
    result.longest = std::max(result.longest, editor.line().size());
    if (outcome != console::LineEditor::Outcome::editing && outcome != console::LineEditor::Outcome::refused) break;
  }
  result.line = editor.line();
  result.position = editor.position();
  return result;
}

using Cells = std::vector<Cell>;

Cells cellsOf(const Screen& screen) {
  Cells cells;
  for (int row = 1; row <= Screen::rowCount; ++row) {
    for (int column = 1; column <= Screen::columnCount; ++column) cells.push_back(screen.cell(row, column));
  }
  return cells;
}

const Cell& at(const Cells& cells, int row, int column) { return cells[(row - 1) * Screen::columnCount + column - 1]; }

// True when the screen is `before` scrolled up by `scrolled` rows with the
// field, starting at (startRow − scrolled, startColumn), showing the line.
bool screenShowsEntry(const Cells& before, const Screen& after, int startRow, int startColumn, int scrolled,
                      const Replay& entry, std::uint8_t attribute) {
  const int fieldRow = startRow - scrolled;
  if (fieldRow < 1) return false;
  const int fieldStart = (fieldRow - 1) * Screen::columnCount + startColumn - 1;
  for (int row = 1; row <= Screen::rowCount; ++row) {
    for (int column = 1; column <= Screen::columnCount; ++column) {
      const Cell& shown = after.cell(row, column);
      const int offset = (row - 1) * Screen::columnCount + column - 1 - fieldStart;
      if (offset >= 0 && offset < static_cast<int>(entry.line.size())) {
        if (shown != Cell{static_cast<std::uint8_t>(entry.line[offset]), attribute}) return false;
      } else if (offset >= 0 && offset < static_cast<int>(entry.longest)) {
        if (shown != Cell{' ', attribute}) return false;
      } else if (row == Screen::rowCount || row + scrolled <= Screen::windowBottom) {
        const int from = row == Screen::rowCount ? row : row + scrolled;
        if (shown != at(before, from, column)) return false;
      } else if (shown != Cell{' ', attribute}) {
        return false;  // a row that scrolling brought in
      }
    }
  }
  return true;
}

void checkCursor(const Screen& screen, int fieldRow, int startColumn, const Replay& entry) {
  if (screen.cursorShape() != console::CursorShape::hidden) fuzz::fault("the cursor is still shown after the entry");
  const int offset = startColumn - 1 + entry.position;
  int row = fieldRow + offset / Screen::columnCount;
  int column = offset % Screen::columnCount + 1;
  if (entry.position > 0 && entry.position == static_cast<int>(entry.line.size()) && column == 1) {
    --row;
    column = Screen::columnCount + 1;
  }
  if (screen.cursorRow() != row || screen.cursorColumn() != column) {
    fuzz::fault("cursor at %d,%d, expected %d,%d", screen.cursorRow(), screen.cursorColumn(), row, column);
  }
}

void fillWithPattern(Screen& screen) {
  for (int row = 1; row <= Screen::rowCount; ++row) {
    for (int column = 1; column <= Screen::columnCount; ++column) {
      screen.setCell(row, column, Cell{static_cast<std::uint8_t>('A' + (row * 7 + column) % 26), 7});
    }
  }
}

void checkScreenEntry(const Cells& before, const Screen& screen, int startRow, int startColumn, const Replay& entry,
                      std::uint8_t attribute) {
  for (int scrolled = 0; scrolled < Screen::windowBottom; ++scrolled) {
    if (screenShowsEntry(before, screen, startRow, startColumn, scrolled, entry, attribute)) {
      checkCursor(screen, startRow - scrolled, startColumn, entry);
      return;
    }
  }
  fuzz::fault("the screen does not show the entry \"%s\" where its field started (%d,%d)", entry.line.c_str(), startRow,
              startColumn);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 2048) return -1;
  const int row = data[0] % Screen::windowBottom + 1;
  const int column = data[1] % (Screen::columnCount + 1) + 1;
  const int colour = data[2] % 32;
  const bool redirected = data[2] >= 128;

  terminal::KeyDecoder decoder;
  std::deque<KeyEvent> events;
  for (std::size_t i = 3; i < size; ++i) decoder.feed(data[i], events);
  decoder.flush(events);

  Screen screen;
  fillWithPattern(screen);
  screen.moveCursor(row, column);
  RecordingKeys keys(std::move(events));
  console::StreamOutput stream;
  console::Console console(screen, keys, nullptr, redirected ? &stream : nullptr);
  console::StoppedClock clock;
  const console::ConsoleInstallation installation(console, clock);
  console.setForeground(colour);

  const console::fixtures::ExceptionFlagsWatch flags;
  try {
    for (;;) {
      const Cells before = cellsOf(screen);
      // The field starts at the cursor, or at the next row's start behind a full row.
      int startRow = screen.cursorRow();
      int startColumn = screen.cursorColumn();
      int scrolledBefore = 0;
      if (startColumn > Screen::columnCount) {
        startColumn = 1;
        if (startRow == Screen::windowBottom)
          scrolledBefore = 1;
        else
          ++startRow;
      }
      const std::size_t streamBefore = stream.pending().size();
      const std::string line = console::editLine(console);
      const Replay entry = replay(keys.take());
      if (line != entry.line)
        fuzz::fault("editLine gave \"%s\", its keys make \"%s\"", line.c_str(), entry.line.c_str());
      if (redirected) {
        if (stream.pending().substr(streamBefore) != line) fuzz::fault("the redirected output does not hold the line");
      } else {
        // A start behind a full bottom row scrolls once before the field exists.
        checkScreenEntry(before, screen, startRow + scrolledBefore, startColumn, entry, console.currentAttribute());
      }
    }
  } catch (const console::ProgramExit& exit) {
    if (exit.status != console::breakExitStatus) fuzz::fault("the editor ended the program with %d", exit.status);
  } catch (const console::Failure& failure) {
    if (failure.code != console::FailureCode::inputPastEndOfFile || !keys.empty()) {
      fuzz::fault("the editor failed with %d", static_cast<int>(failure.code));
    }
  }
  fuzz::checkNoUncheckedException(flags);
  return 0;
}
