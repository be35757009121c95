#include "console/program_end.h"

#include <chrono>
#include <string_view>

#include "console/console.h"

namespace console {

namespace {

constexpr std::string_view moduleName = "POWERMOD";

// The pause before the closing prompt takes its key, so that a key still
// held down from the entry does not answer it.
constexpr auto closingPause = std::chrono::milliseconds(300);

void writeSystemText(std::string_view text) {
  for (char character : text) console().output().placeSystemCharacter(static_cast<std::uint8_t>(character));
}

std::string hexWord(std::uint16_t value) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i, value >>= 4) text[i] = digits[value & 0xF];
  return text;
}

// Whether the run ends with the closing prompt: after a failure or a
// break, and then only when the program runs at the terminal.
enum class ClosingPrompt { none, whenInteractive };

// The closing steps: the closing prompt where it belongs, then the terminal
// given back as it was.
[[noreturn]] void closeProgram(ClosingPrompt prompt, int status) {
  Console& con = console();
  if (prompt == ClosingPrompt::whenInteractive && con.interactive()) {
    con.output().systemLineEnd();
    writeSystemText("Hit any key to return to system");
    con.present();
    con.keys().pause(closingPause);
    con.keys().discardTypeAhead();
    con.waitForEvent();
    con.output().systemLineEnd();
  }
  con.finish();
  throw ProgramExit{status};
}

}  // namespace

void failureReport(const Failure& failure) {
  Output& output = console().output();
  output.systemLineEnd();
  writeSystemText(failureMessage(static_cast<int>(failure.code)));
  writeSystemText(" in ");
  writeSystemText("module ");
  writeSystemText(moduleName);
  writeSystemText(" at address ");
  writeSystemText(hexWord(failure.location.segment));
  writeSystemText(":");
  writeSystemText(hexWord(failure.location.offset));
  output.systemLineEnd();
  closeProgram(ClosingPrompt::whenInteractive, static_cast<int>(failure.code));
}

void breakReport() {
  console().keys().discardTypeAhead();
  writeSystemText("*Break*");
  closeProgram(ClosingPrompt::whenInteractive, breakExitStatus);
}

void endProgram() { closeProgram(ClosingPrompt::none, 0); }

int runToExitStatus(void (*dialogue)()) {
  try {
    try {
      dialogue();
    } catch (const Failure& failure) {
      failureReport(failure);
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

}  // namespace console
