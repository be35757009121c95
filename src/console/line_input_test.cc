#include "console/line_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/failure.h"
#include "console/testing/console_fixture.h"
#include "console/text_store.h"

namespace console {
namespace {

struct ItemCase {
  std::string_view line;
  std::optional<std::string_view> item;  // std::nullopt: not acceptable
};

TEST(TakeTextItemTest, OneItemPerLine) {
  const ItemCase cases[] = {
      {"  12345  ", "12345"},
      {"12345", "12345"},
      {"1,000", std::nullopt},  // a second item would follow the comma
      {"12,", std::nullopt},
      {",", std::nullopt},
      {"\"1,000\"", "1,000"},  // quoted: the comma belongs to the item
      {"\"12\" ", "12"},
      {"\"12\"\t\n", "12"},
      {"\"12\"3", std::nullopt},  // something after the closing quote
      {"\"12\",", std::nullopt},
      {"\"12", "12"},          // no closing quote: to the end
      {"\" a b \"", " a b "},  // blanks inside quotes kept
      {"\"\"", ""},
      {"12\"3", "12\"3"},  // a quote inside is an ordinary character
      {"", ""},
      {"   ", ""},
      {" \t\n 7", "7"},  // blanks, tabs and line feeds skipped at the start
      {"7\t", "7\t"},    // only blanks are removed at the end
      {"Si ", "Si"},     // case kept
      {"1 2 3", "1 2 3"},
  };
  for (const ItemCase& c : cases) EXPECT_EQ(takeTextItem(c.line), c.item) << "line [" << c.line << "]";
}

class InputTextTest : public fixtures::ConsoleFixture {};

TEST_F(InputTextTest, ItemWithoutItsBlanksAndTheCursorBehindTheTypedText) {
  type("  12345  \r");
  EXPECT_EQ(inputText("x: ", QuestionMark::omitted, continueLine).view(), "12345");
  EXPECT_EQ(row(1), "x:   12345");
  EXPECT_EQ(screen_.cursorRow(), 1);
  EXPECT_EQ(screen_.cursorColumn(), 13);
}

TEST_F(InputTextTest, QuestionMarkAndLineEndAfterTheEntry) {
  type("s\r");
  EXPECT_EQ(inputText(" ", QuestionMark::shown, endLine).view(), "s");
  EXPECT_EQ(row(1), " ? s");
  EXPECT_EQ(screen_.cursorRow(), 2);
  EXPECT_EQ(screen_.cursorColumn(), 1);
}

TEST_F(InputTextTest, PromptIsPlacedWithoutTheLineFitRule) {
  screen_.moveCursor(1, 75);
  type("1\r");
  inputText("abcdefgh", QuestionMark::omitted, continueLine);
  EXPECT_EQ(row(1).substr(74), "abcdef");
  EXPECT_EQ(row(2), "gh1");
}

TEST_F(InputTextTest, UnacceptableLineIsAskedAgainWithThePromptAtColumn1) {
  installed().output().placeCharacter(' ');
  installed().output().placeCharacter(' ');
  type("1,000\r7\r");
  EXPECT_EQ(inputText("x: ", QuestionMark::omitted, continueLine).view(), "7");
  EXPECT_EQ(row(1), "  x: 1,000");
  EXPECT_EQ(row(2), "Redo from start");
  EXPECT_EQ(row(3), "x: 7");
}

TEST_F(InputTextTest, RedoAfterALineEndLeavesAnEmptyRow) {
  type("\"12\"3\r5\r");
  EXPECT_EQ(inputText("", QuestionMark::shown, endLine).view(), "5");
  EXPECT_EQ(row(1), "? \"12\"3");
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(4), "? 5");
  EXPECT_EQ(screen_.cursorRow(), 5);
}

TEST_F(InputTextTest, ItemThatDoesNotFitTheTextStoreIsAskedAgain) {
  const int before = textStore().bytesInUse();
  std::vector<Text> held;
  while (textStore().fits(1)) held.emplace_back("x");  // leaves 0 or 2 free bytes, too few for any item
  type("5\r\r");
  EXPECT_EQ(inputText("x: ", QuestionMark::omitted, continueLine).view(), "");  // the empty text always fits
  EXPECT_EQ(row(1), "x: 5");
  EXPECT_EQ(row(2), "Out of string space");
  EXPECT_EQ(row(3), "Redo from start");
  EXPECT_EQ(row(4), "x:");
  held.clear();
  EXPECT_EQ(textStore().bytesInUse(), before);
}

TEST_F(InputTextTest, RedirectedOutputReadsAsTheScreenWould) {
  useStream();
  type("1,2\r3\r");
  EXPECT_EQ(inputText("x: ", QuestionMark::omitted, endLine).view(), "3");
  EXPECT_EQ(stream_.pending(), "x: 1,2\r\n\r\nRedo from start\r\nx: 3\r\n");
}

// Keys of a terminal read line by line, which shows each line and its Enter.
class ShownEntries : public ScriptedKeySource {
 public:
  bool showsEntries() const override { return true; }
};

// The terminal showed "x: 1,2", its Enter and later "3": the transcript on
// it reads as the redirected one above, without the lines twice.
TEST_F(InputTextTest, LinesTheTerminalShowedAreNotWrittenAgain) {
  ShownEntries keys;
  for (char c : std::string_view("1,2\r3\r5\r")) keys.push(KeyEvent::character(static_cast<std::uint8_t>(c)));
  useKeys(keys);
  useStream();
  EXPECT_EQ(inputText("x: ", QuestionMark::omitted, endLine).view(), "3");
  EXPECT_EQ(stream_.pending(), "x: \r\nRedo from start\r\nx: ");
  // Without a line end after the entry the next text starts the next line.
  EXPECT_EQ(inputText("q: ", QuestionMark::omitted, continueLine).view(), "5");
  printText("ab", endLine);
  EXPECT_EQ(stream_.pending(), "x: \r\nRedo from start\r\nx: q: ab\r\n");
}

TEST_F(InputTextTest, EndOfTheInputDuringAnEntryFails) {
  useStream();
  try {
    inputText("x: ", QuestionMark::omitted, continueLine);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::inputPastEndOfFile);
  }
  EXPECT_EQ(stream_.pending(), "x: ");
}

}  // namespace
}  // namespace console
