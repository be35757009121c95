// ConsoleMonitor: the screen model drawn into the Windows console's own
// cell buffer: each cell's code page 437 character as its Unicode
// character and its attribute as it is (the PC's attributes are the
// console's), written with WriteConsoleOutputW, the rows that changed in
// one call. The cursor takes the PC's shapes through its size, a thin
// underline (12 % of the cell) in overwrite mode and the lower half (50 %)
// in insert mode. The console has no blinking attribute: a cell that
// blinks on the PC is shown steady (its blink bit would be the console's
// bright background).
//
// The screen stands in the buffer from the row where the program found
// the cursor (the shell's lines go up above it), and the window is brought
// to show it from its top, as the terminal build lifts it. Every row that leaves its top stays in the buffer above it,
// in order, so the console's scrollback holds it: the screen moves down the
// buffer, and at the buffer's end line feeds at its bottom row scroll the
// buffer itself, as a program's output does (a console whose buffer is its
// window, as under Windows Terminal, hands the rows so scrolled on to the
// terminal's history). A buffer of fewer than 25 rows or 80 columns shows
// the part of the screen that holds the cursor, and the rows that leave
// are written whole, wrapped onto as many rows as they need. After a
// resize, which may have moved the buffer's text (a console that rewraps
// it), the screen is drawn again where the cursor now stands.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "console/monitor.h"
#include "console/screen.h"
#include "windows/console_session.h"

namespace windows {

// The cursor's sizes, in percent of the cell.
inline constexpr DWORD underlineCursorSize = 12;
inline constexpr DWORD halfBlockCursorSize = 50;

class ConsoleMonitor : public console::Monitor {
 public:
  // Draws on the output of `session`, a console; `session` must have been
  // entered and outlive this.
  explicit ConsoleMonitor(ConsoleSession& session);

  void present(const console::Screen& screen) override;
  void invalidate() override { valid_ = false; }
  void bell() override { bellRung_ = true; }

  // The last frame, the cursor at the start of the row below the last row
  // in use (so the shell continues under the last screen), then the
  // console given back as found.
  void finish(const console::Screen& screen) override;

 private:
  void startOver(const CONSOLE_SCREEN_BUFFER_INFO& info);
  void followCursor(const console::Screen& screen);
  void scrollAway(const console::Screen& screen);
  std::vector<CHAR_INFO> leavingRows(const console::Screen& screen, std::uint64_t end) const;
  void writeLeaving(const std::vector<CHAR_INFO>& rows);
  void drawRows(const console::Screen& screen);
  void placeCursor(const console::Screen& screen);
  void showScreenInWindow();
  void writeCells(const std::vector<CHAR_INFO>& cells, int firstRow, int rowCount);
  void lineFeeds(int count);
  void writeCharacters(const wchar_t* characters, DWORD count);
  CONSOLE_SCREEN_BUFFER_INFO bufferInfo() const;

  HANDLE output_;
  ConsoleSession& session_;
  bool valid_ = false;
  bool started_ = false;  // the first frame has placed the screen
  bool bellRung_ = false;
  int width_ = 0, height_ = 0;            // the buffer's size
  int shownRows_ = 0, shownColumns_ = 0;  // the part of the screen shown
  int top_ = 1, left_ = 1;                // its first row and column
  int base_ = 0;                          // the buffer row of screen row top_
  int room_ = 0;                          // the rows kept free from base_ down
  // Rows that left the screen and the screen's rows form one tape: rows
  // 1..count() of the scroll log, then screen rows 1..25. Buffer row base_
  // shows tape row firstShown_; the rows above have gone into the
  // scrollback.
  std::uint64_t firstShown_ = 1;
  std::vector<CHAR_INFO> drawn_;  // what the shown part's rows hold
  std::vector<bool> rowKnown_;    // false: that row's cells are unknown
  int cursorOffset_ = 0;          // the cursor's buffer row, from base_
  std::optional<COORD> cursorSent_;
  std::optional<console::CursorShape> shapeSent_;
};

}  // namespace windows
