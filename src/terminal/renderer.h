// Renderer: turns the screen model into the bytes that draw it on a
// terminal, on the terminal's main screen from its top row: the frame
// policy above the escape writer. It remembers what it drew and sends only
// the cells that changed, so most frames are a few bytes. A terminal
// smaller than 80 × 25 shows the part of the screen that holds the cursor.
// How the rows that leave the screen's top leave the terminal depends on
// its width (frame_strategy.h): each repaint (the first frame, and each
// after a resize or a resume) takes the strategy for the terminal's size.
// No I/O: the caller writes the bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/escape_writer.h"
#include "terminal/scrolling_frames.h"
#include "terminal/shown_part.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_size.h"
#include "terminal/whole_row_frames.h"

namespace terminal {

class Renderer {
 public:
  // Draws in the profile's character set, in colour when it says so.
  explicit Renderer(TerminalProfile profile = {}) : writer_(profile) {}
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Appends to `out` the bytes that bring the terminal from what was drawn
  // last to `screen`; nothing when nothing changed. The first frame, the
  // first after invalidate() and the first after a change of `size`
  // repaint everything.
  void render(const console::Screen& screen, TerminalSize size, std::string& out);

  // The terminal's content is unknown (start, resize, resume): repaint it
  // all, as after a resize.
  void invalidate() { valid_ = false; }

  // The bytes that give the terminal back from the last frame, at any
  // moment (a signal may write them): colours reset, the cursor shown in
  // the terminal's own shape, at column 1 of the row below the last row in
  // use, so that the shell continues under the last screen.
  std::string leaveBytes() const;

  // The bytes that end the run after the last frame of `screen`: the leave
  // bytes, but on a terminal narrower than 80 columns the rows still in use
  // are written whole first.
  std::string finish(const console::Screen& screen);

  static std::string_view bell() { return "\a"; }

 private:
  std::uint64_t startOver(TerminalSize size, std::string& out);
  std::uint64_t tapeRowAtTop(const console::Screen& screen) const;
  void drawRow(int row, const console::ScreenRow& cells, std::string& out);
  void placeCursor(const console::Screen& screen, std::string& out);

  EscapeWriter writer_;
  ShownPart shown_;
  ScrollingFrames scrolling_{writer_, shown_};
  WholeRowFrames wholeRows_{writer_, shown_};
  FrameStrategy* strategy_ = &scrolling_;  // the one for the size of the last repaint
  bool valid_ = false;
  bool shellScrolledAway_ = false;  // the first repaint has pushed the shell's lines up
  // Terminal row 1 shows this tape row (frame_strategy.h); everything above
  // it has gone into the terminal's scrollback.
  std::uint64_t topShown_ = 1;
  int cursorRow_ = 1;     // the screen cursor: terminal row,
  int cursorColumn_ = 1;  // and screen column 1..81
};

}  // namespace terminal
