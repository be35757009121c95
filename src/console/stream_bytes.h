// StreamBytes: the keys that the bytes of a redirected input, or of a
// keyboard read line by line, stand for. Every byte is one character key,
// read as it is (no escape sequences); a line ends at CR, at LF or at
// CR LF, each one Enter (13), whichever pieces the bytes arrive in.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/key_event.h"

namespace console {

class StreamBytes {
 public:
  // The bytes read next, after the ones taken so far.
  void add(std::string bytes);
  // The next key of the bytes added, or nothing when they are used up.
  std::optional<KeyEvent> take();

 private:
  std::string buffer_;
  std::size_t position_ = 0;
  bool afterCarriageReturn_ = false;  // a LF right behind a CR is not a second Enter
};

}  // namespace console
