/*
 * Checks the line editor at two levels. Key sequences go first to LineEditor::apply alone, and
 * tables compare the line, edit position, insert mode and outcome that result. The later tests run
 * editLine against a Screen with a scripted key source that notes the cursor whenever a key is
 * fetched, so they can compare the cells, the cursor's path and the finished line. A script must
 * end the entry with Enter or a break key, or run out, which counts as the end of input. The paste
 * test builds its own Console to count frames and beeps; the others share the fixture's.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/failure.h"
#include "console/program_end.h"
#include "console/testing/console_fixture.h"

namespace console {
namespace {

using Keys = std::vector<KeyEvent>;
using Outcome = LineEditor::Outcome;

// Keys with a character code take the path through actionOfCharacter; Left to Ctrl+End below carry
// scan codes and go through actionOfScanCode. A key that exists in both forms, such as Home and
// Ctrl+K, therefore needs a case for each.
constexpr KeyEvent enter = KeyEvent::character(13);
constexpr KeyEvent backspace = KeyEvent::character(8);
constexpr KeyEvent tab = KeyEvent::character(9);
constexpr KeyEvent esc = KeyEvent::character(27);
constexpr KeyEvent ctrlC = KeyEvent::character(3);
constexpr KeyEvent left = KeyEvent::scan(scan::left);
constexpr KeyEvent right = KeyEvent::scan(scan::right);
constexpr KeyEvent home = KeyEvent::scan(scan::home);
constexpr KeyEvent end = KeyEvent::scan(scan::end);
constexpr KeyEvent ins = KeyEvent::scan(scan::insert);
constexpr KeyEvent del = KeyEvent::scan(scan::del);
constexpr KeyEvent ctrlLeft = KeyEvent::scan(scan::ctrlLeft);
constexpr KeyEvent ctrlRight = KeyEvent::scan(scan::ctrlRight);
constexpr KeyEvent ctrlEnd = KeyEvent::scan(scan::ctrlEnd);
// A break event has a kind of its own and its code is not looked at; actionOf gives it the same
// action as character 3.
constexpr KeyEvent breakKey{KeyEvent::Kind::breakKey, 0};

// Keeping the low five bits turns a letter into its control code: 'J' is 0x4A and gives 10, '\\'
// is 0x5C and gives 28.
constexpr KeyEvent ctrl(char letter) { return KeyEvent::character(static_cast<std::uint8_t>(letter & 0x1F)); }

Keys typed(std::string_view text) {
  Keys keys;
  // The cast gives the code from 0 to 255 even where char is signed, so '\x8A' becomes 138.
  // Control codes in the text act as keys, not as plain characters.
  for (char c : text) keys.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
  return keys;
}

// `first` is a copy, so a sequence can be extended without changing the caller's. Chains group
// from the left and need Keys as their first operand, which is why some rows begin with Keys{tab}
// and not with tab.
Keys operator+(Keys first, const Keys& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// The braces make a list of one key and so select the overload above; `first + key` would call
// this one again without end.
Keys operator+(Keys first, KeyEvent key) { return first + Keys{key}; }

// Only the last key's outcome comes back: a refusal earlier in the sequence is lost, and keys
// after an Enter are still applied. An empty sequence gives `editing`.
Outcome applyAll(LineEditor& editor, const Keys& keys) {
  Outcome outcome = Outcome::editing;
  for (const KeyEvent& key : keys) outcome = editor.apply(key);
  return outcome;
}

// `line` typed, then the edit position moved to `position`, in overwrite mode.
LineEditor editorAt(std::string_view line, int position) {
  LineEditor editor;
  // Home also ends insert mode, but mainly it gives the moves below a fixed start.
  applyAll(editor, typed(line) + home);
  // `position` must not exceed the line's length, because Right at the end appends a blank. For
  // "12" and 2, both moves stay within the line and the second stops at its end.
  for (int i = 0; i < position; ++i) editor.apply(right);
  return editor;
}

// The line and edit position expected after the keys, starting from an empty line in overwrite
// mode.
struct EditCase {
  const char* name;
  Keys keys;
  std::string line;
  int position;
};

TEST(LineEditorTest, KeySequencesGiveTheirLines) {
  // In the first row the position is 3 after "123" and 1 after two Lefts; '9' replaces the '2' and
  // moves on to 2. With Ins before it, the '9' goes in front of the '2' instead. In "typing at the
  // end extends" the '3' replaces the '2', which brings the position to the end, so the '4'
  // lengthens the line.
  const EditCase cases[] = {
      {"overwrite replaces", typed("123") + left + left + typed("9"), "193", 2},
      {"insert inserts", typed("123") + left + left + ins + typed("9"), "1923", 2},
      {"Left ends insert mode", typed("123") + ins + left + left + typed("9"), "193", 2},
      {"typing at the end extends", typed("12") + left + typed("34"), "134", 3},
      {"Backspace deletes before", typed("123") + left + backspace, "13", 1},
      {"Backspace at position 0 deletes at it", typed("123") + home + backspace, "23", 0},
      {"Backspace on the empty line", Keys{backspace}, "", 0},
      {"Del deletes at the position", typed("123") + home + del, "23", 0},
      {"Del at the end does nothing", typed("123") + del, "123", 3},
      {"Esc erases the line", typed("123") + left + esc, "", 0},
      {"Ctrl+U erases the line", typed("123") + ctrl('U'), "", 0},
      {"Right at the end appends a blank", typed("12") + right, "12 ", 3},
      {"Right inside moves", typed("12") + home + right, "12", 1},
      {"Ctrl+backslash is Right", typed("12") + ctrl('\\'), "12 ", 3},
      {"Ctrl+] is Left", typed("12") + ctrl(']') + typed("9"), "19", 2},
      {"Left at position 0 stays", typed("1") + home + left, "1", 0},
      {"Home then typing overwrites", typed("123") + home + typed("9"), "923", 1},
      {"End after Home", typed("123") + home + end + typed("4"), "1234", 4},
      {"Ctrl+K and Ctrl+N", typed("123") + ctrl('K') + typed("9") + ctrl('N'), "923", 3},
      {"Tab at 3 places 5 blanks", typed("abc") + tab, "abc     ", 8},
      {"Tab at 0 places 8 blanks", Keys{tab}, "        ", 8},
      {"Tab overwrites", typed("abcdefghij") + home + tab, "        ij", 8},
      {"Tab inserts", typed("ab") + home + ins + tab, "        ab", 8},
      {"Ctrl+End deletes to the end", typed("12345") + left + left + left + ctrlEnd, "12", 2},
      {"Ctrl+E deletes to the end", typed("12345") + home + right + ctrl('E'), "1", 1},
      {"placed control characters",
       Keys{ctrl('A'), ctrl('D'), ctrl('O'), ctrl('P'), ctrl('Q'), ctrl('S'), ctrl('V'), ctrl('Z')},
       "\x01\x04\x0F\x10\x11\x13\x16\x1A", 8},
      {"codes 127 and above are printable", typed("\x7F\x8A\xFF"), "\x7F\x8A\xFF", 3},
      {"Ctrl+T is ignored", typed("1") + ctrl('T') + typed("2"), "12", 2},
      {"Ctrl+J does nothing", typed("1") + ctrl('J') + typed("2"), "12", 2},
      {"keys that beep change nothing", typed("12") + KeyEvent::scan(scan::up) + ctrl('G') + typed("3"), "123", 3},
  };
  for (const EditCase& c : cases) {
    // Line, position and insert mode carry over from key to key, so each row needs a fresh editor.
    LineEditor editor;
    applyAll(editor, c.keys);
    EXPECT_EQ(editor.line(), c.line) << c.name;
    EXPECT_EQ(editor.position(), c.position) << c.name;
  }
}

// One word move from `from`, which must lie between 0 and the line's length, as editorAt requires.
struct WordMoveCase {
  std::string line;
  int from;
  KeyEvent key;
  int to;
};

TEST(LineEditorTest, WordMovesFollowRunsOfLettersAndDigits) {
  // From 5 in "abc def" the search starts at 4, where a blank precedes the 'd', and stops there.
  // From 4 it starts at 3 and finds no word start before 0. The literal with \x8A is split because
  // a hex escape takes in all hex digits that follow, and 'b' is one.
  const WordMoveCase cases[] = {
      {"abc def", 7, ctrlLeft, 4},  // from the end: the last word's start
      {"abc def", 5, ctrlLeft, 4},  // inside a word: its own start
      {"abc def", 4, ctrlLeft, 0},  // at a word's start: the word before
      {"abc def", 0, ctrlLeft, 0},  // nothing at position 0
      {"  ab", 2, ctrlLeft, 0},     // no word before: the line's start
      {"x1+y2", 5, ctrl('B'), 3},   // + separates words
      {"ab 05", 5, ctrlLeft, 3},    // 0 is a digit of the word
      {"abc def", 0, ctrlRight, 4},
      {"abc def", 4, ctrlRight, 7},  // no further word: the end
      {"abc  def", 2, ctrlRight, 5},
      {"a\x8A"
       "b",
       0, ctrl('F'), 2},  // a letter outside A-Z separates words
      {"a.b,c", 1, ctrlRight, 2},
  };
  for (const WordMoveCase& c : cases) {
    LineEditor editor = editorAt(c.line, c.from);
    editor.apply(c.key);
    EXPECT_EQ(editor.position(), c.to) << c.line << " from " << c.from;
    // A move must leave the text alone, unlike Right, which can append a blank.
    EXPECT_EQ(editor.line(), c.line);
  }
}

struct ModeCase {
  const char* name;
  KeyEvent key;
  bool insertModeAfter;
};

// Each key pressed in insert mode, inside the line "abc".
TEST(LineEditorTest, KeysThatEndInsertMode) {
  // Ins and Ctrl+R end up false because they toggle a mode that was on; the other false rows come
  // from endsInsertMode. The true rows show that changing the text, or being refused, does not end
  // the mode.
  const ModeCase cases[] = {
      {"Enter", enter, false},
      {"Left", left, false},
      {"Right", right, false},
      {"Home", home, false},
      {"End", end, false},
      {"Ctrl+Left", ctrlLeft, false},
      {"Ctrl+Right", ctrlRight, false},
      {"Ctrl+End", ctrlEnd, false},
      {"Esc", esc, false},
      {"Ctrl+J", ctrl('J'), false},
      {"Ctrl+]", ctrl(']'), false},
      {"Ctrl+backslash", ctrl('\\'), false},
      {"Ctrl+K", ctrl('K'), false},
      {"Ctrl+N", ctrl('N'), false},
      {"Ctrl+B", ctrl('B'), false},
      {"Ctrl+F", ctrl('F'), false},
      {"Ctrl+E", ctrl('E'), false},
      {"Ctrl+U", ctrl('U'), false},
      {"Ins", ins, false},
      {"Ctrl+R", ctrl('R'), false},
      {"Backspace", backspace, true},
      {"Del", del, true},
      {"Tab", tab, true},
      {"a letter", KeyEvent::character('x'), true},
      {"Ctrl+A", ctrl('A'), true},
      {"F1", KeyEvent::scan(scan::f1), true},
      {"Up", KeyEvent::scan(scan::up), true},
  };
  for (const ModeCase& c : cases) {
    LineEditor editor = editorAt("abc", 2);
    editor.apply(ins);
    // Without this premise the rows that expect false could pass although their key did nothing to
    // the mode.
    ASSERT_TRUE(editor.insertMode());
    editor.apply(c.key);
    EXPECT_EQ(editor.insertMode(), c.insertModeAfter) << c.name;
  }
}

// A key that must leave line, position and insert mode as they were; only the outcome tells a beep
// from silence.
struct QuietCase {
  const char* name;
  KeyEvent key;
  Outcome outcome;
};

TEST(LineEditorTest, KeysThatOnlyBeepOrDoNothing) {
  // The unshifted function keys and scan codes that the key poll does not report are silent.
  // Shift+F1, Alt+F10 and Ctrl+F12 have codes outside isFunctionKey's ranges, so they fall through
  // to the beep.
  const QuietCase cases[] = {
      {"Up", KeyEvent::scan(scan::up), Outcome::refused},
      {"Down", KeyEvent::scan(scan::down), Outcome::refused},
      {"PgUp", KeyEvent::scan(scan::pageUp), Outcome::refused},
      {"PgDn", KeyEvent::scan(scan::pageDown), Outcome::refused},
      {"Ctrl+Home", KeyEvent::scan(scan::ctrlHome), Outcome::refused},
      {"Ctrl+PgUp", KeyEvent::scan(scan::ctrlPageUp), Outcome::refused},
      {"Ctrl+PgDn", KeyEvent::scan(scan::ctrlPageDown), Outcome::refused},
      {"Shift+Tab", KeyEvent::scan(scan::shiftTab), Outcome::refused},
      {"Alt+Q", KeyEvent::scan(scan::altLetter('Q')), Outcome::refused},
      {"Alt+M", KeyEvent::scan(scan::altLetter('M')), Outcome::refused},
      {"Alt+1", KeyEvent::scan(scan::altDigit1), Outcome::refused},
      {"Shift+F1", KeyEvent::scan(scan::shiftF1), Outcome::refused},
      {"Alt+F10", KeyEvent::scan(scan::altF1 + 9), Outcome::refused},
      {"Ctrl+F12", KeyEvent::scan(scan::ctrlF12), Outcome::refused},
      {"Ctrl+G", ctrl('G'), Outcome::refused},
      {"Ctrl+L", ctrl('L'), Outcome::refused},
      {"Ctrl+^", KeyEvent::character(30), Outcome::refused},
      {"Ctrl+_", KeyEvent::character(31), Outcome::refused},
      {"a character code page 437 lacks", KeyEvent::refused(), Outcome::refused},
      {"F1", KeyEvent::scan(scan::f1), Outcome::editing},
      {"F10", KeyEvent::scan(scan::f1 + 9), Outcome::editing},
      {"F11", KeyEvent::scan(scan::f11), Outcome::editing},
      {"F12", KeyEvent::scan(scan::f12), Outcome::editing},
      {"keypad 5, not a reported scan code", KeyEvent::scan(scan::centre), Outcome::editing},
      {"a key without a scan code", KeyEvent::unmapped(), Outcome::editing},
      {"Ctrl+T", ctrl('T'), Outcome::editing},
  };
  for (const QuietCase& c : cases) {
    LineEditor editor = editorAt("abc", 2);
    // Insert mode is on and the position lies inside the line, so a key that wrongly ended the
    // mode, moved or deleted would show in the checks below.
    editor.apply(ins);
    EXPECT_EQ(editor.apply(c.key), c.outcome) << c.name;
    EXPECT_EQ(editor.line(), "abc") << c.name;
    EXPECT_EQ(editor.position(), 2) << c.name;
    EXPECT_TRUE(editor.insertMode()) << c.name;
  }
}

TEST(LineEditorTest, TheLineHoldsAtMost255Characters) {
  LineEditor editor;
  EXPECT_EQ(applyAll(editor, typed(std::string(255, 'x'))), Outcome::editing);
  EXPECT_EQ(editor.apply(KeyEvent::character('y')), Outcome::refused);  // the 256th
  EXPECT_EQ(editor.apply(right), Outcome::refused);                     // no room for Right's blank
  // Home makes no room: in insert mode a character lengthens the line wherever it goes, so a full
  // line refuses it at position 0 too.
  EXPECT_EQ(applyAll(editor, Keys{home, ins, KeyEvent::character('y')}), Outcome::refused);
  // Insert mode is still on from the step before, so this Ins turns it off. The refused 'y' did
  // not move the position, so this one replaces the first 'x'.
  EXPECT_EQ(applyAll(editor, Keys{ins, KeyEvent::character('y')}), Outcome::editing);  // overwriting fits
  EXPECT_EQ(editor.line(), "y" + std::string(254, 'x'));

  LineEditor nearlyFull;
  applyAll(nearlyFull, typed(std::string(250, 'x')));
  // 250 % 8 is 2, so the tab stop is 6 blanks away. The blanks are placed one by one and those
  // that fit stay, which gives a line of 255 despite the refusal.
  EXPECT_EQ(nearlyFull.apply(tab), Outcome::refused);  // 6 blanks wanted, 5 fit
  EXPECT_EQ(nearlyFull.line().size(), 255u);
}

TEST(LineEditorTest, EndingKeys) {
  LineEditor entered = editorAt("123", 1);
  EXPECT_EQ(entered.apply(enter), Outcome::entered);
  // Enter leaves the position where it was, and editLine later puts the cursor there.
  EXPECT_EQ(entered.position(), 1);

  // Both forms of the break key have to act alike, each on an editor of its own.
  for (KeyEvent key : {ctrlC, breakKey}) {
    LineEditor broken = editorAt("123", 1);
    EXPECT_EQ(broken.apply(key), Outcome::breakPressed);
    EXPECT_EQ(broken.position(), 3);  // at the end, where "*Break*" follows
    EXPECT_EQ(broken.line(), "123");
  }

  // The outcome is the same whether or not the line is empty; editLine is what tells the two
  // apart.
  LineEditor ended = editorAt("12", 2);
  EXPECT_EQ(ended.apply(KeyEvent::endOfInput()), Outcome::inputEnded);
}

// A script of keys that notes, at each wait for a key, where the cursor
// stands and how it looks.
class WatchedKeySource : public KeySource {
 public:
  // One look at the cursor. The defaulted comparison lets EXPECT_EQ compare whole vectors of
  // sights.
  struct Sight {
    int row;
    int column;
    CursorShape shape;
    bool operator==(const Sight&) const = default;
  };

  // The source keeps a reference, so the screen must outlive it and each sight reads the screen's
  // current state.
  explicit WatchedKeySource(const Screen& screen) : screen_(screen) {}
  void push(const Keys& keys) {
    for (const KeyEvent& key : keys) script_.push(key);
  }
  std::optional<KeyEvent> next(Wait wait) override {
    // Noted before the script gives its key. Since editLine places the cursor before it fetches a
    // key, the sight at index i shows the cursor after i keys, and index 0 shows it before the
    // first.
    sights_.push_back({screen_.cursorRow(), screen_.cursorColumn(), screen_.cursorShape()});
    return script_.next(wait);
  }
  void discardTypeAhead() override { script_.discardTypeAhead(); }
  const std::vector<Sight>& sights() const { return sights_; }

 private:
  const Screen& screen_;
  ScriptedKeySource script_;
  std::vector<Sight> sights_;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as WatchedKeySource. The shape prints as its number.
void PrintTo(const WatchedKeySource::Sight& s, std::ostream* os) {
  *os << "(" << s.row << "," << s.column << "," << static_cast<int>(s.shape) << ")";
}

using Sight = WatchedKeySource::Sight;

// Runs editLine on the fixture's console with the watched keys in place of its own.
class EditLineTest : public fixtures::ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    useKeys(watched_);
    // Colour 15 differs from the 7 that fillRow uses, so a cell's attribute tells whether the
    // field wrote it.
    installed().setForeground(15);
  }

  // The keys are queued before the entry starts. If they hold neither Enter nor a break key, the
  // entry ends when the script runs out.
  std::string edit(const Keys& keys) {
    watched_.push(keys);
    return editLine(installed());
  }
  void fillRow(int r, char character) {
    const Cell cell{static_cast<std::uint8_t>(character), 7};
    for (int c = 1; c <= Screen::columnCount; ++c) screen_.setCell(r, c, cell);
  }
  // The cursor once editLine is over, which the sights cannot show because they stop at the last
  // key.
  Sight cursor() const { return {screen_.cursorRow(), screen_.cursorColumn(), screen_.cursorShape()}; }

  // screen_ belongs to the base class and is constructed before this member, so the reference is
  // valid from the start.
  WatchedKeySource watched_{screen_};
};

// A display that counts what it is asked to show.
class CountingMonitor : public Monitor {
 public:
  void present(const Screen&) override { ++frames; }
  void invalidate() override {}
  void bell() override { ++bells; }
  void finish(const Screen&) override {}
  int frames = 0;
  int bells = 0;
};

// A paste: keys that wait are taken without drawing a frame between them,
// and the line and the beeps are those of the keys typed one by one.
TEST(EditLinePasteTest, WaitingKeysAreTakenWithoutAFrameBetweenThem) {
  Screen screen;
  ScriptedKeySource keys;
  // 45 digits more than the line can hold, so the paste also runs into refusals.
  for (int i = 0; i < 300; ++i) keys.push(KeyEvent::character(static_cast<std::uint8_t>('0' + i % 10)));
  keys.push(KeyEvent::character('\r'));
  CountingMonitor display;
  Console console(screen, keys, &display, nullptr);
  installConsole(&console);
  std::string expected;
  for (int i = 0; i < 255; ++i) expected += static_cast<char>('0' + i % 10);
  EXPECT_EQ(editLine(console), expected);
  // The keys are all waiting, so nextKey takes them through takeEvent and does not reach
  // waitForEvent.
  EXPECT_EQ(display.frames, 0);
  // Each digit after the 255th is refused and beeps once, even in a paste.
  EXPECT_EQ(display.bells, 300 - 255);
  // The installed pointer refers to a local, so it is cleared before that local goes out of scope.
  // The checks above are EXPECTs, which carry on after a mismatch and still reach this line.
  installConsole(nullptr);
}

TEST_F(EditLineTest, TypedCharactersAppearAtTheCursorInTheCurrentColour) {
  screen_.moveCursor(1, 5);
  EXPECT_EQ(edit(typed("abc") + enter), "abc");
  EXPECT_EQ(row(1), "    abc");
  EXPECT_EQ(screen_.cell(1, 5).attribute, 15);
  EXPECT_EQ(screen_.cell(1, 7).attribute, 15);
  // Four keys give four sights: the last is the cursor behind the 'c' while Enter is awaited.
  const std::vector<Sight> expected = {{1, 5, CursorShape::underline},
                                       {1, 6, CursorShape::underline},
                                       {1, 7, CursorShape::underline},
                                       {1, 8, CursorShape::underline}};
  EXPECT_EQ(watched_.sights(), expected);
  EXPECT_EQ(cursor(), (Sight{1, 8, CursorShape::hidden}));  // no line end of its own
}

TEST_F(EditLineTest, CursorIsABlockInInsertMode) {
  edit(typed("ab") + left + ins + typed("x") + left + enter);
  // Ins changes the shape without moving the cursor. The 'x' goes in at column 2 and moves the
  // block to 3; Left then ends insert mode, so the underline returns at 2.
  const std::vector<Sight> expected = {{1, 1, CursorShape::underline}, {1, 2, CursorShape::underline},
                                       {1, 3, CursorShape::underline}, {1, 2, CursorShape::underline},
                                       {1, 2, CursorShape::block},     {1, 3, CursorShape::block},
                                       {1, 2, CursorShape::underline}};
  EXPECT_EQ(watched_.sights(), expected);
  EXPECT_EQ(row(1), "axb");
  EXPECT_EQ(cursor(), (Sight{1, 2, CursorShape::hidden}));  // Enter leaves it at the edit position
}

TEST_F(EditLineTest, ShortenedLineIsBlankedBehindAndNothingElseChanges) {
  fillRow(1, '#');
  screen_.moveCursor(1, 5);
  // Two Dels leave "cdef" and Backspace at the end leaves "cde". Each deletion must blank the cell
  // that the longer line had covered, here columns 10, 9 and 8 in turn.
  EXPECT_EQ(edit(typed("abcdef") + home + del + del + end + backspace + enter), "cde");
  EXPECT_EQ(row(1).substr(0, 10), "####cde   ");
  EXPECT_EQ(row(1).substr(10), std::string(70, '#'));
  EXPECT_EQ(screen_.cell(1, 4).attribute, 7);
  // Column 10 held the 'f'. Its blank carries the field's attribute, while column 4, just before
  // the field, keeps its own.
  EXPECT_EQ(screen_.cell(1, 10).attribute, 15);
}

TEST_F(EditLineTest, EscBlanksTheFieldAndReturnsToItsStart) {
  screen_.moveCursor(3, 10);
  EXPECT_EQ(edit(typed("123") + esc + enter), "");
  EXPECT_EQ(row(3), "");
  // The last sight is the wait for Enter, after Esc has emptied the line.
  EXPECT_EQ(watched_.sights().back(), (Sight{3, 10, CursorShape::underline}));
}

TEST_F(EditLineTest, FieldStartsOnTheNextRowWhenThePromptFilledTheRow) {
  for (int i = 0; i < Screen::columnCount; ++i) installed().output().placeCharacter('p');
  // Column 81 means that the row is full and the line end is still pending. EditField carries it
  // out when it is constructed, before any key is read, as the first sight below shows.
  ASSERT_EQ(screen_.cursorColumn(), 81);
  edit(typed("x") + enter);
  EXPECT_EQ(row(2), "x");
  EXPECT_EQ(watched_.sights().front(), (Sight{2, 1, CursorShape::underline}));
}

TEST_F(EditLineTest, FieldStartingBelowTheWindowScrollsIt) {
  fillRow(1, 'a');
  screen_.moveCursor(24, 1);
  for (int i = 0; i < Screen::columnCount; ++i) installed().output().placeCharacter('p');
  // The pending line end falls on the window's last row, so it scrolls the window and the field
  // starts on row 24 again.
  edit(typed("x") + enter);
  EXPECT_EQ(row(23), std::string(80, 'p'));
  EXPECT_EQ(row(24), "x");
  EXPECT_EQ(row(1), "");  // row 1 scrolled away
}

TEST_F(EditLineTest, FieldRunsOverRowsAndScrollsTheWindowAtRow24) {
  fillRow(2, 'a');
  fillRow(25, 'z');
  // The field has 10 cells on row 23 and 80 on row 24; the last ten characters would need row 25,
  // outside the window. The scroll comes after the 90th character, when the cursor has to be shown
  // at position 90.
  screen_.moveCursor(23, 71);
  const std::string line = std::string(10, '1') + std::string(80, '2') + std::string(10, '3');
  EXPECT_EQ(edit(typed(line) + home + enter), line);
  // One scroll: rows 23 and 24 moved up to 22 and 23, the last ten on row 24.
  EXPECT_EQ(row(1), std::string(80, 'a'));
  EXPECT_EQ(row(22).substr(70), std::string(10, '1'));
  EXPECT_EQ(row(23), std::string(80, '2'));
  EXPECT_EQ(row(24), std::string(10, '3'));
  EXPECT_EQ(row(25), std::string(80, 'z'));
  const std::vector<Sight>& sights = watched_.sights();
  EXPECT_EQ(sights[10], (Sight{24, 1, CursorShape::underline}));  // across the row end
  // Position 100 is 170 cells from column 1 of the start row: two rows down and 10 cells in. Row
  // 24 is right only if the start row has moved from 23 to 22 with the scroll.
  EXPECT_EQ(sights[100], (Sight{24, 11, CursorShape::underline}));
  EXPECT_EQ(sights[101], (Sight{22, 71, CursorShape::underline}));  // Home: the field's start, moved up
}

TEST_F(EditLineTest, InsertionThatPushesTheLineBelowRow24ScrollsFirst) {
  fillRow(25, 'z');
  screen_.moveCursor(24, 77);
  // "xabc" just fills columns 77 to 80, and the 'y' pushes the 'c' over the row end. The cursor is
  // still on the upper row, so showing it would not scroll; show() has to make room for the line's
  // last character before it draws, or the 'c' would land on row 25.
  edit(typed("abc") + home + ins + typed("xy") + enter);
  EXPECT_EQ(row(23).substr(76), "xyab");
  EXPECT_EQ(row(24), "c");
  EXPECT_EQ(row(25), std::string(80, 'z'));
}

TEST_F(EditLineTest, LineEndingInColumn80LeavesTheRowFull) {
  const std::string line(80, 'x');
  edit(typed(line) + enter);
  EXPECT_EQ(watched_.sights().back(), (Sight{2, 1, CursorShape::underline}));  // where the next would go
  // While keys are awaited the cursor stands on row 2, but at the end leaveCursor puts it back
  // behind column 80, so the line end that follows moves down one row and not two.
  EXPECT_EQ(cursor(), (Sight{1, 81, CursorShape::hidden}));
  installed().output().lineEnd();
  EXPECT_EQ(screen_.cursorRow(), 2);  // no empty row
}

TEST_F(EditLineTest, CursorMovesBackAcrossTheRowEnd) {
  screen_.moveCursor(1, 79);
  // 'a' and 'b' take columns 79 and 80, 'c' and 'd' start row 2. The second Left reaches the 'c'
  // and the third crosses back to the 'b'.
  edit(typed("abcd") + left + left + left + enter);
  EXPECT_EQ(row(2), "cd");
  EXPECT_EQ(watched_.sights()[6], (Sight{2, 1, CursorShape::underline}));
  EXPECT_EQ(watched_.sights()[7], (Sight{1, 80, CursorShape::underline}));
}

TEST_F(EditLineTest, RedirectedOutputGetsTheFinishedLineOnly) {
  useStream();
  // The '3' replaces the '2' and leaves the position at 2, so Tab adds 6 blanks. The stream gets
  // the line as edited, with no trace of the '2' or of the keys.
  EXPECT_EQ(edit(typed("12") + left + typed("3") + tab + enter), "13      ");
  EXPECT_EQ(stream_.pending(), "13      ");
  EXPECT_EQ(row(1), "");
}

TEST_F(EditLineTest, BreakShowsTheWholeLineThenTheBreakReport) {
  installed().output().placeText("x: ");
  try {
    // Home puts the position at the line's start; the break moves it to the end, so the report
    // does not overwrite the "12". The keys behind the break must not appear.
    edit(typed("12") + home + ctrlC + typed("ahead"));
    // Reached only if editLine returns, whereas a break has to leave it through the ProgramExit
    // caught below.
    FAIL();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, breakExitStatus);
  }
  EXPECT_EQ(row(1), "x: 12*Break*");
  EXPECT_EQ(screen_.cursorShape(), CursorShape::hidden);
}

TEST_F(EditLineTest, RedirectedBreakWritesTheLineFirst) {
  useStream();
  try {
    edit(typed("12") + home + breakKey);
    FAIL();
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, breakExitStatus);
  }
  // Nine characters cover the line and the report; whatever follows them is left open.
  EXPECT_EQ(stream_.pending().substr(0, 9), "12*Break*");
}

TEST_F(EditLineTest, EndOfInputTakesAPartLineAndFailsOnAnEmptyOne) {
  useStream();
  // The entry ends without Enter, and the part line is returned like a finished one.
  EXPECT_EQ(edit(typed("12")), "12");  // the script ends: the input has ended
  try {
    // No keys are added, so the input ends at once with an empty line, which raises the failure.
    edit({});
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::inputPastEndOfFile);
  }
}

// A prompt that ends in column 79 leaves column 80 to the field.
TEST_F(EditLineTest, FieldStartsInColumn80WhenThePromptLeftItFree) {
  // One character fewer than fills the row: the cursor is at 80, not 81, so no line end is due and
  // the field takes the last cell. The 'x' goes there and the 'y' wraps to row 2.
  for (int i = 0; i < Screen::columnCount - 1; ++i) installed().output().placeCharacter('p');
  ASSERT_EQ(screen_.cursorColumn(), 80);
  edit(typed("xy") + enter);
  EXPECT_EQ(screen_.cell(1, 80).character, 'x');
  EXPECT_EQ(row(2), "y");
  EXPECT_EQ(watched_.sights().front(), (Sight{1, 80, CursorShape::underline}));
}

}  // namespace
}  // namespace console
