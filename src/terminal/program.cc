#include "terminal/program.h"

#include <cfenv>
#include <csetjmp>
#include <csignal>
#include <memory>
#include <ucontext.h>
#include <unistd.h>

#include "console/clock.h"
#include "console/console.h"
#include "console/program_end.h"
#include "terminal/descriptor_sink.h"
#include "terminal/floating_point_traps.h"
#include "terminal/stream_keys.h"
#include "terminal/system_clock.h"
#include "terminal/terminal.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_keys.h"

namespace terminal {

using console::CodeLocation;
using console::Console;
using console::Failure;
using console::FailureCode;
using console::KeySource;
using console::ProgramExit;
using console::Screen;
using console::StreamOutput;
using console::failureReport;
using console::installConsole;

namespace {

// A floating-point trap cannot unwind: its handler records the failure and
// jumps back to the top of the run, which reports it. The frames in between
// are abandoned, which is harmless because the program then ends.
sigjmp_buf trapRecovery;
volatile sig_atomic_t trappedCode = 0;
const void* volatile trappedAddress = nullptr;

void onFloatingPointTrap(int, siginfo_t* info, void* context) {
  trappedCode = static_cast<int>(failureForFloatingPointSignal(info->si_code));
  trappedAddress = reinterpret_cast<const void*>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
  siglongjmp(trapRecovery, 1);
}

void installTrapHandler() {
  struct sigaction action {};
  action.sa_sigaction = onFloatingPointTrap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

void reportStartUpFailure() {
  static constexpr char message[] = "\r\nError during run-time initialization\r\n";
  [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, message, sizeof message - 1);
}

// The dialogue on an installed console; a failure becomes its report.
int runDialogue(void (*dialogue)()) {
  try {
    if (sigsetjmp(trapRecovery, 1) == 0) {
      installTrapHandler();
      enableFloatingPointTraps();
      try {
        dialogue();
      } catch (const Failure& failure) {
        fedisableexcept(FE_ALL_EXCEPT);
        failureReport(failure);
      }
    } else {
      fedisableexcept(FE_ALL_EXCEPT);
      feclearexcept(FE_ALL_EXCEPT);
      failureReport(Failure{static_cast<FailureCode>(trappedCode), CodeLocation::fromAddress(trappedAddress)});
    }
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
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
  const int status = runDialogue(dialogue);
  console::installClock(nullptr);
  installConsole(nullptr);
  return status;
}

}  // namespace terminal
