// The terminal under abuse: keys arriving much faster than the program
// reads them, resizes (TIOCSWINSZ and SIGWINCH) in the middle of an entry
// and of the display in groups, and SIGTERM or SIGHUP while the program
// waits for a key or computes. The dialogue must come through unchanged,
// and after every ending the terminal's modes are those it was found with.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <random>
#include <string>

#include "bignum/testing/gmp_digits.h"
#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

// The digits of the result below the header row that ends with `header`,
// read from the screen up to the count line; empty when there is no such
// header.
std::string digitsOnScreen(const PtySession& session, const std::string& header) {
  int row = 1;
  while (row <= 25 && !session.rowText(row).ends_with(header)) ++row;
  std::string digits;
  for (row += 2; row <= 25 && !session.rowText(row).starts_with(" cifre di"); ++row) {
    for (char c : session.rowText(row)) {
      if (c != ' ') digits += c;
    }
  }
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? digits : digits.substr(first);
}

// The row that shows exactly `text`; 0 when none does.
int rowShowing(const PtySession& session, std::string_view text) {
  for (int row = 1; row <= 25; ++row) {
    if (session.rowText(row) == text) return row;
  }
  return 0;
}

// The visible cursor behind the repeat question's " ? ", wherever
// scrolling has put it.
bool waitsForTheRepeatAnswer(const PtySession& session) {
  const CursorPosition at = session.cursor();
  return session.cursorVisible() && at.column == repeatEntryColumn && session.rowText(at.row) == " ?";
}

// x = 2 and q = 100 to 129, every third one shown in groups with a key for
// each group after the top one, a slip taken back with Backspace in each x.
std::string thirtyCycles() {
  std::string keys;
  for (int q = 100; q < 130; ++q) {
    keys +=
        "9\x7f"
        "2\r" +
        std::to_string(q) + "\r";
    const std::size_t groups = (bignum::gmpPowerDigits("2", q).size() + 6) / 7;
    keys += q % 3 == 0 ? "123\r" + std::string(groups - 1, '\r') : "\r";
    keys += q < 129 ? "s\r" : "\r";
  }
  return keys;
}

class TerminalAbuseTest : public testing::Test {
 protected:
  void expectTerminalRestored() {
    EXPECT_TRUE(session.modesUnchanged());
    EXPECT_TRUE(session.cursorVisible());
  }

  void expectEndedBy(int signal) {
    const std::optional<ExitStatus> status = session.waitForExit();
    ASSERT_TRUE(status.has_value()) << session.describe();
    EXPECT_EQ(status->shellStatus(), 128 + signal) << *status;
    expectTerminalRestored();
  }

  PtySession session{powermodCommand()};
};

// Thirty cycles typed in one burst at the first prompt: every key is read
// in its turn, in its entry.
TEST_F(TerminalAbuseTest, AllCyclesTypedAheadAtOnce) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type(thirtyCycles());
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(digitsOnScreen(session, "2 ^ 129 ="), bignum::gmpPowerDigits("2", 129)) << session.describe();
  expectTerminalRestored();
}

// The same burst typed before the program has taken the terminal: the
// terminal's line discipline has already turned each Enter (CR) into a
// line feed (ICRNL) and applied Backspace, and the keys must still count
// as typed.
TEST_F(TerminalAbuseTest, AllCyclesTypedBeforeTheStart) {
  session.type(thirtyCycles());
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(digitsOnScreen(session, "2 ^ 129 ="), bignum::gmpPowerDigits("2", 129)) << session.describe();
  expectTerminalRestored();
}

// A thousand keys at one prompt, then 300 more at the end of the line:
// the line stops at 255 characters with a beep, Ctrl+U clears it, and the
// entry then takes what follows.
TEST_F(TerminalAbuseTest, AThousandKeysAtOnePrompt) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  static const char* const moves[] = {"\x1b[D",  "\x1b[C",  "\x1b[H", "\x1b[F",
                                      "\x1b[2~", "\x1b[3~", "\x1bOP", "\x1b[1;5D"};
  std::mt19937 random(7);
  std::string keys;
  for (int i = 0; i < 1000; ++i) {
    keys +=
        random() % 4 == 0 ? std::string(moves[random() % 8]) : std::string(1, static_cast<char>('0' + random() % 10));
  }
  session.type(keys + "\x1b[F" + std::string(300, '5') +
               "\x15"
               "7\r");
  ASSERT_TRUE(session.waitForText(exponentEntryRow, exponentPrompt)) << session.describe();
  ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn)) << session.describe();
  EXPECT_EQ(session.rowText(baseEntryRow), basePrompt + "7") << session.describe();
  EXPECT_GT(session.bellCount(), 0);
  session.type("2\r\r\r");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  expectTerminalRestored();
}

// Resizes in the middle of an entry, to a larger, a much smaller and the
// usual size, with keys typed in between: the entry goes on where it was.
TEST_F(TerminalAbuseTest, ResizesDuringAnEntry) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("12");
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn + 2));
  session.resize(30, 100);
  session.type("3");
  session.resize(10, 40);
  ASSERT_TRUE(session.waitUntil([&] { return session.cursorVisible(); }, "the entry in a small window"));
  session.type("4");
  session.resize(25, 80);
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn + 4)) << session.describe();
  ASSERT_TRUE(session.waitForText(baseEntryRow, basePrompt + "1234")) << session.describe();
  EXPECT_EQ(session.rowText(2), titleLine);
  session.type("\r2\r\r");
  ASSERT_TRUE(session.waitUntil([&] { return waitsForTheRepeatAnswer(session); }, "the repeat answer"));
  EXPECT_EQ(digitsOnScreen(session, "1234 ^ 2 ="), "1522756");
  session.type("\r");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  expectTerminalRestored();
}

// 2^1000 shown one group per key, with the window resized again and again
// between the keys: every one of its 302 digits arrives, in order.
TEST_F(TerminalAbuseTest, ResizesDuringTheDisplayInGroups) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("2\r1000\r123\r");
  const int sizes[][2] = {{24, 70}, {40, 120}, {12, 80}, {1, 1}, {25, 80}};
  for (int key = 0; key < 43; ++key) {
    if (key % 5 == 0) session.resize(sizes[key / 5 % 5][0], sizes[key / 5 % 5][1]);
    session.type("\r");
  }
  session.resize(25, 80);
  ASSERT_TRUE(session.waitUntil([&] { return waitsForTheRepeatAnswer(session); }, "the repeat answer"));
  EXPECT_EQ(digitsOnScreen(session, "2 ^ 1000 ="), bignum::gmpPowerDigits("2", 1000)) << session.describe();
  session.type("\r");
  EXPECT_EQ(session.waitForExit(), ExitStatus::exited(0)) << session.describe();
  expectTerminalRestored();
}

// A flood of resizes while forty of the largest calculations, typed ahead,
// run: every cycle still completes, and the last one shows its digits.
TEST_F(TerminalAbuseTest, ResizeFloodWhileComputing) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  std::string keys;
  for (int i = 0; i < 40; ++i) keys += "9999999\r2000\r\rs\r";
  session.type(keys + "2\r100\r\r\r");
  for (int i = 0; i < 200; ++i) {
    session.resize(i % 2 ? 25 : 30, i % 2 ? 80 : 100);
    ASSERT_TRUE(session.waitUntil([] { return true; }, "a look at the output"));
  }
  session.resize(25, 80);
  EXPECT_EQ(session.waitForExit(std::chrono::seconds(60)), ExitStatus::exited(0)) << session.describe();
  EXPECT_EQ(digitsOnScreen(session, "2 ^ 100 ="), bignum::gmpPowerDigits("2", 100)) << session.describe();
  expectTerminalRestored();
}

class SignalWhileWaitingTest : public TerminalAbuseTest, public testing::WithParamInterface<int> {};

TEST_P(SignalWhileWaitingTest, InTheMiddleOfAnEntry) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("12");
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn + 2));
  session.sendSignal(GetParam());
  expectEndedBy(GetParam());
}

TEST_P(SignalWhileWaitingTest, BetweenTwoGroups) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("2\r1000\r123\r\r\r");
  ASSERT_TRUE(session.waitUntil([&] { return rowShowing(session, "       1 0715086 0718626") > 0; }, "the third group"))
      << session.describe();
  session.sendSignal(GetParam());
  expectEndedBy(GetParam());
}

TEST_P(SignalWhileWaitingTest, AtTheClosingPrompt) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("0\r5\r");
  ASSERT_TRUE(session.waitUntil([&] { return rowShowing(session, "Hit any key to return to system") > 0; },
                                "the closing prompt"))
      << session.describe();
  session.sendSignal(GetParam());
  expectEndedBy(GetParam());
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, SignalWhileWaitingTest, testing::Values(SIGTERM, SIGHUP));

// Three hundred of the largest calculations typed ahead keep the program
// computing; SIGTERM comes while they run.
TEST_F(TerminalAbuseTest, SigtermWhileComputing) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  std::string keys;
  for (int i = 0; i < 300; ++i) keys += "9999999\r2000\r\rs\r";
  session.type(keys);
  const auto deadline = std::chrono::steady_clock::now() + 300ms;
  ASSERT_TRUE(session.waitUntil([&] { return std::chrono::steady_clock::now() >= deadline; }, "the computations"));
  session.sendSignal(SIGTERM);
  expectEndedBy(SIGTERM);
}

}  // namespace
}  // namespace e2e
