// Every row that scrolls off the program's screen reaches the terminal's
// scrollback: a user at a terminal of any common size can scroll back and
// read every digit of a 14000-digit result, shown all at once or one group
// per key, and an earlier cycle's result after the next cycle has cleared
// the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
  // its row.
  testing::AssertionResult waitForPrompt(const std::string& prompt) {
    return session.waitUntil(
        [&] { return session.cursorVisible() && session.rowText(session.cursor().row) == prompt; }, prompt);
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

TEST_P(ScrollbackTest, EveryDigitCanBeReadBack) {
  const auto digits = std::count_if(expectedGroups().begin(), expectedGroups().end(), [](unsigned char c) { return std::isdigit(c); });
  ASSERT_EQ(digits, 14000);
  ASSERT_NO_FATAL_FAILURE(runLongCycle());
  std::vector<std::string> results = resultsBelowHeaders(terminalRows(session));
  ASSERT_EQ(results.size(), 1u) << session.describe();
  EXPECT_EQ(results[0], expectedGroups());

  // The next cycle clears the screen; the result is still in the scrollback.
  session.type("s\r");
  ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(basePrompt)));
  session.type("2\r");
  ASSERT_TRUE(waitForPrompt(withoutTrailingBlanks(exponentPrompt)));
  session.type("10\r");
  ASSERT_TRUE(waitForPrompt("?"));
  session.type("\r");
  ASSERT_TRUE(waitForPrompt(" ?"));
  results = resultsBelowHeaders(terminalRows(session));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], expectedGroups());
}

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
                                         ScrollbackCase{40, 120, false}, ScrollbackCase{40, 120, true}),
                         caseName);

}  // namespace
}  // namespace e2e
