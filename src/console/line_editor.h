// The line editor of every entry: the edit line of up to 255 characters,
// its edit position and insert mode, the editing keys, and the field on the
// screen that shows the line while it is typed. LineEditor is the pure
// state machine (one key at a time); editLine runs it against the console.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "console/key_event.h"

namespace console {

class Console;

class LineEditor {
 public:
  static constexpr int longestLine = 255;

  // What a key asks of the caller besides the change to the line.
  enum class Outcome : std::uint8_t {
    editing,       // go on with the next key
    refused,       // go on, after a beep
    entered,       // Enter: the line is finished
    breakPressed,  // Ctrl+C or Ctrl+Break: the position is at the line's end
    inputEnded,    // the redirected input has ended
  };

  Outcome apply(const KeyEvent& key);

  const std::string& line() const { return line_; }
  int position() const { return position_; }
  bool insertMode() const { return insertMode_; }
  // What the last apply() changed: the line from firstChanged() on, which
  // was lengthBefore() characters long; firstChanged() is the line's length
  // when nothing changed.
  int firstChanged() const { return firstChanged_; }
  int lengthBefore() const { return lengthBefore_; }

 private:
  int length() const { return static_cast<int>(line_.size()); }
  void changedFrom(int position) { firstChanged_ = std::min(firstChanged_, position); }
  bool place(char character);  // false, line unchanged, when the line is full
  bool placeTab();
  bool moveRight();
  void backspace();
  void deleteAtPosition();

  std::string line_;
  int position_ = 0;
  bool insertMode_ = false;
  int firstChanged_ = 0;
  int lengthBefore_ = 0;
};

// Edits one line at the cursor until Enter and returns it. The field starts
// at the cursor (at column 1 of the next row when the cursor column is 81).
// After Enter the cursor stays behind the edit position: no line end. With a
// redirected output nothing is echoed while editing; the finished line is
// written there at the end. Ctrl+C and Ctrl+Break end the program with the
// break report. When the redirected input ends, a partly typed line is
// taken as entered, and an empty one fails with "Input past end of file".
std::string editLine(Console& console);

}  // namespace console
