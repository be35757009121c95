#include "windows/program.h"

#include <gtest/gtest.h>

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

int run(std::vector<std::wstring> arguments = {}) {
  std::vector<wchar_t*> argv = {const_cast<wchar_t*>(L"powermod.exe")};
  for (std::wstring& argument : arguments) argv.push_back(argument.data());
  return runProgram(static_cast<int>(argv.size()), argv.data(), {.dialogue = oneEntry, .oneLine = echoOperands});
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
      {ERROR_INVALID_HANDLE, 1, "powermod: standard output: Bad file descriptor\n"},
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

TEST(WindowsProgramTest, AMissingStandardInputIsABadDescriptorAndNoDialogue) {
  FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
  const ReplacedConsoleCall noInput(
      &ConsoleCalls::getStdHandle, +[](DWORD which) -> HANDLE {
        return which == STD_INPUT_HANDLE    ? nullptr
               : which == STD_OUTPUT_HANDLE ? FakeConsole::output
                                            : FakeConsole::error;
      });
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fake.errorWritten, "powermod: standard input: Bad file descriptor\n");
  EXPECT_EQ(fake.written, "");
}

TEST(WindowsProgramTest, TheCommandLineIsReadInCodePage437) {
  FakeConsole fake({.inputIsConsole = false, .outputIsConsole = false});
  EXPECT_EQ(run({L"--version"}), 0);
  EXPECT_TRUE(fake.written.starts_with("powermod ")) << fake.written;
  fake.written.clear();
  EXPECT_EQ(run({L"é€\x1b"}), 2);
  EXPECT_EQ(fake.errorWritten.substr(0, fake.errorWritten.find('\n')),
            "powermod: missing operand q after '\x82?\\033'");
  EXPECT_EQ(fake.written, "");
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
