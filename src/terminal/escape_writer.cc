#include "terminal/escape_writer.h"

#include <algorithm>
#include <charconv>

#include "terminal/charset.h"

namespace terminal {

using console::Cell;
using console::CursorShape;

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

}  // namespace

void EscapeWriter::appendPosition(int row, int column, std::string& out) {
  out += "\x1b[";
  if (row != 1 || column != 1) appendNumber(row, out);
  if (column != 1) {
    out += ';';
    appendNumber(column, out);
  }
  out += 'H';
}

void EscapeWriter::startOver(TerminalSize size, std::string& out) {
  size_ = size;
  resetColours(out);
  cursorShown_.reset();
  shapeSent_.reset();
  hideCursor(out);
}

void EscapeWriter::resetColours(std::string& out) {
  out += ownColours;
  pen_ = Pen{};
}

void EscapeWriter::forgetPosition() {
  lowestPossibleRow_ = 1;
  place(0, 0);
}

// Once the cursor's place is known, every move goes from it: forward on
// the same row, else to the row's start, up or down, and forward. A
// terminal that resizes shifts its rows and the cursor together, so a frame
// made for the old size still lands where it should. Moves down are line
// feeds: where the terminal has fewer rows by now, they scroll on to the
// row meant, where a cursor movement would stop at the bottom and bring
// what follows over rows above it; a move up that meets the top only puts
// what follows lower.
void EscapeWriter::moveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  if (row_ == 0 || column_ == 0) {
    appendPosition(row, column, out);
  } else if (row == row_ && column > column_) {
    appendMove(column - column_, 'C', out);
  } else {
    out += '\r';
    if (row < row_) appendMove(row_ - row, 'A', out);
    out.append(static_cast<std::size_t>(std::max(0, row - row_)), '\n');
    if (column > 1) appendMove(column - 1, 'C', out);
  }
  place(row, column);
  highestRow_ = std::min(highestRow_, row);
}

// Behind the last column the cursor waits: the next glyph goes to the
// start of the next row.
void EscapeWriter::write(const Cell& cell, std::string& out) {
  if (column_ > size_.columns) {
    place(row_, 1);
    lineDown();
  }
  setPen(cell.attribute, out);
  appendGlyph(profile_.charset, cell.character, out);
  if (column_ > 0) place(row_, column_ + 1);
}

void EscapeWriter::carriageReturn(std::string& out) {
  out += '\r';
  place(row_, 1);
}

void EscapeWriter::newLine(std::string& out) {
  out += "\r\n";
  place(row_, 1);
  lineDown();
}

void EscapeWriter::lineFeeds(int count, std::string& out) {
  out.append(static_cast<std::size_t>(count), '\n');
  for (int i = 0; i < count; ++i) lineDown();
}

void EscapeWriter::eraseRight(std::string& out) { out += "\x1b[K"; }

void EscapeWriter::eraseBelow(std::string& out) { out += "\x1b[J"; }

void EscapeWriter::resetPen(std::string& out) {
  if (pen_ != Pen{}) resetColours(out);
}

// Only the parts of the SGR state that change are sent. Without colours
// the terminal's own ones stay.
void EscapeWriter::setPen(std::uint8_t attribute, std::string& out) {
  const bool blink = (attribute & 0x80) != 0;
  const Pen next = profile_.colour ? Pen{attribute & 0x0F, (attribute >> 4) & 0x07, blink} : Pen{-1, -1, blink};
  if (next == pen_) return;
  out += "\x1b[";
  const char* separator = "";
  auto add = [&](int code) {
    out += separator;
    appendNumber(code, out);
    separator = ";";
  };
  if (next.blink != pen_.blink) add(next.blink ? 5 : 25);
  if (next.foreground != pen_.foreground) add(foregroundCode(next.foreground));
  if (next.background != pen_.background) add(backgroundCode(next.background));
  out += 'm';
  pen_ = next;
}

void EscapeWriter::hideCursor(std::string& out) { setCursorShown(false, out); }

void EscapeWriter::showCursor(CursorShape shape, std::string& out) {
  if (shapeSent_ != shape) {
    out += shape == CursorShape::underline ? "\x1b[4 q" : "\x1b[2 q";
    shapeSent_ = shape;
  }
  setCursorShown(true, out);
}

void EscapeWriter::giveCursorBack(std::string& out) {
  out += ownCursor;
  shapeSent_.reset();
  cursorShown_ = true;
}

void EscapeWriter::setCursorShown(bool shown, std::string& out) {
  if (cursorShown_ == shown) return;
  out += shown ? "\x1b[?25h" : "\x1b[?25l";
  cursorShown_ = shown;
}

// From a row not known, the line feeds count down from the top row: once
// as many as the terminal has rows below it have gone, the cursor stands
// on the bottom row, wherever it began.
void EscapeWriter::lineDown() {
  if (row_ > 0) {
    place(std::min(row_ + 1, size_.rows), column_);
  } else if ((lowestPossibleRow_ = std::min(lowestPossibleRow_ + 1, size_.rows)) == size_.rows) {
    place(size_.rows, column_);
  }
}

// A terminal keeps its cursor on its rows: where it has fewer rows than the
// row the cursor was known on (it shrank), the first change of place puts
// the cursor back on them.
void EscapeWriter::place(int row, int column) {
  row_ = std::min(row, size_.rows);
  column_ = column;
}

}  // namespace terminal
