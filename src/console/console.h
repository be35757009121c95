// The console operations that the dialogue calls: printing with the
// line-fit rule, the screen, colours, line input, the key poll and the
// clock. They act on the one installed Console, which ties the screen
// model, the output, the key source and (on a terminal) the renderer
// together.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key_event.h"
#include "console/key_source.h"
#include "console/output.h"
#include "console/screen.h"
#include "console/text.h"

namespace console {

class TerminalScreen;

enum class LineEnding { continueLine, endLine };
inline constexpr LineEnding continueLine = LineEnding::continueLine;
inline constexpr LineEnding endLine = LineEnding::endLine;

class Console {
 public:
  // `terminal` draws `screen` on a terminal; null when the standard output
  // is redirected (then `output` is a stream).
  Console(Screen& screen, Output& output, KeySource& keys, TerminalScreen* terminal);

  Screen& screen() { return screen_; }
  Output& output() { return output_; }
  KeySource& keys() { return keys_; }
  bool outputIsScreen() const { return &output_ != nullptr && terminalOrModel_; }

  std::uint8_t currentAttribute() const { return attribute_; }
  const std::uint8_t& attributeRef() const { return attribute_; }
  void setForeground(int colour);
  void clearScreen();

  // Shows what was printed (draws the screen, flushes a stream), then takes
  // the next key event, sleeping until one arrives. Redraw requests are
  // handled here and never returned.
  KeyEvent waitForEvent();
  // The next key event if one is waiting, without waiting.
  std::optional<KeyEvent> takeEvent();

  void beep();
  // Draws the screen and flushes the output.
  void present();

 private:
  Screen& screen_;
  Output& output_;
  KeySource& keys_;
  TerminalScreen* terminal_;
  bool terminalOrModel_ = true;
  int foreground_ = 7;
  std::uint8_t attribute_ = 7;
};

void installConsole(Console* console);
Console& console();

// Part of the print rules: an item goes on the current line when it fits in
// the rest of it, otherwise a line end comes first.
void printText(TextView text, LineEnding ending = continueLine);
void printNumber(double value, LineEnding ending = continueLine);
void printBlanks(int count);

void clearScreen();
void setForeground(int colour);

// One entry: the prompt, "? " when asked for, the edit line, a line end
// when asked for, and the one text item of the line.
Text inputText(TextView prompt, bool withQuestionMark, bool lineEndAfterEntry);

// The next waiting key as a text of 1 character, or 2 (code 0 and a scan
// code); the empty text when none is waiting.
Text pollKey();
// Like pollKey, but sleeps until a key arrives.
Text waitKey();

}  // namespace console
