#include "terminal/renderer.h"

#include <algorithm>
#include <charconv>

#include "terminal/charset.h"

namespace terminal {

using console::Cell;
using console::CursorShape;
using console::Screen;
using console::ScreenRow;
using console::ScrollLog;

namespace {

// PC colour numbers 0..7 (black, blue, green, cyan, red, magenta, brown,
// light grey) as ANSI colour numbers.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(int pcColour) { return pcColour < 8 ? 30 + ansiColour[pcColour] : 90 + ansiColour[pcColour - 8]; }

int backgroundCode(int pcColour) { return 40 + ansiColour[pcColour]; }

void appendNumber(int number, std::string& out) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}

// A cursor movement by `distance` cells in the direction `final`.
void appendMove(int distance, char final, std::string& out) {
  out += "\x1b[";
  if (distance > 1) appendNumber(distance, out);
  out += final;
}

void appendCursorPosition(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row != 1 || column != 1) appendNumber(row, out);
  if (column != 1) {
    out += ';';
    appendNumber(column, out);
  }
  out += 'H';
}

// The part of a line of `length` cells that `size` cells can show, moved
// as little as possible so that it holds `position`.
int followWindow(int first, int size, int position, int length) {
  if (position < first) first = position;
  if (position > first + size - 1) first = position - size + 1;
  return std::clamp(first, 1, length - size + 1);
}

}  // namespace

void Renderer::render(const Screen& screen, TerminalSize size, std::string& out) {
  if (!valid_ || size != size_) {
    if (shellScrolledAway_) firstShown_ = std::min(firstShown_, earliestRowAfterResize(size.rows));
    startOver(size, out);
  }
  topmostCursorRow_ = row_ > 0 ? row_ : 1;
  followCursor(screen);
  scrollAway(screen, out);
  for (int row = 1; row <= shownRows_; ++row) drawRow(row, screen.row(top_ + row - 1), out);
  placeCursor(screen, out);
}

// A terminal that grows may pull its newest scrollback rows back onto its
// top, above the row that holds the cursor, as xterm, tmux and libvterm do,
// and the rows and the cursor move down together; the repaint from the
// top-left corner would write over them. No more can come back than the
// rows the cursor can move down, counted from the highest row it took
// during the last frame (which the resize may have met anywhere). Drawn
// again from the log and scrolled off once more, they are in the
// scrollback whatever the terminal did; where it pulled nothing back, they
// stand there twice. A repaint asked for without a new size counts the
// same: resizes that end at the size of the last frame (shorter, then
// taller again) show only as the repaint, and may have pulled rows back
// all the same.
std::uint64_t Renderer::earliestRowAfterResize(int rows) const {
  const auto back = static_cast<std::uint64_t>(std::max(0, rows - topmostCursorRow_));
  return firstShown_ > back ? firstShown_ - back : 1;
}

// Default colours, nothing on the terminal known. The very first time, as
// many line feeds as the terminal has rows, given where the shell left the
// cursor, scroll the shell's lines and the cursor's row up into the
// scrollback and leave blank rows. What lies outside the 80 × 25 screen is
// erased; the screen itself is drawn cell by cell.
void Renderer::startOver(TerminalSize size, std::string& out) {
  out += "\x1b[0m";
  pen_ = Pen{};
  if (!shellScrolledAway_) {
    out.append(static_cast<std::size_t>(size.rows), '\n');
    shellScrolledAway_ = true;
  }
  size_ = size;
  shownRows_ = std::clamp(size.rows, 1, Screen::rowCount);
  shownColumns_ = std::clamp(size.columns, 1, Screen::columnCount);
  drawn_.assign(static_cast<std::size_t>(shownRows_ * shownColumns_), Cell{});
  rowKnown_.assign(static_cast<std::size_t>(shownRows_), false);
  top_ = left_ = 1;
  row_ = column_ = 0;
  cursorShown_.reset();
  shapeSent_.reset();
  valid_ = true;
  setCursorShown(false, out);
  eraseOutsideTheScreen(out);
}

// Erasing from the top-left corner would make some terminals (tmux) save
// the screen into the scrollback first, so the erasing starts beside and
// below the screen.
void Renderer::eraseOutsideTheScreen(std::string& out) {
  if (size_.columns > Screen::columnCount) {
    for (int row = 1; row <= shownRows_; ++row) {
      moveTo(row, Screen::columnCount + 1, out);
      out += "\x1b[K";
    }
  }
  if (size_.rows > Screen::rowCount) {
    moveTo(Screen::rowCount + 1, 1, out);
    out += "\x1b[J";
  }
}

void Renderer::followCursor(const Screen& screen) {
  const int column = std::min(screen.cursorColumn(), Screen::columnCount);
  top_ = followWindow(top_, shownRows_, screen.cursorRow(), Screen::rowCount);
  left_ = followWindow(left_, shownColumns_, column, Screen::columnCount);
}

// Brings the first shown row, screen row top_, to terminal row 1 by
// scrolling the terminal. The rows on the terminal that leave are brought
// up to date; the tape rows after them are written one below the other
// from the screen's last row, as a program's output runs, and the terminal
// scrolls them up; on a terminal taller than the screen, line feeds at its
// bottom row then lift the screen back to its top. Only the rows that leave
// are drawn at a fixed place; everything else moves from the cursor, so a
// resize while the terminal takes the frame shifts it as a whole and loses
// nothing.
void Renderer::scrollAway(const Screen& screen, std::string& out) {
  const ScrollLog& log = screen.scrolledOff();
  const std::uint64_t wanted = log.count() + static_cast<std::uint64_t>(top_);
  firstShown_ = std::max(firstShown_, log.firstKept());  // rows the log no longer keeps are passed over
  if (wanted < firstShown_) {
    firstShown_ = wanted;  // the shown part moved back up: it is drawn in place
    return;
  }
  if (firstShown_ == wanted) return;
  if (shownColumns_ < Screen::columnCount) {
    writeAwayWhole(screen, wanted, out);
    return;
  }
  const std::uint64_t leaving = wanted - firstShown_;
  const int leavingShown = static_cast<int>(std::min<std::uint64_t>(leaving, static_cast<std::uint64_t>(shownRows_)));
  for (int row = 1; row <= leavingShown; ++row)
    drawRow(row, tapeRow(screen, firstShown_ + static_cast<std::uint64_t>(row) - 1), out);
  setCursorShown(false, out);
  moveTo(shownRows_, 1, out);
  std::vector<Cell> written;  // the rows written below that stay on the screen
  for (std::uint64_t number = firstShown_ + static_cast<std::uint64_t>(shownRows_);
       number < wanted + static_cast<std::uint64_t>(shownRows_); ++number) {
    // Beside the screen, the row a line feed brings in keeps the terminal's
    // own colours.
    if (size_.columns > Screen::columnCount) resetPen(out);
    out += "\r\n";
    const ScreenRow& cells = tapeRow(screen, number);
    for (const Cell& cell : cells) {
      setPen(cell.attribute, out);
      appendGlyph(profile_.charset, cell.character, out);
    }
    if (number >= wanted) written.insert(written.end(), cells.begin(), cells.end());
  }
  row_ = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size_.rows),
                                                  static_cast<std::uint64_t>(shownRows_) + leaving));
  column_ = Screen::columnCount + 1;
  const int lift =
      static_cast<int>(std::min<std::uint64_t>(leaving, static_cast<std::uint64_t>(size_.rows - shownRows_)));
  if (lift > 0) {
    resetPen(out);
    moveTo(size_.rows, 1, out);
    out.append(static_cast<std::size_t>(lift), '\n');
  }
  keepDrawn(leavingShown, written);
  firstShown_ = wanted;
}

// What the terminal shows after the scrolling: the screen rows that stayed
// moved up by `rowsUp`, the rows written below at the end.
void Renderer::keepDrawn(int rowsUp, const std::vector<Cell>& written) {
  const auto cellsLeaving = static_cast<std::ptrdiff_t>(rowsUp) * shownColumns_;
  std::copy(drawn_.begin() + cellsLeaving, drawn_.end(), drawn_.begin());
  std::copy(rowKnown_.begin() + rowsUp, rowKnown_.end(), rowKnown_.begin());
  std::copy(written.begin(), written.end(), drawn_.end() - static_cast<std::ptrdiff_t>(written.size()));
  std::fill(rowKnown_.end() - static_cast<std::ptrdiff_t>(written.size()) / shownColumns_, rowKnown_.end(), true);
}

// A terminal narrower than the screen gets each row whole: the rows that
// leave are written one below the other from its first row and the
// terminal wraps them, so that every character reaches the scrollback; its
// own scrolling and then line feeds at its bottom row take them up there.
void Renderer::writeAwayWhole(const Screen& screen, std::uint64_t wanted, std::string& out) {
  const int row = writeRowsWhole(screen, firstShown_, wanted, out);
  firstShown_ = wanted;
  moveTo(size_.rows, 1, out);
  out.append(static_cast<std::size_t>(row - 1), '\n');
  std::fill(rowKnown_.begin(), rowKnown_.end(), false);
}

// Blanks the terminal and writes the tape rows from `first` up to `end`
// whole from its first row; returns the terminal row below the last
// written, where the cursor stands at column 1.
int Renderer::writeRowsWhole(const Screen& screen, std::uint64_t first, std::uint64_t end, std::string& out) {
  setCursorShown(false, out);
  resetPen(out);
  // Erasing from the top-left corner would make tmux save the screen first.
  moveTo(1, 2, out);
  out += "\x1b[J";
  moveTo(1, 1, out);
  out += "\x1b[K";
  int row = 1;
  for (std::uint64_t number = first; number < end; ++number) {
    const ScreenRow& cells = tapeRow(screen, number);
    const int length = lengthShown(cells);
    for (int column = 0; column < length; ++column) {
      const Cell& cell = cells[static_cast<std::size_t>(column)];
      setPen(cell.attribute, out);
      appendGlyph(profile_.charset, cell.character, out);
    }
    resetPen(out);  // the rows a line feed brings in take the terminal's own colours
    out += "\r\n";
    row = std::min(size_.rows, row + std::max(1, (length + size_.columns - 1) / size_.columns));
  }
  row_ = row;
  column_ = 1;
  return row;
}

// The cells of a row up to the last that shows something.
int Renderer::lengthShown(const ScreenRow& cells) {
  const auto last = std::find_if(cells.rbegin(), cells.rend(), [](const Cell& cell) { return !cell.showsNothing(); });
  return static_cast<int>(cells.rend() - last);
}

const ScreenRow& Renderer::tapeRow(const Screen& screen, std::uint64_t number) const {
  const ScrollLog& log = screen.scrolledOff();
  if (number <= log.count()) return log.row(number);
  return screen.row(static_cast<int>(number - log.count()));
}

void Renderer::drawRow(int row, const ScreenRow& wanted, std::string& out) {
  const bool known = rowKnown_[static_cast<std::size_t>(row - 1)];
  Cell* shown = drawn_.data() + static_cast<std::ptrdiff_t>(row - 1) * shownColumns_;
  for (int column = 1; column <= shownColumns_; ++column) {
    const Cell& cell = wanted[static_cast<std::size_t>(left_ + column - 2)];
    if (known && shown[column - 1] == cell) continue;
    setCursorShown(false, out);  // no cursor flickering across the changes
    moveTo(row, column, out);
    setPen(cell.attribute, out);
    appendGlyph(profile_.charset, cell.character, out);
    shown[column - 1] = cell;
    // Behind the terminal's last column the cursor waits to wrap; no move
    // counts on that place, as every later cell lies before it or below.
    column_ = column + 1;
  }
  rowKnown_[static_cast<std::size_t>(row - 1)] = true;
}

void Renderer::placeCursor(const Screen& screen, std::string& out) {
  cursorRow_ = screen.cursorRow() - top_ + 1;
  cursorColumn_ = screen.cursorColumn();
  const CursorShape shape = screen.cursorShape();
  if (shape == CursorShape::hidden) {
    setCursorShown(false, out);
    return;
  }
  moveTo(cursorRow_, std::min(cursorColumn_, Screen::columnCount) - left_ + 1, out);
  if (shapeSent_ != shape) {
    out += shape == CursorShape::underline ? "\x1b[4 q" : "\x1b[2 q";
    shapeSent_ = shape;
  }
  setCursorShown(true, out);
}

// Once the cursor's place is known, every move goes from it: forward on
// the same row, else to the row's start, up or down, and forward. A
// terminal that resizes shifts its rows and the cursor together, so a frame
// made for the old size still lands where it should. None of these moves
// scrolls.
void Renderer::moveTo(int row, int column, std::string& out) {
  topmostCursorRow_ = std::min(topmostCursorRow_, row);
  if (row == row_ && column == column_) return;
  if (row_ == 0) {
    appendCursorPosition(row, column, out);
  } else if (row == row_ && column > column_) {
    appendMove(column - column_, 'C', out);
  } else {
    out += '\r';
    if (row != row_) appendMove(std::abs(row - row_), row < row_ ? 'A' : 'B', out);
    if (column > 1) appendMove(column - 1, 'C', out);
  }
  row_ = row;
  column_ = column;
}

// Only the parts of the SGR state that change are sent. Without colours
// the terminal's own ones stay.
void Renderer::setPen(std::uint8_t attribute, std::string& out) {
  const bool blink = (attribute & 0x80) != 0;
  const Pen wanted = profile_.colour ? Pen{attribute & 0x0F, (attribute >> 4) & 0x07, blink} : Pen{-1, -1, blink};
  if (wanted == pen_) return;
  out += "\x1b[";
  const char* separator = "";
  auto add = [&](int code) {
    out += separator;
    appendNumber(code, out);
    separator = ";";
  };
  if (wanted.blink != pen_.blink) add(wanted.blink ? 5 : 25);
  if (wanted.foreground != pen_.foreground) add(foregroundCode(wanted.foreground));
  if (wanted.background != pen_.background) add(backgroundCode(wanted.background));
  out += 'm';
  pen_ = wanted;
}

void Renderer::resetPen(std::string& out) {
  if (pen_ == Pen{}) return;
  out += "\x1b[0m";
  pen_ = Pen{};
}

void Renderer::setCursorShown(bool shown, std::string& out) {
  if (cursorShown_ == shown) return;
  out += shown ? "\x1b[?25h" : "\x1b[?25l";
  cursorShown_ = shown;
}

// The last terminal row that shows something, or holds the cursor behind
// typed text; 0 when all is empty.
int Renderer::lastRowInUse() const {
  int last = cursorColumn_ > 1 ? cursorRow_ : cursorRow_ - 1;
  for (int row = last + 1; row <= shownRows_; ++row) {
    const auto begin = drawn_.begin() + (row - 1) * shownColumns_;
    if (!std::all_of(begin, begin + shownColumns_, [](const Cell& cell) { return cell.showsNothing(); })) last = row;
  }
  return std::clamp(last, 0, shownRows_);
}

// A narrow terminal shows only part of each row: the rows still in use
// are written whole, so that the shell continues below all of them.
std::string Renderer::finish(const Screen& screen) {
  if (!valid_ || shownColumns_ == Screen::columnCount) return finish();
  int last = screen.cursorColumn() > 1 ? screen.cursorRow() : screen.cursorRow() - 1;
  for (int row = last + 1; row <= Screen::rowCount; ++row) {
    if (lengthShown(screen.row(row)) > 0) last = row;
  }
  std::string out;
  writeRowsWhole(screen, firstShown_, firstShown_ + static_cast<std::uint64_t>(std::max(0, last - top_ + 1)), out);
  out += "\x1b[0 q\x1b[?25h";
  return out;
}

std::string Renderer::finish() const {
  std::string out = "\x1b[0m";
  if (valid_) {
    const int last = lastRowInUse();
    if (last == 0) {
      out += "\x1b[H";
    } else {
      appendCursorPosition(last, 1, out);
      out += "\r\n";
    }
  }
  out += "\x1b[0 q\x1b[?25h";
  return out;
}

}  // namespace terminal
