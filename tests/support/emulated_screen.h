// A terminal emulator for the end-to-end tests: the bytes a program writes to
// its terminal go in, and the screen a user would see comes out, cell by cell,
// with the colours, the cursor and the bells. It is libvterm, the emulator of
// real terminal programs, so the tests judge the output as a terminal does.
//
// Rows and columns are numbered from 1, row 1 at the top, as on the screen.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace e2e {

// A colour as a palette index 0 to 255 (0 to 15 are the 16 ANSI colours:
// 0 black, 10 bright green, 15 bright white...), or one of these two.
inline constexpr int defaultColour = -1;  // the terminal's own default colour
inline constexpr int rgbColour = -2;      // a direct RGB colour outside the palette

struct EmulatedCell {
  std::string text;  // UTF-8; a blank for an empty cell; empty behind a wide character
  int foreground = defaultColour;
  int background = defaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
};

struct CursorPosition {
  int row = 1;
  int column = 1;
  bool operator==(const CursorPosition&) const = default;
};
std::ostream& operator<<(std::ostream& out, CursorPosition position);

enum class EmulatedCursorShape { block, underline, barLeft };

// How the terminal fills the rows it gains when it grows: xterm, tmux and
// libvterm's own programs pull the newest scrollback rows back onto the
// top; xterm.js adds blank rows at the bottom.
enum class Growing { pullsScrollbackBack, addsBlankRows };
std::ostream& operator<<(std::ostream& out, EmulatedCursorShape shape);

class EmulatedScreen {
 public:
  // `reply` receives what the terminal answers to queries (a cursor position
  // report, for instance), which belongs on the program's input.
  EmulatedScreen(int rows, int columns, std::function<void(std::string_view)> reply,
                 Growing growing = Growing::addsBlankRows);
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void feed(std::string_view bytes);
  void resize(int rows, int columns);

  int rows() const { return rows_; }
  int columns() const { return columns_; }

  // Throws std::out_of_range for a cell outside the screen.
  EmulatedCell cell(int row, int column) const;
  // `length` cells from (row, column), cut at the right edge; nothing trimmed.
  std::string textAt(int row, int column, int length) const;
  // The whole row without its trailing blanks (an empty row gives "").
  std::string rowText(int row) const;

  // The rows that scrolled off the top into the scrollback, oldest first,
  // each as wide as the screen was then.
  const std::vector<std::vector<EmulatedCell>>& scrollback() const { return scrollback_; }
  // A scrollback row's text without its trailing blanks.
  std::string scrollbackText(std::size_t index) const;

  CursorPosition cursor() const;
  bool cursorVisible() const { return cursorVisible_; }
  EmulatedCursorShape cursorShape() const { return cursorShape_; }
  int bellCount() const { return bellCount_; }

  // Every row, numbered and framed, then the cursor: for failure messages.
  std::string dump() const;

 private:
  friend struct EmulatedScreenCallbacks;  // libvterm's callbacks, in the .cc
  void checkCell(int row, int column) const;

  int rows_;
  int columns_;
  std::function<void(std::string_view)> reply_;
  VTerm* vterm_;
  VTermScreen* screen_;
  VTermState* state_;
  bool cursorVisible_ = true;
  EmulatedCursorShape cursorShape_ = EmulatedCursorShape::block;
  int bellCount_ = 0;
  Growing growing_;
  std::vector<std::vector<EmulatedCell>> scrollback_;
  std::vector<std::string> rawScrollback_;  // libvterm's own cells of each, to pull back
};

}  // namespace e2e
