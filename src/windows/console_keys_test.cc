/*
 * Checks pcKeyOf, which turns one Windows key record into the key event a PC keyboard would give,
 * against a table of records and expected events. A small builder makes each record from its
 * character, virtual key and control-key state, and one loop compares the results. The cases share
 * no state, so their order does not matter and a new key needs only a new row.
 */
#include "windows/console_keys.h"

#include <gtest/gtest.h>

#include "console/key_event.h"

namespace windows {
namespace {

using console::KeyEvent;
namespace scan = console::scan;

// The record is a single key press (TRUE, repeat count 1). Its hardware scan code stays 0, so no
// case can depend on it. The inner braces set the first member of the uChar union, UnicodeChar,
// which is why characters beyond a byte, such as the euro sign, fit.
KEY_EVENT_RECORD keyEvent(WCHAR character, WORD virtualKey, DWORD controls = 0) {
  return KEY_EVENT_RECORD{TRUE, 1, virtualKey, 0, {character}, controls};
}

// Windows reports AltGr as right Alt together with left Ctrl. The table needs both bits: with them
// Q gives the character @, while right Alt alone with X gives the Alt+X scan code.
constexpr DWORD altGr = RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED;

// The console's form of each key; the PC's rules themselves are
// console/pc_keys' own and tested there.
TEST(ConsoleKeys, CharactersInCodePage437AndTheOtherKeysThroughThePcKeyboard) {
  // An unmapped event differs from a refused one: the euro sign is text that code page 437 lacks,
  // so it is refused, while Shift alone is unmapped. The halves 0xD83D and 0xDE00 make one
  // character, and only the first is refused, so it counts once.
  const struct {
    KEY_EVENT_RECORD key;
    KeyEvent pc;
  } cases[] = {
      {keyEvent(L'a', 'A'), KeyEvent::character('a')},
      {keyEvent(3, 'C', LEFT_CTRL_PRESSED), KeyEvent::character(3)},  // Ctrl+C, the editor's key
      {keyEvent(13, VK_RETURN), KeyEvent::character(13)},
      {keyEvent(27, VK_ESCAPE), KeyEvent::character(27)},
      {keyEvent(L'è', VK_OEM_1), KeyEvent::character(0x8A)},
      {keyEvent(L'@', 'Q', altGr), KeyEvent::character('@')},
      {keyEvent(L'€', 'E', altGr), KeyEvent::refused()},
      {keyEvent(0xD83D, VK_PACKET), KeyEvent::refused()},   // a character beyond 16 bits, its first half
      {keyEvent(0xDE00, VK_PACKET), KeyEvent::unmapped()},  // and its second
      {keyEvent(L'x', 'X', LEFT_ALT_PRESSED), KeyEvent::scan(scan::altLetter('x'))},
      {keyEvent(L'x', 'X', RIGHT_ALT_PRESSED), KeyEvent::scan(scan::altLetter('x'))},  // the right Alt without AltGr
      {keyEvent(L'1', '1', LEFT_ALT_PRESSED), KeyEvent::scan(scan::altDigit1)},
      {keyEvent(0, 'K', LEFT_ALT_PRESSED | LEFT_CTRL_PRESSED), KeyEvent::scan(scan::altLetter('k'))},
      {keyEvent(0, '5', LEFT_ALT_PRESSED | LEFT_CTRL_PRESSED), KeyEvent::scan(scan::altDigit1 + 4)},
      {keyEvent(0, '1', LEFT_CTRL_PRESSED), KeyEvent::unmapped()},  // Ctrl+1, which has no PC key
      {keyEvent(L'\t', VK_TAB), KeyEvent::character(9)},
      {keyEvent(L'\t', VK_TAB, SHIFT_PRESSED), KeyEvent::scan(scan::shiftTab)},
      {keyEvent(0, VK_UP, ENHANCED_KEY), KeyEvent::scan(scan::up)},
      {keyEvent(0, VK_DOWN, ENHANCED_KEY), KeyEvent::scan(scan::down)},
      {keyEvent(0, VK_LEFT, ENHANCED_KEY), KeyEvent::scan(scan::left)},
      {keyEvent(0, VK_RIGHT, ENHANCED_KEY), KeyEvent::scan(scan::right)},
      {keyEvent(0, VK_PRIOR, ENHANCED_KEY), KeyEvent::scan(scan::pageUp)},
      {keyEvent(0, VK_NEXT, ENHANCED_KEY), KeyEvent::scan(scan::pageDown)},
      {keyEvent(0, VK_INSERT, ENHANCED_KEY), KeyEvent::scan(scan::insert)},
      {keyEvent(0, VK_CLEAR), KeyEvent::scan(scan::centre)},  // the keypad's 5 without NumLock
      {keyEvent(0, VK_LEFT, ENHANCED_KEY | RIGHT_CTRL_PRESSED), KeyEvent::scan(scan::ctrlLeft)},
      {keyEvent(0, VK_END, LEFT_CTRL_PRESSED | SHIFT_PRESSED), KeyEvent::scan(scan::ctrlEnd)},
      {keyEvent(0, VK_DELETE, ENHANCED_KEY), KeyEvent::scan(scan::del)},
      {keyEvent(0, VK_HOME), KeyEvent::scan(scan::home)},  // the keypad's 7 without NumLock
      {keyEvent(0, VK_F1), KeyEvent::scan(scan::f1)},
      {keyEvent(0, VK_F1, SHIFT_PRESSED), KeyEvent::scan(scan::shiftF1)},
      {keyEvent(0, VK_F11), KeyEvent::scan(scan::f11)},
      {keyEvent(0, VK_F12, LEFT_ALT_PRESSED), KeyEvent::scan(scan::altF12)},
      {keyEvent(0, VK_SHIFT, SHIFT_PRESSED), KeyEvent::unmapped()},
      {keyEvent(0, VK_CAPITAL), KeyEvent::unmapped()},
      {keyEvent(0, VK_OEM_7), KeyEvent::unmapped()},  // a dead key, before its letter
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row.
  for (const auto& c : cases) {
    // The cast prints the character as a number, readable even for 0 or a control character.
    EXPECT_EQ(pcKeyOf(c.key), c.pc) << "character " << static_cast<int>(c.key.uChar.UnicodeChar) << ", virtual key "
                                    << c.key.wVirtualKeyCode;
  }
}

}  // namespace
}  // namespace windows
