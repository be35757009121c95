#include "terminal/program.h"

#include <memory>
#include <unistd.h>

#include "console/clock.h"
#include "console/console.h"
#include "console/program_end.h"
#include "terminal/descriptor_sink.h"
#include "terminal/stream_keys.h"
#include "terminal/system_clock.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keys.h"

namespace terminal {

using console::Console;
using console::KeySource;
using console::Screen;
using console::StreamOutput;
using console::installConsole;

namespace {

void reportStartUpFailure() {
  static constexpr char message[] = "\r\nError during run-time initialization\r\n";
  [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, message, sizeof message - 1);
}

}  // namespace

int runProgram(void (*dialogue)()) {
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  if (!terminal.enter()) {
    reportStartUpFailure();
    return startUpFailureStatus;
  }

  std::unique_ptr<KeySource> keys;
  if (terminal.inputIsTerminal()) {
    keys = std::make_unique<TerminalKeySource>(terminal);
  } else {
    keys = std::make_unique<StreamKeySource>(terminal);
  }
  std::unique_ptr<TerminalDisplay> display;
  DescriptorSink standardOutput(STDOUT_FILENO);
  std::unique_ptr<StreamOutput> redirected;
  if (terminal.outputIsTerminal()) {
    display = std::make_unique<TerminalDisplay>(terminal);
  } else {
    redirected = std::make_unique<StreamOutput>(&standardOutput);
  }

  Screen screen;
  Console console(screen, *keys, display.get(), redirected.get());
  console.setInteractive(terminal.inputIsTerminal() && terminal.outputIsTerminal());
  SystemClock clock;
  installConsole(&console);
  console::installClock(&clock);
  const int status = console::runToExitStatus(dialogue);
  console::installClock(nullptr);
  installConsole(nullptr);
  return status;
}

}  // namespace terminal
