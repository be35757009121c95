// FrameStrategy: how the rows that leave the screen's top leave the
// terminal, the part of the renderer's frames that depends on the
// terminal's width. ScrollingFrames (80 columns or more) scroll the whole
// terminal with line feeds at its bottom row; WholeRowFrames (fewer) write
// each leaving row whole and let the terminal wrap it. Either way the
// terminal keeps the rows in its scrollback, in order.
//
// The rows that left the screen and the screen's rows form one tape: rows
// 1..count() of the scroll log, then screen rows 1..25. The renderer keeps
// which tape row the terminal's first row shows; a strategy brings a later
// one there.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"
#include "terminal/escape_writer.h"
#include "terminal/shown_part.h"
#include "terminal/terminal_size.h"

namespace terminal {

// Tape row `number`, from the scroll log's first kept row on.
const console::ScreenRow& tapeRow(const console::Screen& screen, std::uint64_t number);

class FrameStrategy {
 public:
  virtual ~FrameStrategy() = default;

  // Begins a repaint of a terminal of `size`, of which nothing is known but
  // where its cursor stands; `shellScrolledAway`: an earlier repaint has
  // pushed the shell's lines up. Returns the first tape row to write again,
  // when `oldTop` stood at the terminal's top in the last frame.
  virtual std::uint64_t startOver(TerminalSize size, std::uint64_t oldTop, bool shellScrolledAway,
                                  std::string& out) = 0;

  // The first frame after startOver(): writes the tape rows from `oldTop`
  // on, so that `newTop` stands at the terminal's top.
  virtual void repaint(const console::Screen& screen, std::uint64_t oldTop, std::uint64_t newTop,
                       bool shellScrolledAway, std::string& out) = 0;

  // The tape rows from `oldTop` up to `newTop` (after it) leave the
  // terminal's top, and `newTop` stands there.
  virtual void scrollAway(const console::Screen& screen, std::uint64_t oldTop, std::uint64_t newTop,
                          std::string& out) = 0;

  // At the end: writes whole again the rows in use that the terminal shows
  // cut short, `top` being the tape row at its top, and leaves the cursor
  // below them at column 1. False where it shows every row whole already
  // (nothing is written).
  virtual bool writeRowsInUseWhole(const console::Screen& screen, std::uint64_t top, std::string& out) = 0;

 protected:
  FrameStrategy(EscapeWriter& writer, ShownPart& shown) : writer_(writer), shown_(shown) {}

  EscapeWriter& writer_;
  ShownPart& shown_;
};

}  // namespace terminal
