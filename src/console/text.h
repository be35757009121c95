// Text: the program's string value. A sequence of 0 to 32767 code page 437
// bytes held by value (assignment copies). Every Text lives in the one
// TextStore, so making a text can fail with "Out of string space".
//
// TextView is a read-only view of bytes (a literal, or a Text's current
// bytes). A view of a Text is valid only until the next text is made: the
// store may move its texts together to make room.
#pragma once

#include <cstdint>
#include <string_view>

namespace console {

using TextView = std::string_view;

class Text {
 public:
  Text() = default;  // the empty text, which occupies nothing
  explicit Text(TextView bytes);  // bytes may be a view of a stored text
  Text(const Text& other);
  Text(Text&& other) noexcept;
  Text& operator=(const Text& other);  // the new value exists before the old is released
  Text& operator=(Text&& other) noexcept;  // a temporary is taken over without a copy
  ~Text();

  TextView view() const;
  operator TextView() const { return view(); }
  int length() const;

 private:
  friend class TextStore;
  static constexpr std::uint16_t noSlot = 0xFFFF;
  std::uint16_t slot_ = noSlot;
};

// The text operations of the dialogue. Counts and positions are 16-bit
// signed values; a negative count or a start below 1 fails with
// "Illegal function call", as does a result longer than 32767 characters.
int textLength(TextView text);
Text leftText(const Text& text, int count);
Text rightText(const Text& text, int count);
Text midText(const Text& text, int start, int count);  // start is 1-based
Text repeatChar(int count, TextView text);             // copies of text's first byte
Text concatText(const Text& first, const Text& second);
bool textEquals(TextView first, TextView second);

}  // namespace console
