#include "windows/console_monitor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "windows/console_calls.h"
#include "windows/standard_streams.h"

namespace windows {

using console::Cell;
using console::CursorShape;
using console::Screen;
using console::ScreenRow;
using console::ScrollLog;

namespace {

// The most rows one WriteConsoleOutputW call writes: 32 KB of cells, well
// inside what every console takes in one call.
constexpr int rowsPerWrite = 100;

CHAR_INFO consoleCell(const Cell& cell) {
  CHAR_INFO shown{};
  shown.Char.UnicodeChar = static_cast<WCHAR>(console::cp437ToUnicode(cell.character));
  shown.Attributes = static_cast<WORD>(cell.attribute & 0x7F);  // the blink bit would be a bright background
  return shown;
}

bool sameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

// The part of a line of `length` cells that `size` cells can show, moved
// as little as possible so that it holds `position`.
int followWindow(int first, int size, int position, int length) {
  if (position < first) first = position;
  if (position > first + size - 1) first = position - size + 1;
  return std::clamp(first, 1, length - size + 1);
}

// The cells of a row up to the last that shows something.
int lengthShown(const ScreenRow& cells) {
  const auto last = std::find_if(cells.rbegin(), cells.rend(), [](const Cell& cell) { return !cell.showsNothing(); });
  return static_cast<int>(cells.rend() - last);
}

// The last screen row that shows something, or holds the cursor behind
// typed text; 0 when all is empty.
int lastRowInUse(const Screen& screen) {
  int last = screen.cursorColumn() > 1 ? screen.cursorRow() : screen.cursorRow() - 1;
  for (int row = last + 1; row <= Screen::rowCount; ++row) {
    if (lengthShown(screen.row(row)) > 0) last = row;
  }
  return last;
}

const ScreenRow& tapeRow(const Screen& screen, std::uint64_t number) {
  const ScrollLog& log = screen.scrolledOff();
  if (number <= log.count()) return log.row(number);
  return screen.row(static_cast<int>(number - log.count()));
}

}  // namespace

ConsoleMonitor::ConsoleMonitor(ConsoleSession& session) : output_(session.output()), session_(session) {}

void ConsoleMonitor::present(const Screen& screen) {
  const CONSOLE_SCREEN_BUFFER_INFO info = bufferInfo();
  if (!valid_ || info.dwSize.X != width_ || info.dwSize.Y != height_) startOver(info);
  followCursor(screen);
  scrollAway(screen);
  drawRows(screen);
  placeCursor(screen);
  showScreenInWindow();
  if (std::exchange(bellRung_, false)) writeCharacters(L"\a", 1);
}

void ConsoleMonitor::finish(const Screen& screen) {
  present(screen);
  const int below = std::clamp(lastRowInUse(screen) - top_, -1, shownRows_ - 1);
  const COORD start{0, static_cast<SHORT>(base_ + std::max(below, 0))};
  consoleCalls().setConsoleCursorPosition(output_, start);
  if (below >= 0) writeCharacters(L"\n", 1);  // to the next row, the buffer scrolled at its end
  session_.restore();
}

// The buffer's size read anew; nothing of what it shows is known. The
// first time the screen goes from the row where the cursor stands (below
// the shell's lines); after a resize, from where the cursor now stands.
// Below the screen's first row the buffer keeps room for the screen and
// for the window, so that the window can show the screen from its top:
// line feeds at the bottom make it where it is lacking (in a console whose
// buffer is its window, they lift the screen to the top). The part shown
// comes within the new size at followCursor, which follows.
void ConsoleMonitor::startOver(const CONSOLE_SCREEN_BUFFER_INFO& info) {
  width_ = info.dwSize.X;
  height_ = info.dwSize.Y;
  shownRows_ = std::clamp(height_, 1, Screen::rowCount);
  shownColumns_ = std::clamp(width_, 1, Screen::columnCount);
  drawn_.assign(static_cast<std::size_t>(shownRows_ * shownColumns_), CHAR_INFO{});
  rowKnown_.assign(static_cast<std::size_t>(shownRows_), false);
  cursorSent_.reset();
  shapeSent_.reset();
  room_ = std::max(shownRows_, info.srWindow.Bottom - info.srWindow.Top + 1);
  const COORD cursor = info.dwCursorPosition;
  base_ = started_ ? cursor.Y - cursorOffset_ : cursor.Y + (cursor.X > 0 ? 1 : 0);
  base_ = std::max(base_, 0);
  started_ = valid_ = true;
  if (const int lacking = base_ + room_ - height_; lacking > 0) {
    lineFeeds(lacking);
    base_ -= lacking;
  }
}

void ConsoleMonitor::followCursor(const Screen& screen) {
  const int column = std::min(screen.cursorColumn(), Screen::columnCount);
  top_ = followWindow(top_, shownRows_, screen.cursorRow(), Screen::rowCount);
  left_ = followWindow(left_, shownColumns_, column, Screen::columnCount);
}

// Brings the first shown row, screen row top_, to buffer row base_: the
// tape rows between go into the buffer above it, and the screen moves down.
void ConsoleMonitor::scrollAway(const Screen& screen) {
  const ScrollLog& log = screen.scrolledOff();
  const std::uint64_t wanted = log.count() + static_cast<std::uint64_t>(top_);
  firstShown_ = std::max(firstShown_, log.firstKept());  // rows the log no longer keeps are passed over
  if (wanted <= firstShown_) {
    firstShown_ = wanted;  // the shown part moved back up: it is drawn in place
    return;
  }
  writeLeaving(leavingRows(screen, wanted));
  firstShown_ = wanted;
  std::fill(rowKnown_.begin(), rowKnown_.end(), false);
}

// The tape rows from firstShown_ up to `end` as buffer rows: each whole
// on one row of a buffer of 80 columns or more, wrapped onto as many as it
// needs on a narrower one.
std::vector<CHAR_INFO> ConsoleMonitor::leavingRows(const Screen& screen, std::uint64_t end) const {
  std::vector<CHAR_INFO> rows;
  for (std::uint64_t number = firstShown_; number < end; ++number) {
    const ScreenRow& cells = tapeRow(screen, number);
    const int length = shownColumns_ == Screen::columnCount ? Screen::columnCount : std::max(lengthShown(cells), 1);
    const int rowCount = (length + shownColumns_ - 1) / shownColumns_;
    for (int column = 0; column < rowCount * shownColumns_; ++column) {
      rows.push_back(consoleCell(column < length ? cells[static_cast<std::size_t>(column)] : Cell{}));
    }
  }
  return rows;
}

// Writes `rows` from buffer row base_ on, one below the other, moving the
// screen's place down behind them; where the room below runs out, line
// feeds at the buffer's bottom row scroll it, so the rows above go on up
// into what the console keeps, or out of it at its far end.
void ConsoleMonitor::writeLeaving(const std::vector<CHAR_INFO>& rows) {
  const int count = static_cast<int>(rows.size()) / shownColumns_;
  for (int written = 0; written < count;) {
    const int chunk = std::min({count - written, height_ - base_, rowsPerWrite});
    const auto first = rows.begin() + static_cast<std::ptrdiff_t>(written) * shownColumns_;
    writeCells(std::vector<CHAR_INFO>(first, first + static_cast<std::ptrdiff_t>(chunk) * shownColumns_), base_, chunk);
    base_ += chunk;
    written += chunk;
    if (const int lacking = base_ + room_ - height_; lacking > 0) {
      lineFeeds(lacking);
      base_ -= lacking;
    }
  }
}

// The shown rows that differ from what the buffer holds, from the first
// such row to the last, in one call.
void ConsoleMonitor::drawRows(const Screen& screen) {
  std::vector<CHAR_INFO> wanted(drawn_.size());
  int first = shownRows_, last = -1;
  for (int row = 0; row < shownRows_; ++row) {
    const ScreenRow& cells = screen.row(top_ + row);
    CHAR_INFO* shown = wanted.data() + static_cast<std::ptrdiff_t>(row) * shownColumns_;
    for (int column = 0; column < shownColumns_; ++column) {
      shown[column] = consoleCell(cells[static_cast<std::size_t>(left_ - 1 + column)]);
    }
    const bool same = rowKnown_[static_cast<std::size_t>(row)] &&
                      std::equal(shown, shown + shownColumns_,
                                 drawn_.begin() + static_cast<std::ptrdiff_t>(row) * shownColumns_, sameCell);
    if (!same) {
      first = std::min(first, row);
      last = row;
    }
  }
  if (last < 0) return;
  const auto begin = wanted.begin() + static_cast<std::ptrdiff_t>(first) * shownColumns_;
  writeCells(std::vector<CHAR_INFO>(begin, wanted.begin() + static_cast<std::ptrdiff_t>(last + 1) * shownColumns_),
             base_ + first, last - first + 1);
  drawn_ = std::move(wanted);
  std::fill(rowKnown_.begin(), rowKnown_.end(), true);
}

// The console's cursor stands on the screen cursor's cell, hidden or in
// the PC's shape: a repaint after a resize finds the screen by it.
void ConsoleMonitor::placeCursor(const Screen& screen) {
  cursorOffset_ = screen.cursorRow() - top_;
  const COORD position{static_cast<SHORT>(std::min(screen.cursorColumn(), Screen::columnCount) - left_),
                       static_cast<SHORT>(base_ + cursorOffset_)};
  if (!cursorSent_ || cursorSent_->X != position.X || cursorSent_->Y != position.Y) {
    consoleCalls().setConsoleCursorPosition(output_, position);
    cursorSent_ = position;
  }
  const CursorShape shape = screen.cursorShape();
  if (shapeSent_ == shape) return;
  const CONSOLE_CURSOR_INFO cursor{shape == CursorShape::block ? halfBlockCursorSize : underlineCursorSize,
                                   shape != CursorShape::hidden};
  consoleCalls().setConsoleCursorInfo(output_, &cursor);
  shapeSent_ = shape;
}

// The window brought over the screen: with its top on the screen's first
// row when it has room for the screen, else over the cursor's row.
void ConsoleMonitor::showScreenInWindow() {
  const SMALL_RECT window = bufferInfo().srWindow;
  const int rows = window.Bottom - window.Top + 1;
  const int cursorRow = base_ + cursorOffset_;
  const int top = rows >= shownRows_ ? std::clamp(base_, 0, height_ - rows)
                                     : std::clamp<int>(window.Top, cursorRow - rows + 1, cursorRow);
  if (top == window.Top) return;
  const SMALL_RECT moved{window.Left, static_cast<SHORT>(top), window.Right, static_cast<SHORT>(top + rows - 1)};
  consoleCalls().setConsoleWindowInfo(output_, TRUE, &moved);  // a console whose window is its buffer has no other
}

void ConsoleMonitor::writeCells(const std::vector<CHAR_INFO>& cells, int firstRow, int rowCount) {
  SMALL_RECT region{0, static_cast<SHORT>(firstRow), static_cast<SHORT>(shownColumns_ - 1),
                    static_cast<SHORT>(firstRow + rowCount - 1)};
  const COORD size{static_cast<SHORT>(shownColumns_), static_cast<SHORT>(rowCount)};
  if (!consoleCalls().writeConsoleOutput(output_, cells.data(), size, COORD{0, 0}, &region)) {
    throw StreamError{StandardStream::output, consoleCalls().getLastError()};
  }
}

void ConsoleMonitor::lineFeeds(int count) {
  consoleCalls().setConsoleCursorPosition(output_, COORD{0, static_cast<SHORT>(height_ - 1)});
  cursorSent_.reset();
  const std::wstring feeds(static_cast<std::size_t>(count), L'\n');
  writeCharacters(feeds.data(), static_cast<DWORD>(feeds.size()));
}

void ConsoleMonitor::writeCharacters(const wchar_t* characters, DWORD count) {
  DWORD written = 0;
  if (!consoleCalls().writeConsole(output_, characters, count, &written, nullptr)) {
    throw StreamError{StandardStream::output, consoleCalls().getLastError()};
  }
}

CONSOLE_SCREEN_BUFFER_INFO ConsoleMonitor::bufferInfo() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!consoleCalls().getConsoleScreenBufferInfo(output_, &info)) {
    throw StreamError{StandardStream::output, consoleCalls().getLastError()};
  }
  return info;
}

}  // namespace windows
