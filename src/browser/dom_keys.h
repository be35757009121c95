// The browser's keyboard in PC terms: a keydown event of the page, as its
// `key` name and modifiers, becomes the character or scan code that the PC
// keyboard gives for the same key, or nothing when the key is not the
// program's (a modifier alone, a Meta combination), so that the browser
// keeps it.
#pragma once

#include <optional>
#include <string_view>

#include "console/key_event.h"

namespace browser {

struct Modifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  bool meta = false;
};

std::optional<console::KeyEvent> keyEventFromDom(std::string_view key, Modifiers modifiers);

}  // namespace browser
