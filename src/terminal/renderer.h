// Renderer: turns the screen model into the bytes that draw it on a
// terminal (ECMA-48 / xterm control sequences, the glyphs in the terminal's
// character set, colours unless they are off), on the terminal's main
// screen from its top row. It remembers what it
// drew and sends only the cells that changed, so most frames are a few
// bytes. A terminal smaller than 80 × 25 shows the part of the screen that
// holds the cursor.
//
// Rows that leave the top of the screen leave the terminal the same way:
// the renderer scrolls the whole terminal with line feeds at its bottom
// row, so the terminal keeps them in its scrollback, in order; on a
// terminal narrower than 80 columns they are written whole and wrapped.
// Every move goes from the cursor, and every move down is a line feed, so
// a frame that reaches the terminal after a further resize shifts as a
// whole and stays right: rows are written anew below what the terminal
// shows rather than drawn at a fixed place that a shrink has taken into
// the scrollback or a grow has filled with rows pulled back out of it. A
// repaint (the first frame, and each after a resize or a resume) writes
// the screen's rows one below the other from the cursor's row, so the
// shell's lines and whatever the terminal showed go up into its
// scrollback, at most a screenful twice; on a narrow terminal it draws
// from the top-left corner and first writes again the rows a grow may
// have pulled back.
// No I/O: the caller writes the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "terminal/terminal_profile.h"

namespace terminal {

struct TerminalSize {
  int rows = 24;
  int columns = 80;
  bool operator==(const TerminalSize&) const = default;
};

class Renderer {
 public:
  // Draws in the profile's character set, in colour when it says so.
  explicit Renderer(TerminalProfile profile = {}) : profile_(profile) {}

  // Appends to `out` the bytes that bring the terminal from what was drawn
  // last to `screen`; nothing when nothing changed. The first frame, the
  // first after invalidate() and the first after a change of `size`
  // repaint everything.
  void render(const console::Screen& screen, TerminalSize size, std::string& out);

  // The terminal's content is unknown (start, resize, resume): repaint it
  // all, as after a resize.
  void invalidate() { valid_ = false; }

  // The bytes that give the terminal back at the end: colours reset, the
  // cursor shown in the terminal's own shape, at column 1 of the row below
  // the last row in use, so that the shell continues under the last screen.
  std::string finish() const;
  // The same at the end of the run, with the screen: on a terminal
  // narrower than 80 columns the rows still in use are written whole.
  std::string finish(const console::Screen& screen);

  static std::string_view bell() { return "\a"; }

 private:
  // The SGR state of the terminal; -1 for the terminal's default colour.
  struct Pen {
    int foreground = -1;
    int background = -1;
    bool blink = false;
    bool operator==(const Pen&) const = default;
  };

  void startOver(TerminalSize size, std::string& out);
  void startOverNarrow(TerminalSize size, std::string& out);
  void appendScreen(const console::Screen& screen, std::string& out);
  void appendRow(const console::ScreenRow& cells, std::string& out);
  std::vector<console::Cell> writeTapeRows(const console::Screen& screen, std::uint64_t first, std::uint64_t wanted,
                                           bool firstInPlace, std::string& out);
  void writeRow(const console::ScreenRow& cells, std::string& out);
  void writeCells(const console::ScreenRow& cells, std::string& out);
  void followCursor(const console::Screen& screen);
  void scrollAway(const console::Screen& screen, std::string& out);
  bool rowShows(int row, const console::ScreenRow& cells) const;
  void writeAwayWhole(const console::Screen& screen, std::uint64_t wanted, std::string& out);
  int writeRowsWhole(const console::Screen& screen, std::uint64_t first, std::uint64_t end, std::string& out);
  static int lengthShown(const console::ScreenRow& cells);
  std::uint64_t earliestRowAfterResize(int rows) const;
  void keepDrawn(int rowsUp, const std::vector<console::Cell>& written);
  const console::ScreenRow& tapeRow(const console::Screen& screen, std::uint64_t number) const;
  void drawRow(int row, const console::ScreenRow& wanted, std::string& out);
  void placeCursor(const console::Screen& screen, std::string& out);
  void moveTo(int row, int column, std::string& out);
  void setPen(std::uint8_t attribute, std::string& out);
  void resetPen(std::string& out);
  void setCursorShown(bool shown, std::string& out);
  int lastRowInUse() const;

  TerminalProfile profile_;
  bool valid_ = false;
  bool shellScrolledAway_ = false;  // the first frame has pushed the shell's lines up
  TerminalSize size_;
  int shownRows_ = 0, shownColumns_ = 0;  // the part of the screen shown
  int top_ = 1, left_ = 1;                // its first row and column
  // The rows that left the screen and the screen's rows form one tape:
  // rows 1..count() of the scroll log, then screen rows 1..25. Terminal
  // row 1 shows tape row firstShown_; everything above it has gone into the
  // terminal's scrollback.
  std::uint64_t firstShown_ = 1;
  // The highest terminal row the cursor took during the last frame: what
  // bounds the rows a resize may have pulled back above it.
  int topmostCursorRow_ = 1;
  std::vector<console::Cell> drawn_;  // what the terminal shows there, row by row
  std::vector<bool> rowKnown_;        // false: the row's cells are unknown
  Pen pen_;
  int row_ = 0, column_ = 0;                       // the terminal's cursor; 0: not known
  std::optional<bool> cursorShown_;                // nothing when not known
  std::optional<console::CursorShape> shapeSent_;  // nothing while the terminal's own shape holds
  int cursorRow_ = 1;                              // the screen cursor: terminal row,
  int cursorColumn_ = 1;                           // and screen column 1..81
};

}  // namespace terminal
