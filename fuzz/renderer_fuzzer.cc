// The renderer against a real terminal emulator (libvterm, through the
// end-to-end tests' EmulatedScreen): any sequence of changes to the screen
// model, drawn frame by frame on a terminal of any size, leaves a terminal
// of at least 80 × 25 showing exactly the model: every glyph, every colour
// and blink, the cursor where it is and in its shape, or hidden; and every
// row that left the model's top in the terminal's scrollback. Smaller
// terminals show a part that follows the cursor; there the frames must only
// be well-formed. The input is read as operations of a few bytes each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/screen.h"
#include "emulated_screen.h"
#include "fuzz_support.h"
#include "terminal/renderer.h"

namespace {

using console::Screen;

// The ANSI palette index of a PC colour number 0..15.
int ansiIndex(int pcColour) {
  static constexpr int low[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return pcColour < 8 ? low[pcColour] : 8 + low[pcColour - 8];
}

void compare(const Screen& model, const e2e::EmulatedScreen& terminal) {
  for (int row = 1; row <= Screen::rowCount; ++row) {
    for (int column = 1; column <= Screen::columnCount; ++column) {
      const console::Cell& wanted = model.cell(row, column);
      const e2e::EmulatedCell shown = terminal.cell(row, column);
      std::string glyph;
      console::appendCp437AsUtf8(wanted.character, glyph);
      const int foreground = ansiIndex(wanted.attribute & 0x0F);
      const int background = ansiIndex((wanted.attribute >> 4) & 0x07);
      const bool blink = (wanted.attribute & 0x80) != 0;
      if (shown.text != glyph || shown.foreground != foreground || shown.background != background ||
          shown.blink != blink) {
        fuzz::fault("cell %d,%d shows \"%s\" %d/%d%s for byte %d attribute %d", row, column, shown.text.c_str(),
                    shown.foreground, shown.background, shown.blink ? " blinking" : "", wanted.character,
                    wanted.attribute);
      }
    }
  }
  const bool hidden = model.cursorShape() == console::CursorShape::hidden;
  if (terminal.cursorVisible() == hidden) fuzz::fault("the cursor is %s", hidden ? "shown" : "hidden");
  if (hidden) return;
  const e2e::CursorPosition at = terminal.cursor();
  const int column = std::min(model.cursorColumn(), Screen::columnCount);
  if (at.row != model.cursorRow() || at.column != column) {
    fuzz::fault("cursor at %d,%d instead of %d,%d", at.row, at.column, model.cursorRow(), column);
  }
  const e2e::EmulatedCursorShape shape = model.cursorShape() == console::CursorShape::underline
                                             ? e2e::EmulatedCursorShape::underline
                                             : e2e::EmulatedCursorShape::block;
  if (terminal.cursorShape() != shape) fuzz::fault("the cursor has the wrong shape");
}

// Every row that left the model's top stands in the terminal's scrollback,
// in order, with its glyphs, behind the `before` rows pushed at the start.
void compareScrollback(const Screen& model, const e2e::EmulatedScreen& terminal, std::size_t before) {
  const console::ScrollLog& log = model.scrolledOff();
  if (terminal.scrollback().size() != before + log.count()) {
    fuzz::fault("%zu rows in the scrollback for %llu that left the screen", terminal.scrollback().size() - before,
                static_cast<unsigned long long>(log.count()));
  }
  for (std::uint64_t number = log.firstKept(); number <= log.count(); ++number) {
    const std::vector<e2e::EmulatedCell>& shown = terminal.scrollback()[before + number - 1];
    for (int column = 0; column < Screen::columnCount; ++column) {
      std::string glyph;
      console::appendCp437AsUtf8(log.row(number)[static_cast<std::size_t>(column)].character, glyph);
      if (shown[static_cast<std::size_t>(column)].text != glyph) {
        fuzz::fault("scrollback row %llu, column %d shows \"%s\"", static_cast<unsigned long long>(number), column + 1,
                    shown[static_cast<std::size_t>(column)].text.c_str());
      }
    }
  }
}

// Reads the input a byte at a time; zeros once it is used up.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  int next(int count) { return next() % count; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  Bytes input(data, size);
  terminal::TerminalSize terminalSize{25, 80};
  e2e::EmulatedScreen terminal(terminalSize.rows, terminalSize.columns, [](std::string_view) {});
  Screen model;
  terminal::Renderer renderer;
  std::string frame;
  bool resized = false;  // a resize may push rows of its own into the scrollback
  auto draw = [&] {
    frame.clear();
    renderer.render(model, terminalSize, frame);
    terminal.feed(frame);
    if (terminalSize.rows >= Screen::rowCount && terminalSize.columns >= Screen::columnCount) compare(model, terminal);
    // The first frame scrolls the emulator's one blank row away. Rows that
    // the log no longer kept are passed over, so the count is checked only
    // while it kept them all.
    if (!resized && model.scrolledOff().count() <= console::ScrollLog::capacity) compareScrollback(model, terminal, 1);
  };
  while (!input.empty()) {
    switch (input.next(10)) {
      case 0: model.placeCharacter(input.next(), input.next()); break;
      case 1: model.lineEnd(input.next()); break;
      case 2: model.moveCursor(input.next(Screen::rowCount) + 1, input.next(Screen::columnCount + 1) + 1); break;
      case 3: model.setCursorShape(static_cast<console::CursorShape>(input.next(3))); break;
      case 4: model.clear(input.next()); break;
      case 5: {
        const int row = input.next(Screen::rowCount) + 1;
        const int column = input.next(Screen::columnCount) + 1;
        model.setCell(row, column, console::Cell{input.next(), input.next()});
        break;
      }
      case 6: model.placeSystemCharacter(input.next()); break;
      case 7: model.systemLineEnd(); break;
      case 8: {  // the terminal resized: its content is lost, the next frame repaints
        static constexpr int rows[] = {25, 25, 30, 24, 10, 1};
        static constexpr int columns[] = {80, 80, 120, 79, 40, 1};
        terminalSize = {rows[input.next(6)], columns[input.next(6)]};
        terminal.resize(terminalSize.rows, terminalSize.columns);
        renderer.invalidate();
        resized = true;
        break;
      }
      default: draw(); break;
    }
  }
  draw();
  return 0;
}
