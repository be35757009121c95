#include "browser/dom_keys.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace browser {

using console::KeyEvent;
using console::Modifiers;
using console::PcKey;
namespace scan = console::scan;

namespace {

// The one code point of `key`, or nothing when it names a key ("Enter",
// "ArrowLeft") rather than a character.
std::optional<char32_t> singleCodePoint(std::string_view key) {
  if (key.empty()) return std::nullopt;
  // A plain char may be signed, which would make bytes from 0x80 up negative and spoil the
  // comparisons below.
  const auto lead = static_cast<std::uint8_t>(key[0]);
  // The lead byte tells the length of the UTF-8 sequence; 0x80 to 0xBF cannot begin one and gives
  // 0. "Enter" has a lead of length 1 but five bytes, so the size test below takes it for a name.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || key.size() != length) return std::nullopt;
  if (length == 1) return lead;
  // The mask keeps the lead byte's payload, and each later byte adds six bits. For è, C3 A8: 0xC3
  // & 0x1F = 3, then 3 << 6 | 0x28 = 0xE8.
  char32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) point = (point << 6) | (static_cast<std::uint8_t>(key[i]) & 0x3F);
  return point;
}

// The browser's zoom keys, Ctrl with = (or +), - and 0, which the page
// leaves to it where it has the room to show the screen larger.
bool isZoomKey(char32_t c, Modifiers modifiers) {
  return modifiers.ctrl && !modifiers.alt && (c == '=' || c == '+' || c == '-' || c == '0');
}

// Ctrl with a character key: the control codes of the letters and of
// [ \ ] ^ _, and Ctrl+@ (Ctrl+2), which the PC reports by its scan code.
KeyEvent withCtrl(char32_t c) {
  if (c >= 'a' && c <= 'z') return KeyEvent::character(static_cast<std::uint8_t>(c - 'a' + 1));
  if (c >= 'A' && c <= 'Z') return KeyEvent::character(static_cast<std::uint8_t>(c - 'A' + 1));
  switch (c) {
    case '[': return KeyEvent::character(27);
    case '\\': return KeyEvent::character(28);
    case ']': return KeyEvent::character(29);
    case '^':
    case '6': return KeyEvent::character(30);
    case '_': return KeyEvent::character(31);
    case '@':
    case '2': return KeyEvent::scan(scan::ctrlAt);
    default: return KeyEvent::unmapped();
  }
}

// Printable ASCII stands for itself. Anything else needs a byte in code page 437: è becomes 0x8A,
// while € has none and comes out unmapped.
KeyEvent typed(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return KeyEvent::character(static_cast<std::uint8_t>(c));
  if (const std::optional<std::uint8_t> byte = console::unicodeToCp437(c)) return KeyEvent::character(*byte);
  return KeyEvent::unmapped();
}

KeyEvent characterKey(char32_t c, Modifiers modifiers) {
  // AltGr arrives as Ctrl and Alt together, with the character it makes.
  if (modifiers.ctrl && modifiers.alt) return typed(c);
  if (modifiers.ctrl) return withCtrl(c);
  if (modifiers.alt) return console::altCharacterEvent(c);
  return typed(c);
}

// The names of the grey keys.
struct GreyKeyName {
  std::string_view name;
  PcKey key;
};

constexpr std::array<GreyKeyName, 10> greyKeyNames = {{
    {"ArrowUp", PcKey::up},
    {"ArrowDown", PcKey::down},
    {"ArrowLeft", PcKey::left},
    {"ArrowRight", PcKey::right},
    {"Home", PcKey::home},
    {"End", PcKey::end},
    {"PageUp", PcKey::pageUp},
    {"PageDown", PcKey::pageDown},
    {"Insert", PcKey::insert},
    {"Delete", PcKey::del},
}};

// A key without a character: a grey key by its name, or F1..F12 ("F1".."F12").
std::optional<PcKey> pcKeyNamed(std::string_view key) {
  for (const GreyKeyName& entry : greyKeyNames) {
    if (entry.name == key) return entry.key;
  }
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int number = 0;
  for (char digit : key.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  if (number < 1 || number > 12) return std::nullopt;
  return console::functionKey(number);
}

std::optional<KeyEvent> namedKey(std::string_view key, Modifiers modifiers) {
  if (key == "Enter")
    return modifiers.alt ? console::altCharacterEvent(13) : KeyEvent::character(modifiers.ctrl ? 10 : 13);
  if (key == "Escape") return KeyEvent::character(27);
  if (key == "Backspace") return modifiers.alt ? console::altCharacterEvent(8) : KeyEvent::character(8);
  if (key == "Tab") {
    if (modifiers.alt) return console::altCharacterEvent(9);
    return modifiers.shift ? KeyEvent::scan(scan::shiftTab) : KeyEvent::character(9);
  }
  // Ctrl+Break: "Cancel" in most browsers, "Pause" with Ctrl in others.
  if (key == "Cancel" || (key == "Pause" && modifiers.ctrl)) return KeyEvent::breakKey();
  if (const std::optional<PcKey> pcKey = pcKeyNamed(key)) return console::pcKeyEvent(*pcKey, modifiers);
  return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> keyEventFromDom(std::string_view key, Modifiers modifiers, bool meta) {
  if (meta) return std::nullopt;
  if (const std::optional<char32_t> c = singleCodePoint(key)) {
    if (isZoomKey(*c, modifiers)) return std::nullopt;
    return characterKey(*c, modifiers);
  }
  return namedKey(key, modifiers);
}

}  // namespace browser
