// The edit line at the x prompt, with the keys typed as an xterm sends them:
// what the row shows, where the cursor stands and in which shape, and which
// number the dialogue takes from the line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "powermod_dialogue.h"
#include "pty_session.h"

namespace e2e {
namespace {

constexpr const char* left = "\x1b[D";
constexpr const char* right = "\x1b[C";
constexpr const char* home = "\x1b[H";
constexpr const char* ins = "\x1b[2~";
constexpr const char* del = "\x1b[3~";
constexpr const char* ctrlLeft = "\x1b[1;5D";
constexpr const char* backspace = "\x7f";
constexpr const char* esc = "\x1b";  // last of its case: the lone Esc is taken after a pause

struct EditCase {
  const char* name;
  std::string typedFirst;  // plain text, shown before `keys` are typed
  std::string keys;
  std::string field;  // the edit line as the row shows it behind the prompt
  int cursorColumn;
  EmulatedCursorShape shape;
  std::string estimateLine = "";  // with q = 2, when the case checks the number taken
};

void PrintTo(const EditCase& edit, std::ostream* out) { *out << edit.name; }

const EditCase editCases[] = {
    {"OverwriteInTheMiddle", "123", std::string(left) + left + "9", "193", 55, EmulatedCursorShape::underline,
     " cifre di 193  ^  2 : 5"},
    {"InsertInTheMiddle", "123", std::string(left) + left + ins + "9", "1923", 55, EmulatedCursorShape::block,
     " cifre di 1923  ^  2 : 7"},
    {"LeftEndsInsertMode", "123", std::string(ins) + left + left + "9", "193", 55, EmulatedCursorShape::underline},
    {"BackspaceAtPositionZeroDeletesThere", "123", std::string(home) + backspace, "23", 53,
     EmulatedCursorShape::underline, " cifre di 23  ^  2 : 3"},
    {"DelAtThePosition", "123", std::string(left) + left + del, "13", 54, EmulatedCursorShape::underline},
    {"CtrlLeftToTheWordStart", "12 345", std::string(ctrlLeft) + "9", "12 945", 57, EmulatedCursorShape::underline},
    {"EscErasesTheLine", "123", esc, "", 53, EmulatedCursorShape::underline},
    {"RightAtTheEndAppendsABlank", "12", right, "12 ", 56, EmulatedCursorShape::underline, " cifre di 12  ^  2 : 3"},
    {"TabAtPositionThreeGivesFiveBlanks", "123", "\t4", "123     4", 62, EmulatedCursorShape::underline},
};

class LineEditorKeysTest : public testing::TestWithParam<EditCase> {
 protected:
  PtySession session{powermodCommand()};
};

// The whole x row: the prompt, then the field, blanks to column 80.
std::string baseRow(const std::string& field) {
  std::string row = basePrompt + field;
  row.resize(80, ' ');
  return row;
}

TEST_P(LineEditorKeysTest, RowCursorAndNumberTaken) {
  const EditCase& edit = GetParam();
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type(edit.typedFirst);
  ASSERT_TRUE(session.waitForText(baseEntryRow, basePrompt + edit.typedFirst));
  session.type(edit.keys);
  const CursorPosition place{baseEntryRow, edit.cursorColumn};
  ASSERT_TRUE(session.waitUntil(
      [&] {
        return session.textAt(baseEntryRow, 1, 80) == baseRow(edit.field) && session.cursor() == place &&
               session.cursorVisible() && session.cursorShape() == edit.shape;
      },
      "the field \"" + edit.field + "\" with the cursor visible at column " + std::to_string(edit.cursorColumn) +
          " in the shape of its mode"));
  EXPECT_EQ(session.bellCount(), 0);

  // Enter changes nothing on the row: what it shows is the line delivered.
  session.type("\r");
  ASSERT_TRUE(session.waitForEntry(exponentEntryRow, exponentEntryColumn));
  EXPECT_EQ(session.textAt(baseEntryRow, 1, 80), baseRow(edit.field));
  if (edit.estimateLine.empty()) return;
  session.type("2\r");
  ASSERT_TRUE(session.waitForEntry(choiceEntryRow, choiceEntryColumn));
  EXPECT_EQ(session.rowText(8), edit.estimateLine);
}

INSTANTIATE_TEST_SUITE_P(XtermKeys, LineEditorKeysTest, testing::ValuesIn(editCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The field runs from column 53 of row 4 over rows 5 and 6 to column 67 of
// row 7; the 256th character only beeps.
TEST(LineEditorLimitTest, TheTwoHundredFiftySixthCharacterBeeps) {
  PtySession session{powermodCommand()};
  std::string line;
  while (line.size() < 255) line += static_cast<char>('0' + (line.size() + 1) % 10);
  ASSERT_TRUE(session.waitForEntry(baseEntryRow, baseEntryColumn));
  session.type(line);
  ASSERT_TRUE(session.waitForEntry(7, 68));
  const int bells = session.bellCount();
  session.type("x");
  ASSERT_TRUE(session.waitUntil([&] { return session.bellCount() == bells + 1; }, "one bell"));
  EXPECT_EQ(session.rowText(4), basePrompt + line.substr(0, 28));
  EXPECT_EQ(session.rowText(5), line.substr(28, 80));
  EXPECT_EQ(session.rowText(6), line.substr(108, 80));
  EXPECT_EQ(session.rowText(7), line.substr(188));
  EXPECT_EQ(session.cursor(), (CursorPosition{7, 68}));
}

}  // namespace
}  // namespace e2e
