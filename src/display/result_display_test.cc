/*
 * Runs the whole result display with scripted keys and compares what it leaves on the emulated
 * screen or in the redirected stream. Each test queues the answer to the display's question first,
 * since showResult reads it while it runs, and then checks rows, colours or bytes. The group mode
 * is watched through a key source that notes the screen at each wait.
 */
#include "display/result_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/testing/console_fixture.h"
#include "display/testing/limbs_from_top.h"

namespace display {
namespace {

using console::Text;
using fixtures::limbsFromTop;

const std::vector<double> twoTo100 = limbsFromTop({126, 7650600, 2282294, 149670, 3205376});
const std::vector<double> twoTo300 = limbsFromTop(
    {2037035, 8608626, 8445688, 4093781, 6105146, 8393665, 9362506, 3614044, 9354381, 2997633, 3670618, 3397376});

class ResultDisplayTest : public console::fixtures::ConsoleFixture {};

TEST_F(ResultDisplayTest, TwoToTheHundredLineByLineWithColours) {
  // A lone Enter is an empty answer, which selects the display of all groups at once.
  type("\r");
  showResult(twoTo100, Text("2"), 2, 100);

  const std::vector<std::string> expected = {
      std::string(" ").append(78, '-'),  // GCC 12 warns falsely about " " + std::string(78, '-') here
      " se si vuole vedere tutto in una volta il valore completo di 2 ^ 100",
      " battere solo il tasto Invio",
      "",
      " se invece si vuole vedere il valore di 2 ^ 100 a gruppi susseguentisi di",
      " di 7 cifre  alla volta battere sulla tastiera 123 e quindi ripetutamente",
      " il tasto Invio",
      "",
      "?",
      "",
      std::string(31, ' ') + "2 ^ 100 =",
      "",
      "     126 7650600 2282294 0149670 3205376",
  };
  // Rows count from 1 and the vector from 0. The expected rows omit the blanks at their ends, such
  // as the one after "Invio" in row 7.
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
  // The blank after the last group is placed; nothing ends the line.
  EXPECT_EQ(screen_.cursorRow(), 13);
  // The top group takes 8 columns and the four others 8 each with their separating blank, 40 in
  // all; the last blank fills column 41.
  EXPECT_EQ(screen_.cursorColumn(), 42);

  // Each column probed below holds the first visible character of its row: 32 follows the 31
  // blanks of the header, and 6 is the 1 of 126.
  for (int r : {1, 2, 3}) EXPECT_EQ(colour(r, 2), 14) << "row " << r;
  for (int r : {5, 6, 7}) EXPECT_EQ(colour(r, 2), 12) << "row " << r;
  EXPECT_EQ(colour(9, 1), 15);
  EXPECT_EQ(colour(11, 32), 15);
  EXPECT_EQ(colour(13, 6), 15);
}

TEST_F(ResultDisplayTest, AFullLineOfGroupsPushesItsBlankOntoTheNextLine) {
  type("\r");
  showResult(twoTo300, Text("2"), 2, 300);

  // The top group fills 8 columns and each of the next nine a blank and 7 digits, 8 + 9 × 8 = 80.
  // The blank of the tenth group therefore opens row 14.
  const std::string first = row(13);
  EXPECT_EQ(first, " 2037035 8608626 8445688 4093781 6105146 8393665 9362506 3614044 9354381 2997633");
  EXPECT_EQ(first.size(), 80u);
  EXPECT_EQ(row(14), " 3670618 3397376");
}

TEST_F(ResultDisplayTest, RedirectedLineGrowsPastColumn80ThenTheNextGroupStartsANewLine) {
  useStream();
  type("\r");
  showResult(twoTo300, Text("2"), 2, 300);

  const std::string& bytes = stream_.pending();
  // In the stream the blank of the tenth group stays before the line end as an 81st character, so
  // the next line begins directly with a digit, unlike row 14 on the screen.
  const std::string tail =
      "\r\n\r\n 2037035 8608626 8445688 4093781 6105146 8393665 9362506 3614044 9354381 2997633 \r\n"
      "3670618 3397376 ";
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// Records the result line each time the display waits for a key, keyed by
// the key that then ends the wait.
class WatchedKeys : public console::ScriptedKeySource {
 public:
  explicit WatchedKeys(std::function<std::string()> look) : look_(std::move(look)) {}
  std::optional<console::KeyEvent> next(console::Wait wait) override {
    // The row is read before the key is fetched, so it is the row as it stood during the wait.
    const std::string seen = look_();
    std::optional<console::KeyEvent> event = ScriptedKeySource::next(wait);
    // A key pressed twice would overwrite its earlier entry, which is why the test answers the
    // waits with four different letters.
    if (event && event->kind == console::KeyEvent::Kind::character) seenBefore[static_cast<char>(event->code)] = seen;
    return event;
  }
  std::map<char, std::string> seenBefore;

 private:
  std::function<std::string()> look_;
};

TEST_F(ResultDisplayTest, Answer123ShowsOneGroupPerKeyAfterTheTopGroup) {
  // Row 13 is the line of groups, as in the line-by-line test above.
  WatchedKeys keys([this] { return row(13); });
  for (char c : std::string("123\rabcd")) keys.push(console::KeyEvent::character(static_cast<std::uint8_t>(c)));
  useKeys(keys);
  showResult(twoTo100, Text("2"), 2, 100);

  EXPECT_EQ(row(9), "? 123");
  EXPECT_EQ(keys.seenBefore['a'], "     126");
  EXPECT_EQ(keys.seenBefore['b'], "     126 7650600");
  EXPECT_EQ(keys.seenBefore['c'], "     126 7650600 2282294");
  EXPECT_EQ(keys.seenBefore['d'], "     126 7650600 2282294 0149670");
  EXPECT_EQ(row(13), "     126 7650600 2282294 0149670 3205376");
}

TEST_F(ResultDisplayTest, OnlyTheExactAnswer123WaitsAndASingleLimbNeverWaits) {
  type("123\r");  // no key is left for a wait: one would end the program
  showResult(limbsFromTop({1024}), Text("2"), 2, 10);
  EXPECT_EQ(row(13), "    1024");

  // As numbers, "1 2 3" and "0123" would equal 123; the answer is compared as text, so neither
  // selects the group mode.
  for (const char* answer : {"1 2 3\r", "0123\r", "12\r"}) {
    type(answer);
    showResult(twoTo100, Text("2"), 2, 100);
    // The runs follow one another on the same screen, so the groups are found through the cursor,
    // which stays on their open line.
    EXPECT_EQ(row(screen_.cursorRow()), "     126 7650600 2282294 0149670 3205376") << answer;  // no key needed
  }
}

TEST_F(ResultDisplayTest, HeaderShowsXAsTypedAndTheInstructionsItsValue) {
  type("\r");
  showResult(limbsFromTop({65536}), Text("0002"), 2, 16);
  EXPECT_EQ(row(2), " se si vuole vedere tutto in una volta il valore completo di 2 ^ 16");
  EXPECT_EQ(row(11), std::string(31, ' ') + "0002 ^ 16 =");
}

}  // namespace
}  // namespace display
