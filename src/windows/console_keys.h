// The PC key that a key event of the Windows console stands for. A key
// that gives a character gives it in code page 437 (AltGr, dead keys and an
// input method's text included: the console has composed them); one that
// code page 437 lacks is refused. A key without a character gives the PC's
// scan code, which the event carries as its virtual scan code; the keys
// that are only modifiers, and those the PC does not report, are unmapped.
#pragma once

#include <windows.h>

#include "console/key_event.h"

namespace windows {

// The key of a key-down event.
console::KeyEvent pcKeyOf(const KEY_EVENT_RECORD& key);

}  // namespace windows
