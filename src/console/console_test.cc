#include "console/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "console/clock.h"
#include "console/console_installation.h"
#include "console/program_end.h"
#include "console/testing/console_fixture.h"

namespace console {
namespace {

class ConsoleTest : public fixtures::ConsoleFixture {
 protected:
  void moveTo(int column) { screen_.moveCursor(screen_.cursorRow(), column); }
};

TEST_F(ConsoleTest, ItemThatDoesNotFitStartsTheNextLineWhole) {
  moveTo(74);
  printText(" il tasto Invio ", endLine);
  EXPECT_EQ(row(2), " il tasto Invio");
  EXPECT_EQ(screen_.cursorRow(), 3);
  EXPECT_EQ(screen_.cursorColumn(), 1);
}

TEST_F(ConsoleTest, ItemThatExactlyFillsTheLineStaysAndTheNextBlankWraps) {
  moveTo(74);
  printText("1234567");
  EXPECT_EQ(screen_.cursorColumn(), 81);
  EXPECT_EQ(screen_.cell(1, 80).character, '7');
  printBlanks(1);
  EXPECT_EQ(screen_.cursorRow(), 2);
  EXPECT_EQ(screen_.cursorColumn(), 2);
}

TEST_F(ConsoleTest, LineEndAfterAFullLineGivesNoEmptyLine) {
  printText(std::string(80, 'x'), endLine);
  EXPECT_EQ(screen_.cursorRow(), 2);
  printText("", endLine);
  EXPECT_EQ(screen_.cursorRow(), 3);
}

TEST_F(ConsoleTest, EmptyItemNeverMovesOnTheScreen) {
  printText(std::string(80, 'x'));
  printText("");
  EXPECT_EQ(screen_.cursorRow(), 1);
  EXPECT_EQ(screen_.cursorColumn(), 81);
}

TEST_F(ConsoleTest, LongItemStartsANewLineAndContinuesAcrossRows) {
  moveTo(10);
  printText(std::string(100, 'y'));
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(2), std::string(80, 'y'));
  EXPECT_EQ(row(3), std::string(20, 'y'));
}

TEST_F(ConsoleTest, NumbersPrintWithSignPositionAndTrailingBlank) {
  printNumber(31);
  printNumber(-7, endLine);
  EXPECT_EQ(row(1), " 31 -7");
  EXPECT_EQ(screen_.cell(1, 7).character, ' ');
  EXPECT_EQ(screen_.cursorRow(), 2);
}

TEST_F(ConsoleTest, PrintBlanksCountsModuloTheLineWidth) {
  printBlanks(83);
  EXPECT_EQ(screen_.cursorColumn(), 4);
  printBlanks(0);
  printBlanks(-5);
  EXPECT_EQ(screen_.cursorColumn(), 4);
}

TEST_F(ConsoleTest, CharactersTakeTheCurrentAttribute) {
  // From foreground 16 on the characters blink: colour mod 16, plus 128.
  const struct {
    int colour;
    int attribute;
  } cases[] = {{14, 14}, {15, 15}, {16, 128}, {31, 128 + 15}};
  int column = 1;
  for (const auto& c : cases) {
    setForeground(c.colour);
    printText("a");
    EXPECT_EQ(screen_.cell(1, column++).attribute, c.attribute) << "foreground " << c.colour;
  }
}

TEST_F(ConsoleTest, ForegroundOutOfRangeIsAnIllegalFunctionCall) {
  try {
    setForeground(32);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::illegalFunctionCall);
  }
}

TEST_F(ConsoleTest, RedirectedLinesEndWithCrLfAndGrowPastTheWidth) {
  useStream();
  printText(std::string(78, 'a'));
  printText("bc");  // fills column 80 exactly
  printText("d");   // does not fit: new line
  printText("", endLine);
  EXPECT_EQ(stream_.pending(), std::string(78, 'a') + "bc\r\nd\r\n");
}

TEST_F(ConsoleTest, RedirectedLineLongerThanTheWidthSendsEveryItemToANewLine) {
  useStream();
  printText(std::string(70, 'a'));
  printBlanks(15);  // blanks take no line-fit rule: the line is now 85 long
  printText("");
  printText("z");
  EXPECT_EQ(stream_.pending(), std::string(70, 'a') + std::string(15, ' ') + "\r\nz");
}

// Items each followed by its blank, `count` of them, `length` characters
// each, with letters that differ from item to item.
std::string blankEndedItems(int count, int length) {
  std::string items;
  for (int i = 0; i < count; ++i)
    items.append(static_cast<std::size_t>(length), static_cast<char>('a' + i % 26)) += ' ';
  return items;
}

void printEachWithBlank(TextView items, int length) {
  for (std::size_t at = 0; at < items.size(); at += static_cast<std::size_t>(length) + 1) {
    printText(items.substr(at, static_cast<std::size_t>(length)));
    printBlanks(1);
  }
}

class BlankEndedItemsTest : public ConsoleTest {
 protected:
  // What `print` leaves of `items` printed from `column` on: the stream's
  // bytes, or every row of the screen and the cursor.
  std::string printedFrom(bool toStream, int column, const std::string& items, int length,
                          void (*print)(TextView, int)) {
    if (toStream) {
      stream_ = StreamOutput();
      useStream();
      printText(std::string(static_cast<std::size_t>(column - 1), 'p'));
      print(items, length);
      return stream_.pending();
    }
    screen_.clear(7);
    moveTo(column);
    print(items, length);
    std::string rows;
    for (int r = 1; r <= Screen::rowCount; ++r) rows += row(r) + '\n';
    return rows + std::to_string(screen_.cursorRow()) + ':' + std::to_string(screen_.cursorColumn());
  }
};

// Items placed a line at a time leave what printText and printBlanks(1)
// leave item by item, from every column, for items that fill a line
// exactly, leave one column, are too long for a line or for the rule.
TEST_F(BlankEndedItemsTest, PlaceWhatEachItemAndItsBlankPlace) {
  for (const int length : {1, 7, 8, 39, 72, 73, 79, 80, 81, 255, 256}) {
    const std::string items = blankEndedItems(std::max(2, 300 / (length + 1)), length);
    for (const bool toStream : {false, true}) {
      for (int column = 1; column <= (toStream ? 90 : 81); ++column) {
        EXPECT_EQ(printedFrom(toStream, column, items, length, printBlankEndedItems),
                  printedFrom(toStream, column, items, length, printEachWithBlank))
            << "length " << length << (toStream ? ", stream" : ", screen") << ", column " << column;
      }
    }
  }
}

TEST_F(ConsoleTest, PollKeyReportsCharactersAndScanCodesAndDropsTheRest) {
  keys_.push(KeyEvent::breakKey());
  keys_.push(KeyEvent::character('a'));
  keys_.push(KeyEvent::scan(scan::up));
  keys_.push(KeyEvent::unmapped());
  EXPECT_EQ(pollKey().view(), "a");
  EXPECT_EQ(pollKey().view(), std::string_view("\0H", 2));
  EXPECT_EQ(pollKey().view(), "");
}

TEST_F(ConsoleTest, WaitKeyEndsTheProgramNormallyWhenTheInputHasEnded) {
  try {
    waitKey();
    FAIL();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
}

TEST_F(ConsoleTest, FailureReportLayout) {
  printText("  INTRODUCI");
  try {
    failureReport(Failure{FailureCode::illegalFunctionCall, CodeLocation{0x0012, 0xAB0F}});
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 5);
  }
  EXPECT_EQ(row(2), "Illegal function call in module POWERMOD at address 0012:AB0F");
  EXPECT_EQ(screen_.cursorRow(), 3);
}

TEST_F(ConsoleTest, FailureReportGoesToTheRedirectedStream) {
  useStream();
  printText("x");
  try {
    failureReport(Failure{FailureCode::inputPastEndOfFile, CodeLocation{0, 0x10}});
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 62);
  }
  EXPECT_EQ(stream_.pending(), "x\r\nInput past end of file in module POWERMOD at address 0000:0010\r\n");
}

// The end of a run as its exit status: a failure is reported first and
// gives its number, a break 130, the normal end and a dialogue that returns 0.
TEST_F(ConsoleTest, RunToExitStatus) {
  useStream();
  const struct {
    void (*dialogue)();
    int status;
    const char* output;
  } cases[] = {
      {[] { raiseFailure(FailureCode::overflow); }, 6, "\r\nOverflow in module POWERMOD at address "},
      {[] { breakReport(); }, breakExitStatus, "*Break*"},
      {[] { endProgram(); }, 0, ""},
      {[] {}, 0, ""},
  };
  for (const auto& c : cases) {
    stream_ = StreamOutput();
    useStream();
    EXPECT_EQ(runToExitStatus(c.dialogue), c.status) << c.output;
    EXPECT_TRUE(stream_.pending().starts_with(c.output)) << stream_.pending();
  }
}

// An item longer than a line that starts at column 1 needs no line end
// first: it fills row 1 and goes on in row 2.
TEST_F(ConsoleTest, LongItemAtTheStartOfALineStaysOnIt) {
  printText(std::string(100, 'y'));
  EXPECT_EQ(row(1), std::string(80, 'y'));
  EXPECT_EQ(row(2), std::string(20, 'y'));
}

// printBlanks places count mod 80 blanks, none for a count of 0 or less.
TEST_F(ConsoleTest, PrintBlanksPlacesTheCountModuloTheLineWidth) {
  const struct {
    int count;
    int column;  // where the cursor stands after them, from column 1
  } cases[] = {{0, 1}, {-3, 1}, {79, 80}, {80, 1}, {81, 2}};
  for (const auto& c : cases) {
    screen_.moveCursor(1, 1);
    printBlanks(c.count);
    EXPECT_EQ(screen_.cursorRow(), 1) << c.count;
    EXPECT_EQ(screen_.cursorColumn(), c.column) << c.count;
  }
}

// Keys for the closing prompt: one typed before the prompt, and any key
// after it. The moment the type-ahead is dropped is noted.
class ClosingPromptKeys : public KeySource {
 public:
  std::optional<KeyEvent> next(Wait) override {
    if (typedAhead_) answeredByTypeAhead = true;
    return KeyEvent::character(typedAhead_ ? 'k' : 'n');
  }
  void discardTypeAhead() override {
    typedAhead_ = false;
    droppedAt = std::chrono::steady_clock::now();
  }

  bool answeredByTypeAhead = false;
  std::optional<std::chrono::steady_clock::time_point> droppedAt;

 private:
  bool typedAhead_ = true;
};

// At the terminal the closing prompt of a failure and of a break waits
// 300 ms, then drops every key typed so far (a key still held down from the
// entry), and only then takes the key that answers it.
TEST_F(ConsoleTest, ClosingPromptDropsTheKeysTypedUntilItsPauseEnds) {
  const struct {
    const char* name;
    void (*end)();
    int status;
  } cases[] = {
      {"failure",
       [] {
         failureReport(Failure{FailureCode::overflow, CodeLocation{}});
       },
       6},
      {"break", [] { breakReport(); }, breakExitStatus},
  };
  for (const auto& c : cases) {
    ClosingPromptKeys keys;
    useKeys(keys);
    installed().setInteractive(true);
    const auto shown = std::chrono::steady_clock::now();
    try {
      c.end();
      ADD_FAILURE() << c.name << ": the program goes on";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.status, c.status) << c.name;
    }
    ASSERT_TRUE(keys.droppedAt.has_value()) << c.name;
    EXPECT_GE(*keys.droppedAt - shown, std::chrono::milliseconds(300)) << c.name;
    EXPECT_FALSE(keys.answeredByTypeAhead) << c.name;
  }
}

// Shows what a terminal would keep: every row that left the screen, from
// the log, as each frame finds it.
class ScrollbackMonitor : public Monitor {
 public:
  void present(const Screen& screen) override {
    const ScrollLog& log = screen.scrolledOff();
    if (log.count() > received && log.firstKept() > received + 1) lost += log.firstKept() - received - 1;
    received = log.count();
  }
  void invalidate() override {}
  void bell() override {}
  void finish(const Screen& screen) override { present(screen); }

  std::uint64_t received = 0;
  std::uint64_t lost = 0;
};

// Keys that never let the program wait (typed ahead, pasted cycles) keep
// every row that scrolls, and the log does not grow without end.
TEST(ConsoleScrolling, KeysTakenWithoutWaitingLoseNoRow) {
  Screen screen;
  ScriptedKeySource keys;
  for (int i = 0; i < 12; ++i) keys.push(KeyEvent::character('x'));
  ScrollbackMonitor monitor;
  Console console(screen, keys, &monitor, nullptr);
  StoppedClock clock;
  const ConsoleInstallation installation(console, clock);
  for (int cycle = 0; cycle < 12; ++cycle) {
    for (int line = 0; line < 300; ++line) printText("0123456 0123456", endLine);
    ASSERT_TRUE(console.takeEvent().has_value());
    EXPECT_LE(screen.scrolledOff().count() - screen.scrolledOff().firstKept() + 1,
              static_cast<std::uint64_t>(2 * ScrollLog::capacity + 300));
  }
  console.present();
  EXPECT_EQ(monitor.received, screen.scrolledOff().count());
  EXPECT_EQ(monitor.lost, 0u);
}

}  // namespace
}  // namespace console
