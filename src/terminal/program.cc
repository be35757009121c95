#include "terminal/program.h"

#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/program_end.h"
#include "terminal/charset.h"
#include "terminal/descriptor_sink.h"
#include "terminal/signal_handlers.h"
#include "terminal/standard_streams.h"
#include "terminal/stream_keys.h"
#include "terminal/system_clock.h"
#include "terminal/terminal.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_monitor.h"
#include "terminal/terminal_profile.h"

namespace terminal {

using console::CommandLine;
using console::Console;
using console::KeySource;
using console::Screen;
using console::StreamOutput;

namespace {

void reportStartUpFailure() { DescriptorSink(STDOUT_FILENO).write("\r\nError during run-time initialization\r\n"); }

// Memory is gone, perhaps even for an exception: the program ends at once,
// as a signal would end it.
[[noreturn]] void endOutOfMemory() {
  giveTerminalBackAtOnce();
  writeStandardError("powermod: out of memory\n");
  _exit(outOfMemoryStatus);
}

// A terminal left in raw mode is worth a word even after a run that went
// well; a failure status that already stands is kept, it tells what ended
// the run.
int statusAfterRestore(int status, int restoreError) {
  if (restoreError == 0) return status;
  writeStandardError(std::string("powermod: terminal modes not restored: ") + std::strerror(restoreError) + "\n");
  return status != 0 ? status : modesNotRestoredStatus;
}

// On a terminal that takes control sequences the screen is drawn and the
// keyboard read key by key; elsewhere the output is the plain transcript
// and the keyboard, if it is a terminal, is read line by line as typed.
int runOnTerminal(void (*dialogue)(), const TerminalProfile& profile) {
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  if (!terminal.enter(profile.drawsScreens ? KeyboardMode::keys : KeyboardMode::lines)) {
    reportStartUpFailure();
    return startUpFailureStatus;
  }
  const bool keysFromTerminal = terminal.inputIsTerminal() && profile.drawsScreens;
  const bool screenOnTerminal = terminal.outputIsTerminal() && profile.drawsScreens;

  std::unique_ptr<KeySource> keys;
  CursorReports* reports = nullptr;  // the terminal's answers, read among its keys
  if (keysFromTerminal) {
    auto terminalKeys = std::make_unique<TerminalKeySource>(terminal, profile.charset);
    reports = terminalKeys.get();
    keys = std::move(terminalKeys);
  } else {
    keys = std::make_unique<StreamKeySource>(terminal);
  }
  std::unique_ptr<TerminalMonitor> monitor;
  DescriptorSink standardOutput(STDOUT_FILENO,
                                terminal.outputIsTerminal() ? std::optional(profile.charset) : std::nullopt);
  std::unique_ptr<StreamOutput> redirected;
  if (screenOnTerminal) {
    monitor = std::make_unique<TerminalMonitor>(terminal, profile, reports);
  } else {
    redirected = std::make_unique<StreamOutput>(&standardOutput);
  }

  Screen screen;
  Console console(screen, *keys, monitor.get(), redirected.get());
  console.setInteractive(keysFromTerminal && screenOnTerminal);
  SystemClock clock;
  const console::ConsoleInstallation installation(console, clock);
  const int status = console::runToExitStatus(dialogue);
  terminal.restore();
  return statusAfterRestore(status, terminal.restoreError());
}

// The one-line form's messages on standard error, their glyphs (the
// dialogue's "\x8A" for è) in the locale's character set.
class StandardErrorSink final : public console::ByteSink {
 public:
  void write(std::string_view bytes) override { writeStandardError(glyphsForTerminal(localeCharset(), bytes)); }
};

// The digits on standard output, checked as every write is; standard input
// is not read, and the terminal is not touched.
int runOneLine(const CommandLine& commandLine, const console::ProgramForms& program) {
  DescriptorSink digits(STDOUT_FILENO);
  StandardErrorSink messages;
  return program.oneLine(commandLine.base, commandLine.exponent, digits, messages);
}

// --help and --version on standard output, a usage error on standard error.
int answer(const CommandLine& commandLine) {
  if (commandLine.request == CommandLine::Request::usageError) {
    writeStandardError(commandLine.answer);
    return console::usageErrorStatus;
  }
  DescriptorSink(STDOUT_FILENO).write(commandLine.answer);
  return 0;
}

// The run after the command line: the dialogue, the one-line form, or the
// answer to an option.
int runRequest(const CommandLine& commandLine, const console::ProgramForms& program) {
  if (commandLine.request == CommandLine::Request::oneLine) return runOneLine(commandLine, program);
  if (commandLine.request != CommandLine::Request::dialogue) return answer(commandLine);
  if (const std::optional<StreamError> unusable = unusableStandardStream()) throw *unusable;
  return runOnTerminal(program.dialogue, environmentProfile());
}

}  // namespace

int runProgram(int argc, char** argv, const console::ProgramForms& program) {
  std::set_new_handler(endOutOfMemory);
  if (!openClosedStandardDescriptors()) return startUpFailureStatus;
  const CommandLine commandLine = console::readCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  try {
    const int status = runRequest(commandLine, program);
    closeStandardOutput();
    return status;
  } catch (const StreamError& failure) {
    reportStreamError(failure);
    return streamFailureStatus;
  }
}

}  // namespace terminal
