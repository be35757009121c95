#include "windows/console_keys.h"

#include "console/cp437.h"

namespace windows {

using console::KeyEvent;
namespace scan = console::scan;

namespace {

// The console's virtual scan codes of F11 and F12, which the PC's keyboard
// service reports as 133 and 134.
constexpr WORD f11ScanCode = 87;
constexpr WORD f12ScanCode = 88;

KeyEvent characterKey(wchar_t character) {
  if (character < 0x80) return KeyEvent::character(static_cast<std::uint8_t>(character));
  if (character >= 0xD800 && character <= 0xDFFF) {
    // A character beyond the 16-bit range comes as two halves: the first
    // refused, the second dropped.
    return character < 0xDC00 ? KeyEvent::refused() : KeyEvent::unmapped();
  }
  if (const auto byte = console::unicodeToCp437(character)) return KeyEvent::character(*byte);
  return KeyEvent::refused();
}

KeyEvent keyWithoutCharacter(const KEY_EVENT_RECORD& key) {
  const bool modified = (key.dwControlKeyState & (SHIFT_PRESSED | LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED |
                                                  LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
  if (modified) return KeyEvent::unmapped();
  if (key.wVirtualScanCode == f11ScanCode) return KeyEvent::scan(scan::f11);
  if (key.wVirtualScanCode == f12ScanCode) return KeyEvent::scan(scan::f12);
  // The function keys F1..F10 and the grey keys Home..Del; every other
  // key without a character is a modifier, a lock or a dead key.
  const auto code = static_cast<std::uint8_t>(key.wVirtualScanCode);
  const bool functionOrGrey = key.wVirtualScanCode >= scan::f1 && key.wVirtualScanCode <= scan::del;
  return functionOrGrey && console::isReportedScanCode(code) ? KeyEvent::scan(code) : KeyEvent::unmapped();
}

}  // namespace

KeyEvent pcKeyOf(const KEY_EVENT_RECORD& key) {
  if (key.uChar.UnicodeChar != 0) return characterKey(key.uChar.UnicodeChar);
  return keyWithoutCharacter(key);
}

}  // namespace windows
