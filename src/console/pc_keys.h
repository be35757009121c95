// PcKeys: the PC keyboard's rules for the keys that give no character of
// their own, for every platform. Each platform reads only its own form of a
// key (a terminal's escape sequence, a page's key name, a console's virtual
// key) into a PcKey and the modifiers held; these tables give the scan code
// the PC's keyboard routine reports for it: the grey cursor and editing
// keys and the function keys, alone and with Shift, Ctrl or Alt, and Alt
// with a letter, a digit, Backspace, Tab or Enter.
#pragma once

#include <cstdint>

#include "console/key_event.h"

namespace console {

// The modifiers held with a key. With several, the PC's keyboard routine
// takes Alt first, then Ctrl, then Shift.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The keys without a character: the grey block's cursor and editing keys,
// the keypad's 5 without NumLock, and F1..F12 (f1 + n is F(n+1)).
enum class PcKey : std::uint8_t {
  up,
  down,
  left,
  right,
  home,
  end,
  pageUp,
  pageDown,
  insert,
  del,
  centre,
  f1,
  f12 = f1 + 11,
};

// F1..F12 by number, 1..12.
constexpr PcKey functionKey(int number) { return static_cast<PcKey>(static_cast<int>(PcKey::f1) + number - 1); }

// The key with `modifiers`: its PC scan code, or unmapped where the PC has
// none (Alt with the keypad's 5). Shift leaves the grey keys as they are.
KeyEvent pcKeyEvent(PcKey key, Modifiers modifiers);

// Alt with a character key: the scan code of a letter's key (either case),
// of a digit's, or of Backspace (8), Tab (9) or Enter (13); unmapped for any
// other character, which the PC reports with no code a program sees.
KeyEvent altCharacterEvent(char32_t character);

}  // namespace console
