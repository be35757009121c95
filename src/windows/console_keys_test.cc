#include "windows/console_keys.h"

#include <gtest/gtest.h>

#include "console/key_event.h"

namespace windows {
namespace {

using console::KeyEvent;
namespace scan = console::scan;

KEY_EVENT_RECORD keyEvent(WCHAR character, WORD scanCode, DWORD controls = 0) {
  return KEY_EVENT_RECORD{TRUE, 1, 0, scanCode, {character}, controls};
}

TEST(ConsoleKeys, CharactersInCodePage437AndKeysWithoutOneByTheirScanCode) {
  const struct {
    KEY_EVENT_RECORD key;
    KeyEvent pc;
  } cases[] = {
      {keyEvent(L'a', 30), KeyEvent::character('a')},
      {keyEvent(3, 46, LEFT_CTRL_PRESSED), KeyEvent::character(3)},  // Ctrl+C, the editor's key
      {keyEvent(13, 28), KeyEvent::character(13)},
      {keyEvent(27, 1), KeyEvent::character(27)},
      {keyEvent(L'è', 26), KeyEvent::character(0x8A)},
      {keyEvent(L'@', 16, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), KeyEvent::character('@')},  // AltGr
      {keyEvent(L'€', 18, RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), KeyEvent::refused()},
      {keyEvent(0xD83D, 0), KeyEvent::refused()},   // a character beyond 16 bits, its first half
      {keyEvent(0xDE00, 0), KeyEvent::unmapped()},  // and its second
      {keyEvent(0, 75, ENHANCED_KEY), KeyEvent::scan(scan::left)},
      {keyEvent(0, 83, ENHANCED_KEY), KeyEvent::scan(scan::del)},
      {keyEvent(0, 59), KeyEvent::scan(scan::f1)},
      {keyEvent(0, 87), KeyEvent::scan(scan::f11)},
      {keyEvent(0, 88), KeyEvent::scan(scan::f12)},
      {keyEvent(0, 42, SHIFT_PRESSED), KeyEvent::unmapped()},  // Shift alone
      {keyEvent(0, 58), KeyEvent::unmapped()},                 // Caps Lock
      {keyEvent(0, 26), KeyEvent::unmapped()},                 // a dead key, before its letter
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pcKeyOf(c.key), c.pc) << "character " << static_cast<int>(c.key.uChar.UnicodeChar) << ", scan code "
                                    << c.key.wVirtualScanCode;
  }
}

}  // namespace
}  // namespace windows
