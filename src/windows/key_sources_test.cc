// The two key sources of the Windows platform: the console's events and a
// redirected input's bytes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/key_event.h"
#include "windows/console_key_source.h"
#include "windows/console_session.h"
#include "windows/standard_streams.h"
#include "windows/stream_key_source.h"
#include "windows/testing/fake_console.h"

namespace windows {
namespace {

using console::KeyEvent;
using console::Wait;
using testing::FakeConsole;

// Takes keys without waiting until none is there. The end of input must stop the loop as well: a
// stream source reports it again at every call, so the loop would never finish.
template <typename Source>
std::string charactersUntilNothingWaits(Source& keys) {
  std::string characters;
  while (const std::optional<KeyEvent> key = keys.next(Wait::never)) {
    if (key->kind == KeyEvent::Kind::endOfInput) break;
    characters += static_cast<char>(key->code);
  }
  return characters;
}

// The StreamError that `read` throws, or nullopt when it returns normally; an exception of another
// type passes through to the test.
template <typename Read>
std::optional<StreamError> streamErrorOf(Read read) {
  try {
    read();
  } catch (const StreamError& failure) {
    return failure;
  }
  return std::nullopt;
}

// The members' order matters: the session needs the fake's calls, the key source needs the
// session, and they are destroyed in reverse. The constructor's body runs after all three are
// built, so the key source is made before enter() and may be used only after it.
class ConsoleKeySourceTest : public ::testing::Test {
 protected:
  ConsoleKeySourceTest() { session_.enter(); }
  FakeConsole fake_;
  ConsoleSession session_{FakeConsole::input, FakeConsole::output};
  ConsoleKeySource keys_{session_};
};

TEST_F(ConsoleKeySourceTest, KeyDownsAreKeysAsOftenAsTheyRepeatAndReleasesAreNot) {
  // A repeat count of 3 gives "aaa", the release (false) gives nothing, and the single b makes it
  // "aaab".
  fake_.pushKey(L'a', 30, 0, 3);
  fake_.pushKey(L'a', 30, 0, 1, false);
  fake_.pushKey(L'b', 48);
  EXPECT_EQ(charactersUntilNothingWaits(keys_), "aaab");
  EXPECT_EQ(keys_.next(Wait::never), std::nullopt);
}

TEST_F(ConsoleKeySourceTest, ASizeChangeIsOneRedrawInItsPlaceAmongTheKeys) {
  fake_.pushKey(L'1');
  fake_.resize(100, 300);
  // Two size changes in a row give one redraw, after the '1' that came before them and ahead of
  // the '2'.
  fake_.resize(90, 300);
  fake_.pushKey(L'2');
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::character('1'));
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::redraw());
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::character('2'));
}

TEST_F(ConsoleKeySourceTest, ABreakComesBeforeTheKeysAndEndsAWait) {
  fake_.pushKey(L'1');
  fake_.handler(CTRL_BREAK_EVENT);
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::breakKey());
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::character('1'));
  // No key is left now, so only the break can end this wait.
  fake_.handler(CTRL_BREAK_EVENT);
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::breakKey());
}

TEST_F(ConsoleKeySourceTest, DiscardingTheTypeAheadEmptiesTheConsolesBufferToo) {
  fake_.pushText(L"12");
  EXPECT_EQ(keys_.next(Wait::never), KeyEvent::character('1'));
  // The '2' is left from the first text and "34" arrives after a read; the discard must drop both
  // the older and the newer keys.
  fake_.pushText(L"34");
  keys_.discardTypeAhead();
  EXPECT_EQ(keys_.next(Wait::never), std::nullopt);
}

TEST_F(ConsoleKeySourceTest, AConsoleInputThatCannotBeReadIsAnErrorOfStandardInput) {
  fake_.pushKey(L'1');
  const auto expectInputError = [&](DWORD error) {
    const std::optional<StreamError> failure = streamErrorOf([&] { keys_.next(Wait::never); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->stream, StandardStream::input);
    EXPECT_EQ(failure->error, error);
  };
  {
    // The replacement lasts for this block only: after it the count works again, so the next call
    // gets as far as the read that fails. The plus turns the lambda into a plain function pointer,
    // which is why it cannot capture anything.
    const ReplacedConsoleCall failingCount(
        &ConsoleCalls::getNumberOfConsoleInputEvents, +[](HANDLE, DWORD*) -> BOOL {
          SetLastError(ERROR_INVALID_HANDLE);
          return FALSE;
        });
    expectInputError(ERROR_INVALID_HANDLE);
  }
  const ReplacedConsoleCall failingRead(
      &ConsoleCalls::readConsoleInput, +[](HANDLE, INPUT_RECORD*, DWORD, DWORD*) -> BOOL {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      });
  expectInputError(ERROR_ACCESS_DENIED);
}

// One kind of redirected input; `name` becomes the end of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct StreamCase {
  DWORD fileType;
  const char* name;
};

class StreamKeySourceTest : public ::testing::TestWithParam<StreamCase> {
 protected:
  // GetParam() is already valid while the members are initialized, so the fake has its file type
  // before the session looks at the handles.
  StreamKeySourceTest() : fake_({.inputIsConsole = false, .fileType = GetParam().fileType}) { session_.enter(); }
  FakeConsole fake_;
  ConsoleSession session_{FakeConsole::input, FakeConsole::output};
  StreamKeySource keys_{session_};
};

TEST_P(StreamKeySourceTest, BytesAsTheyAreEachLineEndOneEnterThenTheEndAgainAndAgain) {
  // CR LF becomes one Enter, the lone LF another, and \xe8 passes unchanged: "2\r10\r\xe8". The
  // helper consumes the first end of input, so the two checks below see its second and third
  // reports.
  fake_.holdInput("2\r\n10\n\xe8");
  EXPECT_EQ(charactersUntilNothingWaits(keys_), "2\r10\r\xe8");
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::endOfInput());
  EXPECT_EQ(keys_.next(Wait::never), KeyEvent::endOfInput());
}

TEST_P(StreamKeySourceTest, AReadErrorIsAStreamErrorOfTheInput) {
  fake_.holdInput("2");
  // The input holds a byte, so the failure can only come from the replaced read and not from an
  // empty input.
  const ReplacedConsoleCall failingRead(
      &ConsoleCalls::readFile, +[](HANDLE, void*, DWORD, DWORD*, OVERLAPPED*) -> BOOL {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
      });
  try {
    keys_.next(Wait::untilEvent);
    FAIL() << "no error";
  } catch (const StreamError& failure) {
    EXPECT_EQ(failure.stream, StandardStream::input);
    EXPECT_EQ(streamErrorMessage(failure), "powermod: standard input: Bad file descriptor\n");
  }
}

TEST_P(StreamKeySourceTest, ABreakFromTheConsoleIsCtrlBreak) {
  fake_.holdInput("2");
  // The handler is installed even when the input is redirected, so a break still arrives, and it
  // goes ahead of the byte that already waits.
  fake_.handler(CTRL_C_EVENT);
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::breakKey());
  EXPECT_EQ(keys_.next(Wait::untilEvent), KeyEvent::character('2'));
}

INSTANTIATE_TEST_SUITE_P(Inputs, StreamKeySourceTest,
                         ::testing::Values(StreamCase{FILE_TYPE_DISK, "file"}, StreamCase{FILE_TYPE_PIPE, "pipe"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StreamKeySourcePipe, APipeThatCannotBeLookedIntoIsAnErrorOfStandardInput) {
  FakeConsole fake({.inputIsConsole = false, .fileType = FILE_TYPE_PIPE});
  ConsoleSession session(FakeConsole::input, FakeConsole::output);
  session.enter();
  StreamKeySource keys(session);
  // Access denied is a real failure and must be thrown even when the caller would wait;
  // ERROR_NOT_SUPPORTED in the next test is treated otherwise.
  const ReplacedConsoleCall failingPeek(
      &ConsoleCalls::peekNamedPipe, +[](HANDLE, void*, DWORD, DWORD*, DWORD*, DWORD*) -> BOOL {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
      });
  const std::optional<StreamError> failure = streamErrorOf([&] { keys.next(Wait::untilEvent); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->stream, StandardStream::input);
  EXPECT_EQ(failure->error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(StreamKeySourcePipe, APipeThatHoldsNothingYetHasNoKeyWaitingAndOneThatCannotTellIsRead) {
  FakeConsole fake({.inputIsConsole = false, .fileType = FILE_TYPE_PIPE});
  ConsoleSession session(FakeConsole::input, FakeConsole::output);
  session.enter();
  StreamKeySource keys(session);
  // A peek that succeeds with 0 bytes means an open pipe with nothing in it yet: nullopt, not the
  // end of input.
  const ReplacedConsoleCall emptyPipe(
      &ConsoleCalls::peekNamedPipe, +[](HANDLE, void*, DWORD, DWORD*, DWORD* available, DWORD*) -> BOOL {
        *available = 0;
        return TRUE;
      });
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
  // Takes over from the empty pipe above. With ERROR_NOT_SUPPORTED the source cannot learn whether
  // bytes wait, so it reads even under Wait::never and gets the '7'.
  const ReplacedConsoleCall unsupported(
      &ConsoleCalls::peekNamedPipe, +[](HANDLE, void*, DWORD, DWORD*, DWORD*, DWORD*) -> BOOL {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
      });
  fake.holdInput("7");
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('7'));
}

}  // namespace
}  // namespace windows
