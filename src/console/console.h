// The console operations that the dialogue calls: printing with the
// line-fit rule, the screen, colours, line input, the key poll and the
// clock. They act on the one installed Console, which ties the screen
// model, the output, the key source and (on a terminal) the monitor
// together.
#pragma once

#include <cstdint>
#include <optional>

#include "console/key_event.h"
#include "console/key_source.h"
#include "console/monitor.h"
#include "console/output.h"
#include "console/screen.h"
#include "console/text.h"

namespace console {

enum class LineEnding { continueLine, endLine };
inline constexpr LineEnding continueLine = LineEnding::continueLine;
inline constexpr LineEnding endLine = LineEnding::endLine;

class Console {
 public:
  // `monitor` shows `screen` (on a terminal), or is null (no terminal, as in
  // tests). `redirected` is the stream that printed characters go to when
  // the standard output is redirected, or null when they go to the screen.
  Console(Screen& screen, KeySource& keys, Monitor* monitor, StreamOutput* redirected);

  Screen& screen() { return screen_; }
  Output& output() { return redirected_ ? static_cast<Output&>(*redirected_) : screenOutput_; }
  // Calls `action` with that output as what it is, a StreamOutput or a
  // ScreenOutput, so that the calls on it are direct.
  template <typename Action>
  void withOutput(Action&& action) {
    if (redirected_) {
      action(*redirected_);
    } else {
      action(screenOutput_);
    }
  }
  KeySource& keys() { return keys_; }
  // True when printed characters go into the screen model, false when they
  // go to a redirected stream.
  bool outputIsScreen() const { return redirected_ == nullptr; }

  std::uint8_t currentAttribute() const { return attribute_; }
  void setForeground(int colour);
  void clearScreen();

  // Shows what was printed (draws the screen, flushes a stream), then takes
  // the next key event, sleeping until one arrives. Redraw requests are
  // handled here and never returned.
  KeyEvent waitForEvent();
  // The next key event if one is waiting, without waiting. Draws the
  // screen first when a scroll log's capacity of rows has left it since the
  // last frame.
  std::optional<KeyEvent> takeEvent();

  void beep();
  // Draws the screen and flushes the output.
  void present();

  // True when both the standard input and the standard output are the
  // terminal: only then does a failure wait at the closing prompt.
  bool interactive() const { return interactive_; }
  void setInteractive(bool interactive) { interactive_ = interactive; }

  // The end of the run: the screen drawn a last time, the cursor and the
  // terminal's modes given back as they were found, the stream flushed.
  void finish();

 private:
  void redraw();

  Screen& screen_;
  KeySource& keys_;
  Monitor* monitor_;
  StreamOutput* redirected_;
  bool interactive_ = false;
  std::uint8_t attribute_ = 7;
  ScreenOutput screenOutput_{screen_, attribute_};
};

void installConsole(Console* console);
Console& console();

// Printing: an item goes on the current line when it fits in
// the rest of it, otherwise a line end comes first.
void printText(TextView text, LineEnding ending = continueLine);
void printNumber(double value, LineEnding ending = continueLine);
void printBlanks(int count);
// printText(item) and printBlanks(1) for each item of `items`, which lie
// one after another, each `itemLength` characters and a blank.
void printBlankEndedItems(TextView items, int itemLength);

void clearScreen();
void setForeground(int colour);

enum class QuestionMark { omitted, shown };

// One entry: the prompt, "? " when shown, the edit line, a line end after
// the entry with endLine, and the one text item of the line.
Text inputText(TextView prompt, QuestionMark questionMark, LineEnding afterEntry);

// The next waiting key as a text of 1 character, or 2 (code 0 and a scan
// code); the empty text when none is waiting.
Text pollKey();
// Like pollKey, but sleeps until a key arrives.
Text waitKey();

}  // namespace console
