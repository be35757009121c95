#include "console/line_editor.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "console/program_end.h"
#include "console/screen.h"

namespace console {

namespace {

// What the editor does for a key, before the key's effect on insert mode.
enum class Action : std::uint8_t {
  place,
  enter,
  backspace,
  del,
  left,
  right,
  home,
  end,
  wordLeft,
  wordRight,
  deleteToEnd,
  erase,
  tab,
  toggleInsert,
  endInsert,  // Ctrl+J: nothing but the end of insert mode
  nothing,
  beep,
  breakKey,
  inputEnded,
};

constexpr int tabWidth = 8;

// The table reads best a line a key, as written.
// clang-format off
Action actionOfCharacter(std::uint8_t code) {
  switch (code) {
    case 1: case 4: case 15: case 16: case 17: case 19:  // Ctrl+A, D, O, P, Q, S
    case 22: case 23: case 24: case 25: case 26:         // Ctrl+V to Ctrl+Z
      return Action::place;
    case 2: return Action::wordLeft;         // Ctrl+B
    case 3: return Action::breakKey;         // Ctrl+C
    case 5: return Action::deleteToEnd;      // Ctrl+E
    case 6: return Action::wordRight;        // Ctrl+F
    case 8: return Action::backspace;        // Ctrl+H
    case 9: return Action::tab;              // Ctrl+I
    case 10: return Action::endInsert;       // Ctrl+J
    case 11: return Action::home;            // Ctrl+K
    case 13: return Action::enter;           // Ctrl+M
    case 14: return Action::end;             // Ctrl+N
    case 18: return Action::toggleInsert;    // Ctrl+R
    case 20: return Action::nothing;         // Ctrl+T
    case 21: case 27: return Action::erase;  // Ctrl+U, Esc
    case 28: return Action::right;           // Ctrl+backslash
    case 29: return Action::left;            // Ctrl+]
    default:  // printable from 32 on; 0, Ctrl+G, Ctrl+L, Ctrl+^ and Ctrl+_ beep
      return code >= 32 ? Action::place : Action::beep;
  }
}
// clang-format on

bool isFunctionKey(std::uint8_t code) {
  return (code >= scan::f1 && code < scan::f1 + 10) || code == scan::f11 || code == scan::f12;
}

Action actionOfScanCode(std::uint8_t code) {
  switch (code) {
    case scan::left: return Action::left;
    case scan::right: return Action::right;
    case scan::home: return Action::home;
    case scan::end: return Action::end;
    case scan::ctrlLeft: return Action::wordLeft;
    case scan::ctrlRight: return Action::wordRight;
    case scan::ctrlEnd: return Action::deleteToEnd;
    case scan::insert: return Action::toggleInsert;
    case scan::del: return Action::del;
    default:  // every other key that the key poll reports beeps
      return isFunctionKey(code) || !isReportedScanCode(code) ? Action::nothing : Action::beep;
  }
}

Action actionOf(const KeyEvent& key) {
  switch (key.kind) {
    case KeyEvent::Kind::character: return actionOfCharacter(key.code);
    case KeyEvent::Kind::scanCode: return actionOfScanCode(key.code);
    case KeyEvent::Kind::breakKey: return Action::breakKey;
    case KeyEvent::Kind::endOfInput: return Action::inputEnded;
    case KeyEvent::Kind::refused: return Action::beep;
    default: return Action::nothing;  // keys without a PC scan code
  }
}

bool endsInsertMode(Action action) {
  switch (action) {
    case Action::enter:
    case Action::left:
    case Action::right:
    case Action::home:
    case Action::end:
    case Action::wordLeft:
    case Action::wordRight:
    case Action::deleteToEnd:
    case Action::erase:
    case Action::endInsert: return true;
    default: return false;
  }
}

// Words, for the word moves, are runs of ASCII letters and digits.
bool isWordCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool wordStartsAt(std::string_view line, int index) {
  return isWordCharacter(line[index]) && (index == 0 || !isWordCharacter(line[index - 1]));
}

// The start of the nearest word that begins before `position`; 0 when none does.
int previousWordStart(std::string_view line, int position) {
  int index = position - 1;
  while (index > 0 && !wordStartsAt(line, index)) --index;
  return std::max(index, 0);
}

// The start of the next word that begins after `position`; the line's end when none does.
int nextWordStart(std::string_view line, int position) {
  const int length = static_cast<int>(line.size());
  int index = position + 1;
  while (index < length && !wordStartsAt(line, index)) ++index;
  return std::min(index, length);
}

LineEditor::Outcome refusedUnless(bool done) {
  return done ? LineEditor::Outcome::editing : LineEditor::Outcome::refused;
}

// The screen cells that show the edit line: position i of the line is the
// i-th cell from the field's start, 80 to a row. The field stays inside the
// text window: when it would reach below row 24 the window scrolls and the
// field's start moves up with its text.
class EditField {
 public:
  EditField(Screen& screen, std::uint8_t attribute);

  // Shows `line` from position `from` on, over cells that showed a line of
  // `lengthBefore` characters, with blanks where that was longer.
  void show(std::string_view line, int from, int lengthBefore);
  // The visible cursor at `position`, shaped for the mode, while a key is awaited.
  void showCursor(int position, bool insertMode);
  // The hidden cursor at `position` once the entry is over. Behind a line
  // that ends in column 80 it stays in column 81 of that row, as after any
  // printed character there, so a line end gives no empty row.
  void leaveCursor(int position, int length);

 private:
  int offsetOf(int position) const { return startColumn_ - 1 + position; }
  int rowOf(int position) const { return startRow_ + offsetOf(position) / Screen::columnCount; }
  int columnOf(int position) const { return offsetOf(position) % Screen::columnCount + 1; }
  void keepInWindow(int position);

  Screen& screen_;
  std::uint8_t attribute_;
  int startRow_ = 1;
  int startColumn_ = 1;
};

EditField::EditField(Screen& screen, std::uint8_t attribute) : screen_(screen), attribute_(attribute) {
  if (screen_.cursorColumn() > Screen::columnCount) screen_.lineEnd(attribute_);
  startRow_ = screen_.cursorRow();
  startColumn_ = screen_.cursorColumn();
}

void EditField::keepInWindow(int position) {
  while (rowOf(position) > Screen::windowBottom) {
    screen_.moveCursor(Screen::windowBottom, 1);
    screen_.lineEnd(attribute_);
    --startRow_;
  }
}

void EditField::show(std::string_view line, int from, int lengthBefore) {
  const int newLength = static_cast<int>(line.size());
  const int shownLength = std::max(newLength, lengthBefore);
  if (newLength > 0) keepInWindow(newLength - 1);
  for (int position = from; position < shownLength; ++position) {
    const char character = position < newLength ? line[position] : ' ';
    const Cell cell{static_cast<std::uint8_t>(character), attribute_};
    screen_.setCell(rowOf(position), columnOf(position), cell);
  }
}

void EditField::showCursor(int position, bool insertMode) {
  keepInWindow(position);
  screen_.moveCursor(rowOf(position), columnOf(position));
  screen_.setCursorShape(insertMode ? CursorShape::block : CursorShape::underline);
}

void EditField::leaveCursor(int position, int length) {
  screen_.setCursorShape(CursorShape::hidden);
  if (position > 0 && position == length && columnOf(position) == 1) {
    screen_.moveCursor(rowOf(position) - 1, Screen::columnCount + 1);
  } else {
    screen_.moveCursor(rowOf(position), columnOf(position));
  }
}

// The end of an entry on the screen (the cursor left behind the edit
// position) or on a redirected output (the line written as the screen would
// have shown it, unless the keyboard's terminal showed it with its Enter).
void closeEntry(Console& console, std::optional<EditField>& field, const LineEditor& editor,
                LineEditor::Outcome outcome) {
  if (field) {
    field->leaveCursor(editor.position(), static_cast<int>(editor.line().size()));
  } else if (outcome == LineEditor::Outcome::entered && console.keys().showsEntries()) {
    console.output().lineEndShown();
  } else {
    console.output().placeText(editor.line());
  }
}

// The next key. Keys already waiting (a paste) are taken without drawing
// the screen between them: it is drawn once, when they run out.
KeyEvent nextKey(Console& console) {
  if (const std::optional<KeyEvent> waiting = console.takeEvent()) return *waiting;
  return console.waitForEvent();
}

}  // namespace

LineEditor::Outcome LineEditor::apply(const KeyEvent& key) {
  firstChanged_ = lengthBefore_ = length();
  const Action action = actionOf(key);
  if (endsInsertMode(action)) insertMode_ = false;
  switch (action) {
    case Action::place: return refusedUnless(place(static_cast<char>(key.code)));
    case Action::enter: return Outcome::entered;
    case Action::backspace: backspace(); break;
    case Action::del: deleteAtPosition(); break;
    case Action::left: position_ = std::max(position_ - 1, 0); break;
    case Action::right: return refusedUnless(moveRight());
    case Action::home: position_ = 0; break;
    case Action::end: position_ = length(); break;
    case Action::wordLeft: position_ = previousWordStart(line_, position_); break;
    case Action::wordRight: position_ = nextWordStart(line_, position_); break;
    case Action::deleteToEnd:
      changedFrom(position_);
      line_.erase(position_);
      break;
    case Action::erase:
      changedFrom(0);
      line_.clear();
      position_ = 0;
      break;
    case Action::tab: return refusedUnless(placeTab());
    case Action::toggleInsert: insertMode_ = !insertMode_; break;
    case Action::endInsert:
    case Action::nothing: break;
    case Action::beep: return Outcome::refused;
    case Action::breakKey: position_ = length(); return Outcome::breakPressed;
    case Action::inputEnded: return Outcome::inputEnded;
  }
  return Outcome::editing;
}

bool LineEditor::place(char character) {
  const bool extends = insertMode_ || position_ == length();
  if (extends && length() == longestLine) return false;
  changedFrom(position_);
  if (extends) {
    line_.insert(line_.begin() + position_, character);
  } else {
    line_[position_] = character;
  }
  ++position_;
  return true;
}

bool LineEditor::placeTab() {
  for (int blanks = tabWidth - position_ % tabWidth; blanks > 0; --blanks) {
    if (!place(' ')) return false;
  }
  return true;
}

bool LineEditor::moveRight() {
  if (position_ == length()) return place(' ');
  ++position_;
  return true;
}

void LineEditor::backspace() {
  // At position 0 there is nothing before: the character at it goes.
  if (position_ > 0) --position_;
  deleteAtPosition();
}

void LineEditor::deleteAtPosition() {
  if (position_ >= length()) return;
  changedFrom(position_);
  line_.erase(position_, 1);
}


std::string editLine(Console& console) {
  LineEditor editor;
  std::optional<EditField> field;
  if (console.outputIsScreen()) field.emplace(console.screen(), console.currentAttribute());
  for (;;) {
    if (field) field->showCursor(editor.position(), editor.insertMode());
    const LineEditor::Outcome outcome = editor.apply(nextKey(console));
    if (field) field->show(editor.line(), editor.firstChanged(), editor.lengthBefore());
    if (outcome == LineEditor::Outcome::refused) console.beep();
    if (outcome == LineEditor::Outcome::editing || outcome == LineEditor::Outcome::refused) continue;
    closeEntry(console, field, editor, outcome);
    if (outcome == LineEditor::Outcome::breakPressed) breakReport();
    if (outcome == LineEditor::Outcome::inputEnded && editor.line().empty()) {
      raiseFailure(FailureCode::inputPastEndOfFile);
    }
    return editor.line();
  }
}

}  // namespace console
