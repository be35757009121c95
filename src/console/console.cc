#include "console/console.h"

#include <string>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/program_end.h"

namespace console {

namespace {

Console* installed = nullptr;

// An item longer than this always starts a new line, however short the
// line before it.
constexpr int longestItem = 255;

// The line-fit rule for an item of `length` characters: a line end first
// when the line holds something and the item does not fit in the rest.
template <typename Output>
void fitItem(Output& output, int length) {
  const int used = output.column() - 1;
  if (used > 0 && (length > longestItem || length > Screen::columnCount - used)) output.lineEnd();
}

void printItem(TextView item, LineEnding ending) {
  console().withOutput([item, ending](auto& output) {
    fitItem(output, static_cast<int>(item.size()));
    output.placeText(item);
    if (ending == endLine) output.lineEnd();
  });
}

// The key text that pollKey reports for an event: one character, or code 0
// and a scan code; the empty text for a key it drops.
std::string keyTextOf(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Kind::character: return std::string(1, static_cast<char>(event.code));
    case KeyEvent::Kind::scanCode:
      if (isReportedScanCode(event.code)) return std::string{'\0', static_cast<char>(event.code)};
      return {};
    case KeyEvent::Kind::endOfInput: endProgram();
    default: return {};
  }
}

}  // namespace

Console::Console(Screen& screen, KeySource& keys, Monitor* monitor, StreamOutput* redirected)
    : screen_(screen), keys_(keys), monitor_(monitor), redirected_(redirected) {}

void Console::setForeground(int colour) {
  if (colour < 0 || colour > 31) raiseFailure(FailureCode::illegalFunctionCall);
  // The background stays black (0): only the foreground and blinking are set.
  attribute_ = static_cast<std::uint8_t>(colour % 16 + (colour >= 16 ? 128 : 0));
}

void Console::clearScreen() {
  // A redirected output gets nothing: the model alone is cleared.
  screen_.clear(attribute_);
}

void Console::present() {
  if (monitor_) monitor_->present(screen_);
  screen_.handScrolledRowsOn();
  if (redirected_) redirected_->flush();
}

void Console::redraw() {
  if (!monitor_) return;
  monitor_->invalidate();
  monitor_->present(screen_);
}

void Console::finish() {
  if (monitor_) monitor_->finish(screen_);
  if (redirected_) redirected_->flush();
}

KeyEvent Console::waitForEvent() {
  present();
  for (;;) {
    std::optional<KeyEvent> event = keys_.next(Wait::untilEvent);
    if (!event) continue;
    if (event->kind != KeyEvent::Kind::redraw) return *event;
    redraw();
  }
}

std::optional<KeyEvent> Console::takeEvent() {
  // Keys that never let the program wait (typed ahead, a paste of many
  // cycles) draw a frame whenever a log's worth of rows has left, so the
  // log does not grow without end.
  if (screen_.scrolledOff().notHandedOn() >= static_cast<std::uint64_t>(ScrollLog::capacity)) present();
  for (;;) {
    std::optional<KeyEvent> event = keys_.next(Wait::never);
    if (!event || event->kind != KeyEvent::Kind::redraw) return event;
    redraw();
  }
}

void Console::beep() {
  if (monitor_) monitor_->bell();
}

void installConsole(Console* console) { installed = console; }

Console& console() { return *installed; }

void printText(TextView text, LineEnding ending) { printItem(text, ending); }

void printNumber(double value, LineEnding ending) { printItem(formatNumber(value) + ' ', ending); }

void printBlanks(int count) {
  const int blanks = count > 0 ? count % Screen::columnCount : 0;
  console().withOutput([blanks](auto& output) {
    for (int i = 0; i < blanks; ++i) output.placeCharacter(' ');
  });
}

// The items, each `length` characters and a blank, that follow one another
// on the line from column `column` on, each passing the line-fit rule
// without a line end: the first, and those after it that start while at
// most lineWidth − length columns are used (none when the item is longer
// than a line).
int itemsOnTheLine(int column, int length) {
  const int mostUsed = Screen::columnCount - length;
  if (column - 1 > mostUsed) return 1;
  return 1 + (mostUsed - (column - 1)) / (length + 1);
}

// An item's characters and the blank behind it are placed one after
// another, as printText and printBlanks(1) place them; the items that share
// a line without a line end are placed together.
void printBlankEndedItems(TextView items, int itemLength) {
  const std::size_t step = static_cast<std::size_t>(itemLength) + 1;
  console().withOutput([items, itemLength, step](auto& output) {
    for (std::size_t at = 0; at < items.size();) {
      fitItem(output, itemLength);
      const std::size_t placed = step * static_cast<std::size_t>(itemsOnTheLine(output.column(), itemLength));
      output.placeText(items.substr(at, placed));
      at += placed;
    }
  });
}

void clearScreen() { console().clearScreen(); }

void setForeground(int colour) { console().setForeground(colour); }

Text pollKey() {
  for (;;) {
    std::optional<KeyEvent> event = console().takeEvent();
    if (!event) return Text();
    // Ctrl+Break is dropped and the next waiting key looked at.
    if (event->kind == KeyEvent::Kind::breakKey) continue;
    return Text(keyTextOf(*event));
  }
}

Text waitKey() {
  for (;;) {
    std::string key = keyTextOf(console().waitForEvent());
    if (!key.empty()) return Text(key);
  }
}

}  // namespace console
