#include "windows/program.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/failure.h"
#include "console/program_end.h"
#include "console/text.h"
#include "windows/console_calls.h"
#include "windows/system_clock.h"
#include "windows/testing/fake_console.h"

namespace windows {
namespace {

using testing::FakeConsole;

// A dialogue of one entry: 0 is the failure the logarithm raises; it ends
// normally otherwise.
void oneEntry() {
  const console::Text x = console::inputText("x: ", console::QuestionMark::omitted, console::endLine);
  if (x.view() == "0") console::raiseFailure(console::FailureCode::illegalFunctionCall);
  console::printText("x = ");
  console::printText(x.view(), console::endLine);
  console::endProgram();
}

// A stand-in for the one-line form: the operands back as its digits, and a
// message with an è of code page 437 for an x of 0.
int echoOperands(std::string_view x, std::string_view q, console::ByteSink& digits, console::ByteSink& messages) {
  if (x == "0") {
    messages.write("powermod: x \x8A 0\n");
    return 2;
  }
  digits.write(std::string(x) + " " + std::string(q) + "\n");
  return 0;
}

// The console of a test whose dialogue changes it while it runs.
FakeConsole* consoleInUse = nullptr;

// One entry, during which the console stops taking modes: they cannot be
// given back.
void oneEntryRefusingModes() {
  consoleInUse->failModeSetWith = ERROR_INVALID_HANDLE;
  oneEntry();
}

// Memory runs out: what operator new calls then.
void runOutOfMemory() { std::get_new_handler()(); }

int run(std::vector<std::wstring> arguments = {}, void (*dialogue)() = oneEntry) {
  std::vector<wchar_t*> argv = {const_cast<wchar_t*>(L"powermod.exe")};
  for (std::wstring& argument : arguments) argv.push_back(argument.data());
  return runProgram(static_cast<int>(argv.size()), argv.data(), {.dialogue = dialogue, .oneLine = echoOperands});
}

// Every row of the console's buffer, one line each.
std::wstring shownText(const FakeConsole& fake) {
  std::wstring shown;
  for (int row = 0; row < fake.height; ++row) shown += fake.rowText(row) + L"\n";
  return shown;
}

TEST(WindowsProgramTest, RedirectedStreamsAreBytesAsTheyAreAndStandardOutputIsClosed) {
  FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
  fake.holdInput("\x82\r\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake.written, "x: \x82\r\nx = \x82\r\n");
  EXPECT_TRUE(fake.closed);
}

TEST(WindowsProgramTest, WriteErrorsEndWithThePosixStatusesAndWords) {
  const struct {
    DWORD error;
    int status;
    std::string message;
  } cases[] = {
      {ERROR_DISK_FULL, 1, "powermod: standard output: No space left on device\n"},
      {ERROR_HANDLE_DISK_FULL, 1, "powermod: standard output: No space left on device\n"},
      {ERROR_INVALID_HANDLE, 1, "powermod: standard output: Bad file descriptor\n"},
      {ERROR_ACCESS_DENIED, 1, "powermod: standard output: Permission denied\n"},
      {ERROR_NOT_ENOUGH_MEMORY, 1, "powermod: standard output: Cannot allocate memory\n"},
      {ERROR_GEN_FAILURE, 1, "powermod: standard output: Input/output error\n"},  // none of the POSIX errors
      {ERROR_NO_DATA, 141, ""},  // the pipe's reader has gone: as SIGPIPE, without a word
      {ERROR_BROKEN_PIPE, 141, ""},
  };
  for (const auto& c : cases) {
    FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
    fake.holdInput("2\n");
    fake.failWritesWith = c.error;
    EXPECT_EQ(run(), c.status) << c.error;
    EXPECT_EQ(fake.errorWritten, c.message);
  }
}

TEST(WindowsProgramTest, OutputThatTakesPartOfAWriteGetsAllAndOutputThatTakesNothingOrFailsToCloseIsAnError) {
  const struct {
    std::optional<DWORD> bytesPerWrite, failCloseWith;
    int status;
    std::string message;
  } cases[] = {
      {3, std::nullopt, 0, ""},
      {0, std::nullopt, 1, "powermod: standard output: Input/output error\n"},
      {std::nullopt, ERROR_DISK_FULL, 1, "powermod: standard output: No space left on device\n"},
  };
  for (const auto& c : cases) {
    FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
    fake.holdInput("\x82\r\n");
    fake.bytesPerWrite = c.bytesPerWrite;
    fake.failCloseWith = c.failCloseWith;
    EXPECT_EQ(run(), c.status);
    EXPECT_EQ(fake.errorWritten, c.message);
    if (c.status == 0) {
      EXPECT_EQ(fake.written, "x: \x82\r\nx = \x82\r\n");
    }
  }
}

TEST(WindowsProgramTest, ReadErrorsEndWithStatus1AndTheirWords) {
  const struct {
    DWORD error;
    std::string message;
  } cases[] = {
      {ERROR_INVALID_HANDLE, "powermod: standard input: Bad file descriptor\n"},
      {ERROR_NO_DATA, "powermod: standard input: Broken pipe\n"},  // only a reader gone from the output is 141
  };
  for (const auto& c : cases) {
    FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
    fake.holdInput("2\n");
    static DWORD readError;
    readError = c.error;
    const ReplacedConsoleCall failingRead(
        &ConsoleCalls::readFile, +[](HANDLE, void*, DWORD, DWORD*, OVERLAPPED*) -> BOOL {
          SetLastError(readError);
          return FALSE;
        });
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(fake.errorWritten, c.message);
  }
}

// The dialogue, or the one-line form's digits, without a standard stream.
TEST(WindowsProgramTest, AMissingStandardStreamIsABadDescriptorAndNoDialogue) {
  const struct {
    std::vector<std::wstring> arguments;
    DWORD which;
    HANDLE handle;
    std::string message;
  } cases[] = {
      {{}, STD_INPUT_HANDLE, nullptr, "powermod: standard input: Bad file descriptor\n"},
      {{}, STD_INPUT_HANDLE, INVALID_HANDLE_VALUE, "powermod: standard input: Bad file descriptor\n"},
      {{}, STD_OUTPUT_HANDLE, nullptr, "powermod: standard output: Bad file descriptor\n"},
      {{L"2", L"3"}, STD_OUTPUT_HANDLE, nullptr, "powermod: standard output: Bad file descriptor\n"},
  };
  for (const auto& c : cases) {
    FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
    fake.holdInput("2\n");
    fake.missingHandle = c.which;
    fake.missingHandleValue = c.handle;
    EXPECT_EQ(run(c.arguments), 1);
    EXPECT_EQ(fake.errorWritten, c.message);
    EXPECT_EQ(fake.written, "");
    EXPECT_EQ(fake.redirectedInput, "2\n") << "nothing read";
  }
}

TEST(WindowsProgramTest, TheCommandLineIsReadInCodePage437) {
  FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
  EXPECT_EQ(run({L"--version"}), 0);
  EXPECT_TRUE(fake.written.starts_with("powermod ")) << fake.written;
  fake.written.clear();
  EXPECT_EQ(run({L"é€\x1b\U0001F600"}), 2);  // the last a character beyond 16 bits, in two halves
  EXPECT_EQ(fake.errorWritten.substr(0, fake.errorWritten.find('\n')),
            "powermod: missing operand q after '\x82?\\033?'");
  EXPECT_EQ(fake.written, "");
}

TEST(WindowsProgramTest, TheAnswerToAnOptionIsCheckedAsEveryWrite) {
  FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
  fake.failWritesWith = ERROR_DISK_FULL;
  EXPECT_EQ(run({L"--version"}), 1);
  EXPECT_EQ(fake.errorWritten, "powermod: standard output: No space left on device\n");
}

TEST(WindowsProgramTest, AtAConsoleAMessageIsItsCharacters) {
  FakeConsole fake;
  EXPECT_EQ(run({L"é"}), 2);
  EXPECT_EQ(fake.errorShown.substr(0, fake.errorShown.find(L'\n') + 1), L"powermod: missing operand q after 'é'\n");
  EXPECT_EQ(fake.errorWritten, "");
}

// `powermod X Q`: the digits through standard output's handle, a message on
// standard error, the console's modes never touched, no dialogue.
TEST(WindowsProgramTest, TheOneLineFormWritesToTheStandardHandlesAndLeavesTheConsoleAlone) {
  FakeConsole fake({.inputIsConsole = true, .outputIsConsole = false});
  EXPECT_EQ(run({L"2", L"1è"}), 0);
  EXPECT_EQ(fake.written, "2 1\x8A\n");
  EXPECT_EQ(run({L"0", L"5"}), 2);
  EXPECT_EQ(fake.errorWritten, "powermod: x \x8A 0\n");
  EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
}

TEST(WindowsProgramTest, AtTheConsoleAFailureWaitsAtTheClosingPromptThenGivesTheConsoleBack) {
  FakeConsole fake;
  fake.pushText(L"0\r");
  fake.typeLater(L'k');
  EXPECT_EQ(run(), 5);
  std::wstring shown;
  for (int row = 0; row < fake.height; ++row) shown += fake.rowText(row) + L"\n";
  EXPECT_NE(shown.find(L"x: 0\n"), std::wstring::npos) << shown.substr(0, 400);
  EXPECT_NE(shown.find(L"Illegal function call in module POWERMOD at address "), std::wstring::npos);
  EXPECT_NE(shown.find(L"Hit any key to return to system"), std::wstring::npos);
  EXPECT_TRUE(fake.typedLater.empty()) << "the key was waited for";
  EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
  EXPECT_EQ(fake.outputMode, FakeConsole::foundOutputMode);
}

TEST(WindowsProgramTest, RedirectedInputIsTypedOnTheConsolesScreen) {
  FakeConsole fake({.inputIsConsole = false});
  fake.holdInput("2\r\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake.rowText(0), L"x: 2");
  EXPECT_EQ(fake.rowText(1), L"x = 2");
  EXPECT_EQ(fake.written, "");
}

// Only with both ends a console is there someone to wait for at the
// closing prompt.
TEST(WindowsProgramTest, WithTheOutputRedirectedAFailureEndsWithoutWaitingForAKey) {
  FakeConsole fake({.outputIsConsole = false});
  fake.pushText(L"0\r");
  EXPECT_EQ(run(), 5);
  EXPECT_NE(fake.written.find("Illegal function call"), std::string::npos) << fake.written;
}

TEST(WindowsProgramTest, AConsoleThatRefusesItsModesIsAFailedStart) {
  FakeConsole fake;
  fake.failModeSetWith = ERROR_ACCESS_DENIED;
  EXPECT_EQ(run(), 1);
  EXPECT_NE(shownText(fake).find(L"Error during run-time initialization"), std::wstring::npos);
  EXPECT_EQ(fake.inputMode, FakeConsole::foundInputMode);
}

// A console left in the program's modes is told on standard error; a run
// that went well ends with 1, a failure keeps its own status.
TEST(WindowsProgramTest, ModesThatCannotBeGivenBackAreToldWithAFailingStatus) {
  const struct {
    bool outputIsConsole;
    std::wstring typed;
    int status;
  } cases[] = {{true, L"2\r", 1}, {true, L"0\r", 5}, {false, L"2\r", 1}};
  for (const auto& c : cases) {
    FakeConsole fake({.outputIsConsole = c.outputIsConsole});
    consoleInUse = &fake;
    fake.pushText(c.typed);
    fake.typeLater(L'k');
    EXPECT_EQ(run({}, oneEntryRefusingModes), c.status) << c.outputIsConsole;
    const std::string message = "powermod: console modes not restored: Bad file descriptor\n";
    if (c.outputIsConsole) {
      EXPECT_EQ(fake.errorShown, std::wstring(message.begin(), message.end()));
    } else {
      EXPECT_EQ(fake.errorWritten, message);
    }
  }
}

// Memory gone: the console given back at once, a word, status 7, and
// nothing after (no unwinding, which might need memory).
TEST(WindowsProgramTest, OutOfMemoryGivesTheConsoleBackAndEndsWithStatus7) {
  FakeConsole fake;
  fake.endProcessThrows = true;
  EXPECT_THROW(run({}, runOutOfMemory), FakeConsole::ProcessEnded);
  EXPECT_EQ(fake.endedWith, 7u);
  EXPECT_EQ(fake.inputModeAtEnd, FakeConsole::foundInputMode);
  EXPECT_EQ(fake.outputModeAtEnd, FakeConsole::foundOutputMode);
  EXPECT_EQ(fake.errorShown, L"powermod: out of memory\n");
}

TEST(WindowsProgramTest, CtrlCInTheEditorIsTheBreakWithItsStatus) {
  FakeConsole fake;
  fake.pushText(L"12\x03");
  fake.typeLater(L'k');
  EXPECT_EQ(run(), 130);
  std::wstring shown;
  for (int row = 0; row < 10; ++row) shown += fake.rowText(row) + L"\n";
  EXPECT_NE(shown.find(L"x: 12*Break*\n"), std::wstring::npos) << shown;
}

TEST(WindowsSystemClock, TellsTheLocalTimeOfDayAtTheLastTimerTick) {
  FakeConsole fake;  // its clock stands at 12:00:00.000
  EXPECT_FLOAT_EQ(SystemClock().timeOfDay(), console::timeOfDayAtTick(console::ticksSinceMidnight(43'200'000'000LL)));
  const ReplacedConsoleCall lastMillisecond(
      &ConsoleCalls::getLocalTime, +[](SYSTEMTIME* time) { *time = SYSTEMTIME{2026, 1, 0, 4, 23, 59, 59, 999}; });
  EXPECT_FLOAT_EQ(SystemClock().timeOfDay(), console::timeOfDayAtTick(1573042)) << "the last tick of the day";
}

}  // namespace
}  // namespace windows
