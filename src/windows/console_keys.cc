#include "windows/console_keys.h"

#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace windows {

using console::KeyEvent;
using console::Modifiers;
using console::PcKey;
namespace scan = console::scan;

namespace {

Modifiers modifiersOf(DWORD controls) {
  return {.shift = (controls & SHIFT_PRESSED) != 0,
          .ctrl = (controls & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
          .alt = (controls & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

// The console's virtual keys of the keys without a character.
std::optional<PcKey> pcKeyOfVirtualKey(WORD virtualKey) {
  switch (virtualKey) {
    case VK_UP: return PcKey::up;
    case VK_DOWN: return PcKey::down;
    case VK_LEFT: return PcKey::left;
    case VK_RIGHT: return PcKey::right;
    case VK_HOME: return PcKey::home;
    case VK_END: return PcKey::end;
    case VK_PRIOR: return PcKey::pageUp;
    case VK_NEXT: return PcKey::pageDown;
    case VK_INSERT: return PcKey::insert;
    case VK_DELETE: return PcKey::del;
    case VK_CLEAR: return PcKey::centre;  // the keypad's 5 without NumLock
    default:
      if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return console::functionKey(virtualKey - VK_F1 + 1);
      return std::nullopt;
  }
}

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

bool isLetterOrDigitKey(WORD virtualKey) {
  return (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
}

}  // namespace

KeyEvent pcKeyOf(const KEY_EVENT_RECORD& key) {
  const Modifiers modifiers = modifiersOf(key.dwControlKeyState);
  const wchar_t character = key.uChar.UnicodeChar;
  if (character != 0) {
    // Alt with Ctrl is how the console reports AltGr: its character stands.
    if (modifiers.alt && !modifiers.ctrl) return console::altCharacterEvent(character);
    if (character == '\t' && modifiers.shift) return KeyEvent::scan(scan::shiftTab);
    return characterKey(character);
  }
  if (const std::optional<PcKey> pcKey = pcKeyOfVirtualKey(key.wVirtualKeyCode)) {
    return console::pcKeyEvent(*pcKey, modifiers);
  }
  // Ctrl+Alt with a letter or a digit that the layout gives no character.
  if (modifiers.alt && isLetterOrDigitKey(key.wVirtualKeyCode)) return console::altCharacterEvent(key.wVirtualKeyCode);
  return KeyEvent::unmapped();  // a modifier, a lock, a dead key before its letter
}

}  // namespace windows
