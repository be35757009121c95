// The browser's keyboard in PC terms: a keydown event of the page, as its
// `key` name and modifiers, becomes the character or scan code that the PC
// keyboard gives for the same key (console/pc_keys.h for the keys without
// a character), or nothing when the key is not the program's (a modifier
// alone, a Meta combination, the browser's zoom keys Ctrl with =, +, - and
// 0), so that the browser keeps it.
#pragma once

#include <optional>
#include <string_view>

#include "console/key_event.h"
#include "console/pc_keys.h"

namespace browser {

// `modifiers` and `meta` are the event's ctrlKey, shiftKey, altKey and metaKey.
std::optional<console::KeyEvent> keyEventFromDom(std::string_view key, console::Modifiers modifiers, bool meta);

}  // namespace browser
