// Renderer: turns the screen model into the bytes that draw it on a
// terminal, on the terminal's main screen from its top row: the frame
// policy above the escape writer. It remembers what it drew and sends only
// the cells that changed, so most frames are a few bytes. A terminal
// smaller than 80 × 25 shows the part of the screen that holds the cursor,
// below 80 columns with its rows wrapped.
// How the rows that leave the screen's top leave the terminal depends on
// its width (frame_strategy.h): each repaint (the first frame, and each
// after a resize or a resume) takes the strategy for the terminal's size.
// No I/O: the caller writes the bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "terminal/cursor_report.h"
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
  // repaint everything. `reported`: where the terminal said its cursor
  // stands, when asksCursorPosition() said so and it answered.
  void render(const console::Screen& screen, TerminalSize size, std::string& out,
              std::optional<CursorPosition> reported = std::nullopt);

  // True when the next render() on a terminal of `size` repaints one that
  // showed an earlier frame 80 columns wide or more: where the terminal's
  // cursor went tells how far it moved what it showed (it may have pulled
  // rows back out of its scrollback, or pushed them up), and the repaint
  // then writes no row into the scrollback twice.
  bool asksCursorPosition(TerminalSize size) const;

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
  // The next frame for `size` repaints everything.
  bool repaints(TerminalSize size) const;
  std::uint64_t startOver(TerminalSize size, std::optional<CursorPosition> reported, std::string& out);
  // The tape row on the terminal's first row, from where its cursor went
  // since the last frame (below 1: the shell's lines).
  std::int64_t tapeRowAtTerminalTop(CursorPosition reported) const;
  bool repaintFromReport(const console::Screen& screen, TerminalSize size, CursorPosition reported, std::string& out);
  void drawShownPart(const console::Screen& screen, std::string& out);
  std::uint64_t tapeRowAtTop(const console::Screen& screen) const;
  void drawLine(const console::Screen& screen, int line, std::string& out);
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
  int cursorRow_ = 1;     // the screen cursor: terminal line,
  int cursorColumn_ = 1;  // and column on it, one more behind a full row
  // The tape row the terminal's cursor stood on after the last frame; 0
  // when not known.
  std::uint64_t cursorTapeRow_ = 0;
};

}  // namespace terminal
