// EscapeWriter: the bytes of a frame (ECMA-48 / xterm control sequences and
// the glyphs in the terminal's character set), and what they leave on the
// terminal: where its cursor stands, its colours (the pen), whether the
// cursor shows and in which shape. Each call appends its bytes to `out`
// and sends only what changes that state; the position follows every
// glyph, line feed and move as the terminal does, wrapping at its last
// column and scrolling at its bottom row.
//
// A position that is not known (before the first frame, after
// forgetPosition()) is left by an absolute move, or by enough line feeds to
// reach the bottom row from wherever the cursor stood.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cell.h"
#include "console/screen.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_size.h"

namespace terminal {

class EscapeWriter {
 public:
  // Glyphs in the profile's character set, in colour when it says so.
  explicit EscapeWriter(TerminalProfile profile = {}) : profile_(profile) {}

  // Nothing is known of a terminal of `size` but where its cursor stands:
  // its colours are reset, the cursor hidden, and its shape the terminal's
  // own until one is sent.
  void startOver(TerminalSize size, std::string& out);
  // The terminal's own colours, whatever the pen was.
  void resetColours(std::string& out);
  // Where the cursor stands is not known: the next move is absolute.
  void forgetPosition();
  // The terminal has said where its cursor stands.
  void knowPosition(int row, int column) { place(row, column); }

  // The cursor's row and column; 0 while not known. Column `columns + 1`
  // is the place behind the last column, where the cursor waits to wrap.
  int row() const { return row_; }
  int column() const { return column_; }

  // The highest row a move has taken the cursor to since this call, or the
  // row it stood on then (1 when not known). Every other change of place
  // goes down.
  void startTrackingHighestRow() { highestRow_ = row_ > 0 ? row_ : 1; }
  int highestRow() const { return highestRow_; }

  // Moves the cursor from where it stands (see the .cc).
  void moveTo(int row, int column, std::string& out);
  // The cell's glyph at the cursor in the cell's colours.
  void write(const console::Cell& cell, std::string& out);
  // Column 1 of the cursor's row, or of the next row.
  void carriageReturn(std::string& out);
  void newLine(std::string& out);
  // `count` rows down in the same column; at the bottom row each scrolls
  // the terminal up by one, into its scrollback.
  void lineFeeds(int count, std::string& out);
  // Erases from the cursor to the end of its row, or of the terminal.
  void eraseRight(std::string& out);
  void eraseBelow(std::string& out);
  // The terminal's own colours, unless they stand already.
  void resetPen(std::string& out);
  void hideCursor(std::string& out);
  void showCursor(console::CursorShape shape, std::string& out);
  // The cursor shown in the terminal's own shape.
  void giveCursorBack(std::string& out);

  // Bytes for a moment the writer does not follow (the leave bytes, which a
  // signal may write at any time): an absolute move, the terminal's own
  // colours, and its own cursor shown.
  static void appendPosition(int row, int column, std::string& out);
  static constexpr std::string_view ownColours = "\x1b[0m";
  static constexpr std::string_view ownCursor = "\x1b[0 q\x1b[?25h";

 private:
  // The SGR state of the terminal; -1 for the terminal's default colour.
  struct Pen {
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool operator==(const Pen&) const = default;
  };

  void setPen(std::uint8_t attribute, std::string& out);
  void setCursorShown(bool shown, std::string& out);
  void lineDown();
  void place(int row, int column);

  TerminalProfile profile_;
  TerminalSize size_;
  int row_ = 0, column_ = 0;  // 0: not known; never below the bottom row
  // While row_ is not known: the lowest row number the cursor can be on,
  // counted by the line feeds since.
  int lowestPossibleRow_ = 1;
  int highestRow_ = 1;
  Pen pen_;
  std::optional<bool> cursorShown_;                // nothing when not known
  std::optional<console::CursorShape> shapeSent_;  // nothing while the terminal's own shape holds
};

}  // namespace terminal
