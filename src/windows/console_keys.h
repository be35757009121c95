// The PC key that a key event of the Windows console stands for. A key
// that gives a character gives it in code page 437 (AltGr, dead keys and an
// input method's text included: the console has composed them); one that
// code page 437 lacks is refused. Alt with a character key, Shift+Tab, and
// the keys without a character (told by their virtual key, with the
// modifiers held) give the PC's scan code through the console's one PC
// keyboard (console/pc_keys.h); the keys that are only modifiers, locks or
// dead keys are unmapped.
#pragma once

#include <windows.h>

#include "console/key_event.h"

namespace windows {

// The key of a key-down event.
console::KeyEvent pcKeyOf(const KEY_EVENT_RECORD& key);

}  // namespace windows
