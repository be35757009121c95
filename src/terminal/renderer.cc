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
  const bool repaint = !valid_ || size != size_;
  if (repaint) {
    if (size.columns < Screen::columnCount) {
      if (shellScrolledAway_) firstShown_ = std::min(firstShown_, earliestRowAfterResize(size.rows));
      startOverNarrow(size, out);
    } else {
      startOver(size, out);
    }
  }
  topmostCursorRow_ = row_ > 0 ? row_ : 1;
  followCursor(screen);
  if (repaint && shownColumns_ == Screen::columnCount) {
    appendScreen(screen, out);
  } else {
    scrollAway(screen, out);
  }
  for (int row = 1; row <= shownRows_; ++row) drawRow(row, screen.row(top_ + row - 1), out);
  placeCursor(screen, out);
}

// A terminal narrower than the screen is drawn from its top-left corner.
// One that grows may pull its newest scrollback rows back onto its top,
// above the row that holds the cursor, as xterm, tmux and libvterm do, and
// the rows and the cursor move down together; the repaint from the
// top-left corner would write over them. No more can come back than the
// rows the cursor can move down, counted from the highest row it took
// during the last frame (which the resize may have met anywhere). Written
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

// Default colours, nothing on the terminal known but where its cursor
// stands: from there every move is made, and every cell is drawn again.
void Renderer::startOver(TerminalSize size, std::string& out) {
  out += "\x1b[0m";
  pen_ = Pen{};
  size_ = size;
  shownRows_ = std::clamp(size.rows, 1, Screen::rowCount);
  shownColumns_ = std::clamp(size.columns, 1, Screen::columnCount);
  drawn_.assign(static_cast<std::size_t>(shownRows_ * shownColumns_), Cell{});
  rowKnown_.assign(static_cast<std::size_t>(shownRows_), false);
  top_ = left_ = 1;
  cursorShown_.reset();
  shapeSent_.reset();
  valid_ = true;
  setCursorShown(false, out);
}

// A narrow terminal is drawn at fixed places. The very first time, as
// many line feeds as the terminal has rows, given where the shell left the
// cursor, scroll the shell's lines and the cursor's row up into the
// scrollback and leave blank rows; what lies below the 25 rows is erased.
// Erasing from the top-left corner would make some terminals (tmux) save
// the screen into the scrollback first, so the erasing starts below it.
void Renderer::startOverNarrow(TerminalSize size, std::string& out) {
  out += "\x1b[0m";
  if (!shellScrolledAway_) {
    out.append(static_cast<std::size_t>(size.rows), '\n');
    shellScrolledAway_ = true;
  }
  startOver(size, out);
  row_ = column_ = 0;
  if (size_.rows > Screen::rowCount) {
    moveTo(Screen::rowCount + 1, 1, out);
    out += "\x1b[J";
  }
}

// A repaint on a terminal of 80 columns or more writes the screen's rows
// one below the other from the start of the cursor's row, as a program's
// output runs, beginning with the rows that leave the screen in this
// frame; what the terminal showed above the cursor goes up into its
// scrollback above them, a screenful at most twice, and the row the
// cursor was on, maybe not yet complete there, is written over. Line
// feeds at the bottom then lift the screen to the top of a terminal taller
// than it, and what lies below is erased. Nothing is drawn at a fixed
// place: whatever size the terminal has by the time these bytes arrive,
// and whatever a grow pulled back out of its scrollback above the cursor,
// they write over none of it. The very first time they begin below the
// shell's last row, and scroll the shell's lines up the same way.
void Renderer::appendScreen(const Screen& screen, std::string& out) {
  const ScrollLog& log = screen.scrolledOff();
  const std::uint64_t wanted = log.count() + static_cast<std::uint64_t>(top_);
  const std::uint64_t from = std::clamp(firstShown_, log.firstKept(), wanted);
  if (shellScrolledAway_) out += '\r';
  std::vector<Cell> written = writeTapeRows(screen, from, wanted, shellScrolledAway_, out);
  const int lift = size_.rows - shownRows_;
  if (lift > 0) {
    resetPen(out);
    out += "\r\n\x1b[J";
    out.append(static_cast<std::size_t>(lift - 1), '\n');
  }
  row_ = size_.rows;
  column_ = lift > 0 ? 1 : Screen::columnCount + 1;
  drawn_ = std::move(written);
  std::fill(rowKnown_.begin(), rowKnown_.end(), true);
  firstShown_ = wanted;
  shellScrolledAway_ = true;
}

// Writes `cells` on a new line below the cursor's. Beside the screen the
// line keeps the terminal's own colours.
void Renderer::appendRow(const ScreenRow& cells, std::string& out) {
  if (size_.columns > Screen::columnCount) resetPen(out);
  out += "\r\n";
  writeRow(cells, out);
}

// Writes the tape rows from `first` to the last one shown, one below the
// other: the first from column 1 of the cursor's row when `firstInPlace`,
// else on a new line as every one after it. Returns the cells of the rows
// from `wanted` on, the ones that stay on the screen.
std::vector<Cell> Renderer::writeTapeRows(const Screen& screen, std::uint64_t first, std::uint64_t wanted,
                                          bool firstInPlace, std::string& out) {
  std::vector<Cell> written;
  for (std::uint64_t number = first; number < wanted + static_cast<std::uint64_t>(shownRows_); ++number) {
    const ScreenRow& cells = tapeRow(screen, number);
    if (number == first && firstInPlace) {
      writeRow(cells, out);
    } else {
      appendRow(cells, out);
    }
    if (number >= wanted) written.insert(written.end(), cells.begin(), cells.end());
  }
  return written;
}

// Writes `cells` from column 1 of the cursor's row and erases what lies
// beside them.
void Renderer::writeRow(const ScreenRow& cells, std::string& out) {
  if (size_.columns > Screen::columnCount) {
    resetPen(out);
    out += "\x1b[K";
  }
  writeCells(cells, out);
}

void Renderer::writeCells(const ScreenRow& cells, std::string& out) {
  for (const Cell& cell : cells) {
    setPen(cell.attribute, out);
    appendGlyph(profile_.charset, cell.character, out);
  }
}

void Renderer::followCursor(const Screen& screen) {
  const int column = std::min(screen.cursorColumn(), Screen::columnCount);
  top_ = followWindow(top_, shownRows_, screen.cursorRow(), Screen::rowCount);
  left_ = followWindow(left_, shownColumns_, column, Screen::columnCount);
}

// Brings the first shown row, screen row top_, to terminal row 1 by
// scrolling the terminal. The rows on the terminal that already show what
// they should are left as they are; from the first that does not, every
// tape row is written one below the other, as a program's output runs,
// over the rest of the screen and on below its last row, and the terminal
// scrolls them up; on a terminal taller than the screen, line feeds at its
// bottom row then lift the screen back to its top. Every move goes from
// the cursor and none goes down but by line feeds, so a resize that meets
// the frame on its way shifts it as a whole: a row the terminal has put
// into its scrollback already is written again below, never drawn in
// place above the terminal's top, where the move would stop at its first
// row and write over the rows below.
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
  int firstRewritten = 1;
  while (firstRewritten <= shownRows_ &&
         rowShows(firstRewritten, tapeRow(screen, firstShown_ + static_cast<std::uint64_t>(firstRewritten) - 1)))
    ++firstRewritten;
  setCursorShown(false, out);
  const std::uint64_t first = firstShown_ + static_cast<std::uint64_t>(firstRewritten) - 1;
  moveTo(std::min(firstRewritten, shownRows_), 1, out);
  const std::vector<Cell> written = writeTapeRows(screen, first, wanted, firstRewritten <= shownRows_, out);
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

// The terminal's row shows `cells` as the renderer drew them.
bool Renderer::rowShows(int row, const ScreenRow& cells) const {
  if (!rowKnown_[static_cast<std::size_t>(row - 1)]) return false;
  const auto shown = drawn_.begin() + static_cast<std::ptrdiff_t>(row - 1) * shownColumns_;
  return std::equal(shown, shown + shownColumns_, cells.begin() + (left_ - 1));
}

// What the terminal shows after the scrolling: the screen rows that stayed
// moved up by `rowsUp`, and at the end the rows written that stay.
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

// A hidden cursor still goes to the screen cursor's row, the one the
// output may not have completed yet: a repaint begins there and writes it
// over, and a terminal that shrinks keeps it on its screen.
void Renderer::placeCursor(const Screen& screen, std::string& out) {
  cursorRow_ = screen.cursorRow() - top_ + 1;
  cursorColumn_ = screen.cursorColumn();
  const CursorShape shape = screen.cursorShape();
  if (shape == CursorShape::hidden) {
    setCursorShown(false, out);
    if (row_ != cursorRow_) moveTo(cursorRow_, 1, out);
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
// made for the old size still lands where it should. Moves down are line
// feeds: where the terminal has fewer rows by now, they scroll on to the
// row meant, where a cursor movement would stop at the bottom and bring
// what follows over rows above it; a move up that meets the top only puts
// what follows lower.
void Renderer::moveTo(int row, int column, std::string& out) {
  topmostCursorRow_ = std::min(topmostCursorRow_, row);
  if (row == row_ && column == column_) return;
  if (row_ == 0) {
    appendCursorPosition(row, column, out);
  } else if (row == row_ && column > column_) {
    appendMove(column - column_, 'C', out);
  } else {
    out += '\r';
    if (row < row_) appendMove(row_ - row, 'A', out);
    out.append(static_cast<std::size_t>(std::max(0, row - row_)), '\n');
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
