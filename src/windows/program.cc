#include "windows/program.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "console/command_line.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/cp437.h"
#include "console/program_end.h"
#include "windows/console_calls.h"
#include "windows/console_key_source.h"
#include "windows/console_monitor.h"
#include "windows/console_session.h"
#include "windows/handle_sink.h"
#include "windows/standard_streams.h"
#include "windows/stream_key_source.h"
#include "windows/system_clock.h"

namespace windows {

using console::CommandLine;
using console::Console;
using console::KeySource;
using console::Screen;
using console::StreamOutput;

namespace {

void reportStartUpFailure() {
  DWORD error = 0;
  writeText(standardHandle(STD_OUTPUT_HANDLE), "\r\nError during run-time initialization\r\n", error);
}

// Memory is gone, perhaps even for an exception: the program ends at once,
// as the close event ends it. endProcess does not return; the abort behind
// it keeps this frame unwindable when a test's endProcess throws (a jump
// there, as an endless loop makes, reads to the unwinder as an epilogue).
[[noreturn]] void endOutOfMemory() {
  giveConsoleBackAtOnce();
  writeStandardError("powermod: out of memory\n");
  consoleCalls().endProcess(outOfMemoryStatus);
  std::abort();
}

// A console left in the program's modes is worth a word even after a run
// that went well; a failure status that already stands is kept, it tells
// what ended the run.
int statusAfterRestore(int status, DWORD restoreError) {
  if (restoreError == 0) return status;
  writeStandardError("powermod: console modes not restored: " + std::string(errorWords(restoreError)) + "\n");
  return status != 0 ? status : modesNotRestoredStatus;
}

int runOnConsole(void (*dialogue)()) {
  ConsoleSession session(standardHandle(STD_INPUT_HANDLE), standardHandle(STD_OUTPUT_HANDLE));
  if (!session.enter()) {
    reportStartUpFailure();
    return startUpFailureStatus;
  }
  std::unique_ptr<KeySource> keys;
  if (session.inputIsConsole()) {
    keys = std::make_unique<ConsoleKeySource>(session);
  } else {
    keys = std::make_unique<StreamKeySource>(session);
  }
  std::unique_ptr<ConsoleMonitor> monitor;
  HandleSink standardOutput(session.output());
  std::unique_ptr<StreamOutput> redirected;
  if (session.outputIsConsole()) {
    monitor = std::make_unique<ConsoleMonitor>(session);
  } else {
    redirected = std::make_unique<StreamOutput>(&standardOutput);
  }

  Screen screen;
  Console console(screen, *keys, monitor.get(), redirected.get());
  console.setInteractive(session.inputIsConsole() && session.outputIsConsole());
  SystemClock clock;
  const console::ConsoleInstallation installation(console, clock);
  const int status = console::runToExitStatus(dialogue);
  session.restore();
  return statusAfterRestore(status, session.restoreError());
}

// --help and --version on standard output, a usage error on standard error.
int answer(const CommandLine& commandLine) {
  if (commandLine.request == CommandLine::Request::usageError) {
    writeStandardError(commandLine.answer);
    return console::usageErrorStatus;
  }
  DWORD error = 0;
  if (!writeText(standardHandle(STD_OUTPUT_HANDLE), commandLine.answer, error)) {
    throw StreamError{StandardStream::output, error};
  }
  return 0;
}

// The one-line form's messages on standard error, as every message goes there.
class StandardErrorSink final : public console::ByteSink {
 public:
  void write(std::string_view bytes) override { writeStandardError(bytes); }
};

// The digits on standard output, checked as every write is (a missing
// handle fails the write as a bad one); standard input is not read, and the
// console is not touched.
int runOneLine(const CommandLine& commandLine, const console::ProgramForms& program) {
  HandleSink digits(standardHandle(STD_OUTPUT_HANDLE));
  StandardErrorSink messages;
  return program.oneLine(commandLine.base, commandLine.exponent, digits, messages);
}

// The run after the command line: the dialogue, the one-line form, or the
// answer to an option.
int runRequest(const CommandLine& commandLine, const console::ProgramForms& program) {
  if (commandLine.request == CommandLine::Request::oneLine) return runOneLine(commandLine, program);
  if (commandLine.request != CommandLine::Request::dialogue) return answer(commandLine);
  if (StreamError missing{}; standardStreamMissing(missing)) throw missing;
  return runOnConsole(program.dialogue);
}

}  // namespace

std::string argumentInCodePage437(const wchar_t* argument) {
  std::string bytes;
  for (; *argument != L'\0'; ++argument) {
    const wchar_t character = *argument;
    if (character >= 0xDC00 && character <= 0xDFFF) continue;  // the second half of a character beyond 16 bits
    if (character < 0x80) {
      bytes += static_cast<char>(character);
    } else {
      bytes += static_cast<char>(console::unicodeToCp437(character).value_or('?'));
    }
  }
  return bytes;
}

int runProgram(int argc, wchar_t** argv, const console::ProgramForms& program) {
  std::set_new_handler(endOutOfMemory);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argumentInCodePage437(argv[i]));
  const CommandLine commandLine =
      console::readCommandLine(std::vector<std::string_view>(arguments.begin(), arguments.end()));
  try {
    const int status = runRequest(commandLine, program);
    closeStandardOutput();
    return status;
  } catch (const StreamError& failure) {
    reportStreamError(failure);
    return streamFailureStatus(failure);
  }
}

}  // namespace windows
