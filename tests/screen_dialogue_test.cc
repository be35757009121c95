// The dialogue as a user at an 80 x 25 terminal sees it: rows, colours and
// the cursor, cycle by cycle.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

// One blank and 78 dashes make 79 characters, so column 80 stays empty.
const std::string dashLine = " " + std::string(78, '-');

// GoogleTest builds a new fixture for each test, so every test starts its own program on a fresh
// terminal and no screen contents carry over.
class ScreenDialogueTest : public testing::Test {
 protected:
  // Types x and q at their prompts and Enter at the display choice, and
  // returns when the repeat answer is awaited.
  void runCycle(std::string_view base, std::string_view exponent) {
    // Each answer is typed only once the cursor stands at its entry position, so a missing prompt
    // fails here and not in a later comparison. A failed ASSERT leaves only this helper; callers
    // need ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
    session.type(std::string(base) + "\r");
    ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
    session.type(std::string(exponent) + "\r");
    ASSERT_TRUE(session.waitForEntry(choiceEntryRow, choiceEntryColumn));
    session.type("\r");
    ASSERT_TRUE(session.waitForEntry(repeatEntryRow, repeatEntryColumn));
  }

  PtySession session{powermodCommand()};
};

TEST_F(ScreenDialogueTest, TitleAndFirstPrompt) {
  ASSERT_TRUE(session.waitForEntry(4, 53));
  EXPECT_EQ(session.rowText(1), "");
  EXPECT_EQ(session.rowText(2), titleLine);
  EXPECT_TRUE(session.textInColour(2, lightGreen));
  EXPECT_EQ(session.rowText(3), "");
  // textAt keeps trailing blanks, so the whole row is compared: 52 cells of prompt and 28 blanks
  // make 80, and the entry begins at column 53.
  EXPECT_EQ(session.textAt(4, 1, 80), basePrompt + std::string(28, ' '));
  EXPECT_TRUE(session.textInColour(4, brightWhite));
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(session.rowText(row), "") << "row " << row;
  EXPECT_TRUE(session.backgroundEverywhere(black));
  EXPECT_EQ(session.cursorShape(), EmulatedCursorShape::underline);  // overwrite mode
}

TEST_F(ScreenDialogueTest, WholeCycleOfTwoToTheHundred) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("2\r");
  ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  EXPECT_EQ(session.rowText(4), basePrompt + "2");
  EXPECT_EQ(session.rowText(5), "");
  session.type("100\r");
  ASSERT_TRUE(session.waitForEntry(choiceEntryRow, choiceEntryColumn));
  EXPECT_EQ(session.rowText(6), exponentPrompt + "100");
  // 2^100 is 1267650600228229401496703205376, which has 31 digits. This line comes before the
  // display choice and has two blanks on each side of the ^; the one below the result has a single
  // blank.
  EXPECT_EQ(session.rowText(8), " cifre di 2  ^  100 : 31");
  EXPECT_TRUE(session.textInColour(8, lightMagenta));
  EXPECT_EQ(session.rowText(11), dashLine);
  EXPECT_TRUE(session.textInColour(11, yellow));
  EXPECT_EQ(session.rowText(15), " se invece si vuole vedere il valore di 2 ^ 100 a gruppi susseguentisi di");
  EXPECT_TRUE(session.textInColour(15, lightRed));
  EXPECT_EQ(session.rowText(17), " il tasto Invio");
  EXPECT_EQ(session.textAt(19, 1, 3), "?  ");

  session.type("\r");
  ASSERT_TRUE(session.waitForEntry(repeatEntryRow, repeatEntryColumn));
  // Ten rows have scrolled out at the top: the dashes stand on row 1 now.
  EXPECT_EQ(session.rowText(1), dashLine);
  EXPECT_EQ(session.rowText(11), std::string(31, ' ') + "2 ^ 100 =");
  EXPECT_EQ(session.rowText(12), "");
  // Digits stand in groups of seven counted from the right: 31 = 3 + 4 * 7, so the top group is
  // 126, padded to seven places after a leading blank. Inner groups keep their zeros, as 0149670
  // does.
  EXPECT_EQ(session.rowText(13), "     126 7650600 2282294 0149670 3205376");
  EXPECT_TRUE(session.textInColour(13, brightWhite));
  EXPECT_EQ(session.rowText(14), "");
  EXPECT_EQ(session.rowText(15), " cifre di 2 ^ 100 : 31");
  EXPECT_TRUE(session.textInColour(15, lightMagenta));
  // The time differs from run to run, so the row is matched against a pattern, which must cover
  // all of it.
  EXPECT_TRUE(std::regex_match(session.rowText(17), std::regex(timeLinePattern))) << session.rowText(17);
  EXPECT_TRUE(session.textInColour(17, brightWhite));
  EXPECT_EQ(session.rowText(20), repeatQuestion);
  EXPECT_TRUE(session.textInColour(20, yellow));
  EXPECT_EQ(session.rowText(22), endQuestion.substr(0, endQuestion.size() - 1));
  EXPECT_EQ(session.textAt(24, 1, 3), " ? ");
  EXPECT_TRUE(session.textInColour(24, brightWhite));
  EXPECT_EQ(session.rowText(25), "");
}

TEST_F(ScreenDialogueTest, RefusedPairContinuesBelowTheWarning) {
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type("2\r");
  ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  session.type("50000\r");
  // 2^50000 has 15052 digits, over the limit of 14000, so no display choice follows. The base
  // prompt comes again on row 18 instead of row 4, which is why literal rows are used from here
  // on.
  ASSERT_TRUE(session.waitForEntry(18, 53));
  EXPECT_EQ(session.rowText(2), titleLine);  // neither cleared nor shown again
  EXPECT_EQ(session.rowText(8), " cifre di 2  ^  50000 : 15052");
  EXPECT_EQ(session.rowText(9), "");
  EXPECT_EQ(session.rowText(10), " ATTENZIONE !");
  EXPECT_TRUE(session.textInColour(10, yellow));
  EXPECT_EQ(session.rowText(11), "");
  EXPECT_EQ(session.rowText(12), " il valore 2 ^ 50000  \u00e8 troppo grande");
  EXPECT_EQ(session.rowText(13), "");
  EXPECT_EQ(session.rowText(14), " il valore x ^ q da introdurre deve avere al massimo 14000 cifre");
  EXPECT_TRUE(session.textInColour(14, yellow));
  EXPECT_EQ(session.rowText(15), "");
  EXPECT_EQ(session.rowText(16), " introdurre pertanto valori pi\u00f9 piccoli o di x o di q");
  EXPECT_EQ(session.rowText(17), "");
  EXPECT_EQ(session.textAt(18, 1, 52), basePrompt);
  EXPECT_TRUE(session.textInColour(18, brightWhite));

  session.type("2\r");
  ASSERT_TRUE(session.waitForEntry(20, 55));
  session.type("10\r");
  // The instruction block pushes nine rows out at the top.
  ASSERT_TRUE(session.waitForEntry(24, choiceEntryColumn));
  // With nine rows gone, the warning moves from row 10 to 1, the second base prompt from 18 to 9
  // and the exponent prompt from 20 to 11. The digit count and the dashes keep their distance
  // below the exponent, two and five rows, as in a first cycle.
  EXPECT_EQ(session.rowText(1), " ATTENZIONE !");
  EXPECT_EQ(session.rowText(9), basePrompt + "2");
  EXPECT_EQ(session.rowText(11), exponentPrompt + "10");
  EXPECT_EQ(session.rowText(13), " cifre di 2  ^  10 : 4");
  EXPECT_EQ(session.rowText(16), dashLine);
}

TEST_F(ScreenDialogueTest, AnswerSStartsANewCycleOnAClearedScreen) {
  ASSERT_NO_FATAL_FAILURE(runCycle("2", "10"));
  // This proves that a result was on the screen before the answer, so the blank rows checked below
  // can only come from clearing. The four digits of 1024 are padded to seven places after one
  // blank.
  EXPECT_EQ(session.rowText(13), "    1024");
  session.type("s\r");
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  EXPECT_EQ(session.rowText(1), "");
  EXPECT_EQ(session.rowText(2), titleLine);
  EXPECT_TRUE(session.textInColour(2, lightGreen));
  EXPECT_EQ(session.rowText(3), "");
  EXPECT_EQ(session.textAt(4, 1, 52), basePrompt);
  // Rows 5 to 25 held the previous cycle's text; any of it left over would show here.
  for (int row = 5; row <= 25; ++row) EXPECT_EQ(session.rowText(row), "") << "row " << row;
  EXPECT_TRUE(session.backgroundEverywhere(black));
}

}  // namespace
}  // namespace e2e
