#include "terminal/renderer.h"

#include <algorithm>

#include "terminal/charset.h"

namespace terminal {

using console::Cell;
using console::CursorShape;
using console::Screen;

namespace {

// PC colour numbers 0..7 (black, blue, green, cyan, red, magenta, brown,
// light grey) as ANSI colour numbers.
constexpr int ansiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(int pcColour) {
  return pcColour < 8 ? 30 + ansiColour[pcColour] : 90 + ansiColour[pcColour - 8];
}

int backgroundCode(int pcColour) { return 40 + ansiColour[pcColour]; }

void appendCursorPosition(int row, int column, std::string& out) {
  if (row == 1 && column == 1) {
    out += "\x1b[H";
  } else if (column == 1) {
    out += "\x1b[" + std::to_string(row) + "H";
  } else {
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  }
}

// A cell shows nothing: a blank glyph on black.
bool isEmpty(const Cell& cell) {
  const bool blankGlyph = cell.character == ' ' || cell.character == 0 || cell.character == 0xFF;
  return blankGlyph && (cell.attribute & 0x70) == 0;
}

// The part of a line of `length` cells that `size` cells can show, moved
// as little as possible so that it holds `position`.
int followWindow(int first, int size, int position, int length) {
  if (position < first) first = position;
  if (position > first + size - 1) first = position - size + 1;
  return std::clamp(first, 1, length - size + 1);
}

}  // namespace

std::string Renderer::render(const Screen& screen, TerminalSize size) {
  std::string out;
  const bool everything = !valid_ || size != size_;
  if (everything) startOver(size, out);
  followCursor(screen);
  drawCells(screen, everything, out);
  placeCursor(screen, out);
  return out;
}

// Default colours, cursor home, the whole terminal erased, nothing known.
void Renderer::startOver(TerminalSize size, std::string& out) {
  size_ = size;
  shownRows_ = std::clamp(size.rows, 1, Screen::rowCount);
  shownColumns_ = std::clamp(size.columns, 1, Screen::columnCount);
  drawn_.assign(static_cast<std::size_t>(shownRows_ * shownColumns_), Cell{});
  top_ = left_ = 1;
  out += "\x1b[0m\x1b[H\x1b[2J";
  pen_ = Pen{};
  row_ = column_ = 1;
  cursorShown_.reset();
  shapeSent_.reset();
  valid_ = true;
}

void Renderer::followCursor(const Screen& screen) {
  const int column = std::min(screen.cursorColumn(), Screen::columnCount);
  top_ = followWindow(top_, shownRows_, screen.cursorRow(), Screen::rowCount);
  left_ = followWindow(left_, shownColumns_, column, Screen::columnCount);
}

void Renderer::drawCells(const Screen& screen, bool everything, std::string& out) {
  for (int row = 1; row <= shownRows_; ++row) {
    for (int column = 1; column <= shownColumns_; ++column) {
      const Cell& wanted = screen.cell(top_ + row - 1, left_ + column - 1);
      Cell& shown = drawn_[static_cast<std::size_t>((row - 1) * shownColumns_ + column - 1)];
      if (!everything && shown == wanted) continue;
      setCursorShown(false, out);  // no cursor flickering across the changes
      moveTo(row, column, out);
      setPen(wanted.attribute, out);
      appendGlyph(profile_.charset, wanted.character, out);
      shown = wanted;
      // Behind the terminal's last column the cursor waits to wrap; no move
      // counts on that place, as every later cell lies before it or below.
      column_ = column + 1;
    }
  }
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

void Renderer::moveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  if (row == row_ && column > column_) {
    const int distance = column - column_;
    out += distance == 1 ? "\x1b[C" : "\x1b[" + std::to_string(distance) + "C";
  } else {
    appendCursorPosition(row, column, out);
  }
  row_ = row;
  column_ = column;
}

// Only the parts of the SGR state that change are sent. Without colours
// the terminal's own ones stay.
void Renderer::setPen(std::uint8_t attribute, std::string& out) {
  const bool blink = (attribute & 0x80) != 0;
  const Pen wanted = profile_.colour ? Pen{attribute & 0x0F, (attribute >> 4) & 0x07, blink} : Pen{-1, -1, blink};
  std::string parameters;
  auto add = [&parameters](int code) {
    if (!parameters.empty()) parameters += ';';
    parameters += std::to_string(code);
  };
  if (wanted.blink != pen_.blink) add(wanted.blink ? 5 : 25);
  if (wanted.foreground != pen_.foreground) add(foregroundCode(wanted.foreground));
  if (wanted.background != pen_.background) add(backgroundCode(wanted.background));
  if (parameters.empty()) return;
  out += "\x1b[" + parameters + "m";
  pen_ = wanted;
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
    if (!std::all_of(begin, begin + shownColumns_, isEmpty)) last = row;
  }
  return std::clamp(last, 0, shownRows_);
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
