// Every row that scrolls off the program's screen reaches the terminal's
// scrollback: a user at a terminal of any common size can scroll back and
// read every digit of a 14000-digit result, shown all at once or one group
// per key, and an earlier cycle's result after the next cycle has cleared
// the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "powermod_dialogue.h"
#include "pty_session.h"
#include "redirected_run.h"

namespace e2e {
namespace {

constexpr int screenColumns = 80;
const std::string header = std::string(31, ' ') + "2 ^ 46506 =";

// The first 80 cells' text of a terminal row.
std::string screenPart(const std::vector<EmulatedCell>& cells) {
  std::string text;
  for (int column = 0; column < screenColumns; ++column) text += cells.at(static_cast<std::size_t>(column)).text;
  return text;
}

// Every row the terminal holds, from the oldest in its scrollback to the
// last on its screen, each as its first 80 cells.
std::vector<std::string> terminalRows(const PtySession& session) {
  std::vector<std::string> rows;
  for (const std::vector<EmulatedCell>& row : session.screen().scrollback()) rows.push_back(screenPart(row));
  for (int row = 1; row <= session.screen().rows(); ++row) rows.push_back(session.textAt(row, 1, screenColumns));
  return rows;
}

std::string withoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The groups below each result header, read from lines that begin with the
// header: its empty line is skipped, the groups' lines up to the next empty
// one are joined.
std::vector<std::string> resultsBelowHeaders(const std::vector<std::string>& lines) {
  std::vector<std::string> results;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (withoutTrailingBlanks(lines[at]) != header) continue;
    std::string groups;
    for (at += 2; at < lines.size() && !withoutTrailingBlanks(lines[at]).empty(); ++at) groups += lines[at];
    results.push_back(withoutTrailingBlanks(groups));
  }
  return results;
}

// 2^46506 as the redirected transcript shows it.
const std::string& expectedGroups() {
  static const std::string groups = [] {
    const RedirectedResult run = runRedirected(powermodCommand(), "2\n46506\n\n\n");
    const std::vector<std::string> results = resultsBelowHeaders(outputLines(run.output));
    return results.size() == 1 ? results[0] : std::string();
  }();
  return groups;
}

struct TerminalSizeCase {
  int rows;
  int columns;
};

struct ScrollbackCase {
  int rows;
  int columns;
  bool inGroups;
};

std::string describe(const ScrollbackCase& c) {
  return std::to_string(c.columns) + "x" + std::to_string(c.rows) + (c.inGroups ? "InGroups" : "AllAtOnce");
}

void PrintTo(const ScrollbackCase& c, std::ostream* out) { *out << describe(c); }

std::string caseName(const testing::TestParamInfo<ScrollbackCase>& info) { return describe(info.param); }

class ScrollbackTest : public testing::TestWithParam<ScrollbackCase> {
 protected:
  // Waits until the cursor stands visible behind `prompt` at the start of
  // its row. A narrow terminal shows only part of the row: there the wait
  // is for the cursor shown and the output quiet for a while.
  testing::AssertionResult waitForPrompt(const std::string& prompt) {
    if (GetParam().columns >= screenColumns) {
      return session.waitUntil(
          [&] { return session.cursorVisible() && session.rowText(session.cursor().row) == prompt; }, prompt);
    }
    for (int wait = 0; wait < 100; ++wait) {
      const std::size_t written = session.output().size();
      (void)session.waitUntil([] { return false; }, "", milliseconds(300));
      if (written > 0 && session.output().size() == written && session.cursorVisible())
        return testing::AssertionSuccess();
      if (session.exitStatus()) break;
    }
    return testing::AssertionFailure() << "the output never rested with the cursor shown, for " << prompt << "\n"
                                       << session.describe();
  }

  // A whole cycle of 2^46506 up to the repeat question.
  void runLongCycle() {
    ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(basePrompt)));
    session.type("2\r");
    ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(exponentPrompt)));
    session.type("46506\r");
    ASSERT_TRUE(waitForPrompt("?"));
    // 2000 groups: the top one at once, a key for each of the others.
    session.type(GetParam().inGroups ? "123\r" + std::string(1999, '\r') : "\r");
    ASSERT_TRUE(waitForPrompt(" ?"));
  }

  PtySession session{powermodCommand(), PtyOptions{GetParam().rows, GetParam().columns}};
};

// A terminal row's text, however wide the terminal was when it was written.
std::string rowText(const std::vector<EmulatedCell>& cells) {
  std::string text;
  for (const EmulatedCell& cell : cells) text += cell.text;
  return text;
}

// Every row the terminal holds, scrollback then screen, whatever its width.
std::vector<std::string> allRows(const PtySession& session) {
  std::vector<std::string> rows;
  for (const std::vector<EmulatedCell>& row : session.screen().scrollback()) rows.push_back(rowText(row));
  for (int row = 1; row <= session.screen().rows(); ++row) rows.push_back(session.rowText(row));
  return rows;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Reads the terminal's rows of digits in order against `expected`, the
// groups as the transcript shows them: each row (or the part of a row the
// terminal wrapped) must go on from where the reading stands, or go back
// over what was read, as a repeated stretch. Rows with other text are
// passed over, and so are short ones that go on from nowhere (the end of
// a wrapped prompt line). Success when every digit was read and at most
// `mostRepeated` characters came twice.
testing::AssertionResult readsEveryDigit(const std::vector<std::string>& rows, const std::string& expected,
                                         std::size_t mostRepeated) {
  std::size_t at = 0, reached = 0, repeated = 0;
  for (const std::string& row : rows) {
    const std::string piece = trimmed(row);
    if (piece.empty() || piece.find_first_not_of("0123456789 ") != std::string::npos) continue;
    std::size_t from = at;
    while (from < expected.size() && expected[from] == ' ') ++from;
    if (expected.compare(from, piece.size(), piece) != 0) {
      if (piece.size() < 8) continue;
      const std::size_t earlier = expected.rfind(piece, reached);
      if (earlier == std::string::npos || earlier + piece.size() > reached) {
        return testing::AssertionFailure()
               << "after " << reached << " characters the row \"" << piece << "\" does not go on with the digits";
      }
      from = earlier;
    }
    at = from + piece.size();
    repeated += std::min(at, reached) > from ? std::min(at, reached) - from : 0;
    reached = std::max(reached, at);
  }
  if (reached != expected.size()) {
    return testing::AssertionFailure() << "only " << reached << " of " << expected.size() << " characters read";
  }
  if (repeated > mostRepeated) return testing::AssertionFailure() << repeated << " characters came twice";
  std::cout << "    read every digit, " << repeated << " characters twice\n";
  return testing::AssertionSuccess();
}

struct ResizeCase {
  std::string name;
  Growing growing;
  bool inGroups;
  bool duringTheOutput;                 // the sizes change while the digits come, else at the closing prompt
  std::vector<TerminalSizeCase> sizes;  // the last one is the size at the end
  // The sizes come in pairs, the terminal taking no output from before
  // the first to after the second: each frame drawn for the first reaches
  // it at the second.
  bool framesMeetTheNextSize = false;
};

std::string describe(const ResizeCase& c) {
  return c.name + (c.growing == Growing::pullsScrollbackBack ? "PullingBack" : "AddingBlankRows");
}

void PrintTo(const ResizeCase& c, std::ostream* out) { *out << describe(c); }

std::string resizeCaseName(const testing::TestParamInfo<ResizeCase>& info) { return describe(info.param); }

class ResizeTest : public testing::TestWithParam<ResizeCase> {
 protected:
  testing::AssertionResult waitForPrompt(const std::string& prompt) {
    return session.waitUntil([&] { return session.cursorVisible() && session.rowText(session.cursor().row) == prompt; },
                             prompt);
  }

  // Lets the terminal take what the program writes for a while.
  void settle(milliseconds time) {
    (void)session.waitUntil([] { return false; }, "", time);
  }

  PtySession session{powermodCommand(), PtyOptions{.growing = GetParam().growing}};
};

TEST_P(ResizeTest, EveryDigitStaysInTheScrollback) {
  const ResizeCase& c = GetParam();
  ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(basePrompt)));
  session.type("2\r");
  ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(exponentPrompt)));
  session.type("46506\r");
  ASSERT_TRUE(waitForPrompt("?"));
  session.type(c.inGroups ? "123\r" + std::string(1999, '\r') : "\r");
  if (!c.duringTheOutput) {
    ASSERT_TRUE(waitForPrompt(" ?"));
  }
  std::size_t mostRepeated = 0;
  for (std::size_t i = 0; i < c.sizes.size(); ++i) {
    const bool secondOfAPair = c.framesMeetTheNextSize && i % 2 == 1;
    if (c.framesMeetTheNextSize && !secondOfAPair && i + 1 < c.sizes.size()) session.holdOutput();
    session.resize(c.sizes[i].rows, c.sizes[i].columns);
    mostRepeated += static_cast<std::size_t>(80 * std::max(c.sizes[i].rows, 25));
    if (secondOfAPair) session.releaseOutput();
    // During the output the sizes change every few milliseconds, as when a
    // window's corner is dragged; the group display writes a frame for
    // each key, and the terminal takes each repaint before the next size.
    settle(milliseconds(!c.duringTheOutput ? 300 : c.inGroups ? 25 : 5));
  }
  ASSERT_TRUE(waitForPrompt(" ?"));
  settle(milliseconds(300));
  EXPECT_TRUE(readsEveryDigit(allRows(session), expectedGroups(), mostRepeated)) << session.describe();
}

std::vector<TerminalSizeCase> heightStorm(unsigned seed, int count) {
  std::vector<TerminalSizeCase> sizes;
  for (int i = 0; i < count; ++i)
    sizes.push_back({static_cast<int>(5 + (seed = seed * 1103515245 + 12345) / 65536 % 56), 80});
  sizes.push_back({25, 80});
  return sizes;
}

std::vector<ResizeCase> resizeCases() {
  std::vector<ResizeCase> cases;
  for (Growing growing : {Growing::pullsScrollbackBack, Growing::addsBlankRows}) {
    cases.push_back({"OneRowLessAndBack", growing, false, false, {{24, 80}, {25, 80}}});
    cases.push_back({"To10Then60Then25Rows", growing, false, false, {{10, 80}, {60, 80}, {25, 80}}});
    cases.push_back({"To100x30Then60x20Then80x25", growing, false, false, {{30, 100}, {20, 60}, {25, 80}}});
    cases.push_back({"HeightStormDuringTheOutput", growing, false, true, heightStorm(3, 40)});
    cases.push_back({"HeightStormDuringTheGroups", growing, true, true, heightStorm(5, 40)});
    cases.push_back({"HeightStormOutpacingTheOutput", growing, false, true, heightStorm(7, 40), true});
    cases.push_back({"HeightStormOutpacingTheGroups", growing, true, true, heightStorm(9, 40), true});
  }
  return cases;
}

TEST_P(ScrollbackTest, EveryDigitCanBeReadBack) {
  const bool narrow = GetParam().columns < screenColumns;
  const auto digits =
      std::count_if(expectedGroups().begin(), expectedGroups().end(), [](unsigned char c) { return std::isdigit(c); });
  ASSERT_EQ(digits, 14000);
  ASSERT_NO_FATAL_FAILURE(runLongCycle());
  if (!narrow) {
    std::vector<std::string> results = resultsBelowHeaders(terminalRows(session));
    ASSERT_EQ(results.size(), 1u) << session.describe();
    EXPECT_EQ(results[0], expectedGroups());
  }
  // A narrow terminal shows the screen's rows wrapped: at the prompt every
  // digit is on the screen or in the scrollback, once.
  EXPECT_TRUE(readsEveryDigit(allRows(session), expectedGroups(), 0)) << session.describe();

  // The next cycle clears the screen; the result is still in the scrollback.
  session.type("s\r");
  ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(basePrompt)));
  session.type("2\r");
  ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(exponentPrompt)));
  session.type("10\r");
  ASSERT_TRUE(waitForPrompt("?"));
  session.type("\r");
  ASSERT_TRUE(waitForPrompt(" ?"));
  if (!narrow) {
    std::vector<std::string> results = resultsBelowHeaders(terminalRows(session));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], expectedGroups());
  }
  EXPECT_TRUE(readsEveryDigit(allRows(session), expectedGroups(), 0));
}

// Keys typed ahead never let the program wait between cycles: each
// cycle's rows still reach the scrollback, in order.
TEST(TypedAheadTest, TenPastedCyclesKeepEveryResult) {
  PtySession session(powermodCommand());
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  std::string paste;
  for (int cycle = 0; cycle < 10; ++cycle) paste += cycle < 9 ? "2\r46506\r\rs\r" : "2\r46506\r\r";
  session.type(paste);
  ASSERT_TRUE(session.waitUntil(
      [&] { return session.cursorVisible() && session.rowText(session.cursor().row) == " ?" &&
                   resultsBelowHeaders(terminalRows(session)).size() == 10; },
      "the tenth repeat question", milliseconds(30000)));
  const std::vector<std::string> results = resultsBelowHeaders(terminalRows(session));
  for (std::size_t cycle = 0; cycle < results.size(); ++cycle) EXPECT_EQ(results[cycle], expectedGroups()) << cycle;
}

INSTANTIATE_TEST_SUITE_P(Sequences, ResizeTest, testing::ValuesIn(resizeCases()), resizeCaseName);

// The lines the shell left on the terminal are scrolled up, not erased.
TEST(ShellLinesTest, StayInTheScrollbackAboveTheProgram) {
  PtySession session({"/bin/sh", "-c", "echo uno; echo due; exec " POWERMOD_PATH});
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  ASSERT_GE(session.screen().scrollback().size(), 2u);
  EXPECT_EQ(session.screen().scrollbackText(0), "uno");
  EXPECT_EQ(session.screen().scrollbackText(1), "due");
  EXPECT_EQ(session.rowText(2), titleLine);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScrollbackTest,
                         testing::Values(ScrollbackCase{25, 80, false}, ScrollbackCase{25, 80, true},
                                         ScrollbackCase{24, 80, false}, ScrollbackCase{24, 80, true},
                                         ScrollbackCase{50, 80, false}, ScrollbackCase{50, 80, true},
                                         ScrollbackCase{40, 120, false}, ScrollbackCase{40, 120, true},
                                         ScrollbackCase{25, 79, false}, ScrollbackCase{25, 79, true},
                                         ScrollbackCase{24, 79, false}, ScrollbackCase{20, 60, false},
                                         ScrollbackCase{25, 60, false}, ScrollbackCase{25, 60, true},
                                         ScrollbackCase{25, 20, false}, ScrollbackCase{10, 20, true}),
                         caseName);

}  // namespace
}  // namespace e2e
