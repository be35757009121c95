/*
 * Sorts a keydown's key name into one of two paths. A name that is a single UTF-8 character goes
 * to characterKey, which chooses by Ctrl and Alt; any other name is compared with the named,
 * movement and function keys. An empty result leaves the key to the browser, whereas a character
 * the PC has no code for still gives an event, the unmapped one. The functions keep no state, so a
 * result depends on the name and modifiers alone.
 */
#include "browser/dom_keys.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace browser {

using console::KeyEvent;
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

// Ctrl with a character key: the control codes of the letters and of
// [ \ ] ^ _, and Ctrl+@ (Ctrl+2), which the PC reports by its scan code.
KeyEvent withCtrl(char32_t c) {
  // Both cases of a letter give the same code, 1 to 26, so Shift or Caps Lock does not change
  // Ctrl+C from 3.
  if (c >= 'a' && c <= 'z') return KeyEvent::character(static_cast<std::uint8_t>(c - 'a' + 1));
  if (c >= 'A' && c <= 'Z') return KeyEvent::character(static_cast<std::uint8_t>(c - 'A' + 1));
  switch (c) {
    case '[': return KeyEvent::character(27);
    case '\\': return KeyEvent::character(28);
    case ']': return KeyEvent::character(29);
    // The digit 6 and the hyphen share a key with ^ and _ on the US layout, so these codes can be
    // typed without Shift.
    case '^':
    case '6': return KeyEvent::character(30);
    case '_':
    case '-': return KeyEvent::character(31);
    case '@':
    case '2': return KeyEvent::scan(scan::ctrlAt);
    default: return KeyEvent::unmapped();
  }
}

KeyEvent withAlt(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return KeyEvent::scan(scan::altLetter(static_cast<char>(c)));
  if (c >= '1' && c <= '9') return KeyEvent::scan(static_cast<std::uint8_t>(scan::altDigit1 + (c - '1')));
  // The 0 key stands after 9 in the digit row, so its code is the tenth of the run, not the one
  // before altDigit1.
  if (c == '0') return KeyEvent::scan(scan::altDigit1 + 9);
  return KeyEvent::unmapped();
}

// Printable ASCII stands for itself. Anything else needs a byte in code page 437: è becomes 0x8A,
// while € has none and comes out unmapped.
KeyEvent typed(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return KeyEvent::character(static_cast<std::uint8_t>(c));
  if (const std::optional<std::uint8_t> byte = console::unicodeToCp437(c)) return KeyEvent::character(*byte);
  return KeyEvent::unmapped();
}

// Shift is not consulted, since the character the browser reports already reflects it. The test
// for both modifiers has to come first, or an AltGr character would be taken for a Ctrl
// combination.
KeyEvent characterKey(char32_t c, Modifiers modifiers) {
  // AltGr arrives as Ctrl and Alt together, with the character it makes.
  if (modifiers.ctrl && modifiers.alt) return typed(c);
  if (modifiers.ctrl) return withCtrl(c);
  if (modifiers.alt) return withAlt(c);
  return typed(c);
}

// A key of the editing and cursor block, by its plain, Ctrl and Alt scan
// codes (0: the PC gives none).
struct MovementKey {
  std::string_view name;
  std::uint8_t plain, ctrl, alt;
};

constexpr std::array<MovementKey, 10> movementKeys = {{
    {"ArrowUp", scan::up, scan::ctrlUp, scan::altUp},
    {"ArrowDown", scan::down, scan::ctrlDown, scan::altDown},
    {"ArrowLeft", scan::left, scan::ctrlLeft, scan::altLeft},
    {"ArrowRight", scan::right, scan::ctrlRight, scan::altRight},
    {"Home", scan::home, scan::ctrlHome, scan::altHome},
    {"End", scan::end, scan::ctrlEnd, scan::altEnd},
    {"PageUp", scan::pageUp, scan::ctrlPageUp, scan::altPageUp},
    {"PageDown", scan::pageDown, scan::ctrlPageDown, scan::altPageDown},
    {"Insert", scan::insert, scan::ctrlInsert, scan::altInsert},
    {"Delete", scan::del, scan::ctrlDel, scan::altDel},
}};

std::optional<KeyEvent> movementKey(std::string_view key, Modifiers modifiers) {
  for (const MovementKey& entry : movementKeys) {
    if (entry.name != key) continue;
    // Ctrl wins over Alt when both are held, the reverse of functionKey, and Shift makes no
    // difference.
    const std::uint8_t code = modifiers.ctrl ? entry.ctrl : modifiers.alt ? entry.alt : entry.plain;
    return KeyEvent::scan(code);
  }
  return std::nullopt;
}

// F1..F12 ("F1".."F12"), plain or with Shift, Ctrl or Alt.
std::optional<KeyEvent> functionKey(std::string_view key, Modifiers modifiers) {
  // A one-character "F" does not get this far, as keyEventFromDom has already taken it for the
  // letter.
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return std::nullopt;
  int number = 0;
  for (char digit : key.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  // F0 and F13 parse as numbers but are turned down here, which leaves them to the browser.
  if (number < 1 || number > 12) return std::nullopt;
  if (number <= 10) {
    // Alt wins over Ctrl, and Ctrl over Shift. Within each group the codes of F1 to F10 are
    // consecutive, so Shift+F10 is shiftF1 + 9; F11 and F12 have constants of their own below.
    const std::uint8_t first = modifiers.alt     ? scan::altF1
                               : modifiers.ctrl  ? scan::ctrlF1
                               : modifiers.shift ? scan::shiftF1
                                                 : scan::f1;
    return KeyEvent::scan(static_cast<std::uint8_t>(first + number - 1));
  }
  const bool eleven = number == 11;
  if (modifiers.alt) return KeyEvent::scan(eleven ? scan::altF11 : scan::altF12);
  if (modifiers.ctrl) return KeyEvent::scan(eleven ? scan::ctrlF11 : scan::ctrlF12);
  if (modifiers.shift) return KeyEvent::scan(eleven ? scan::shiftF11 : scan::shiftF12);
  return KeyEvent::scan(eleven ? scan::f11 : scan::f12);
}

std::optional<KeyEvent> namedKey(std::string_view key, Modifiers modifiers) {
  // Ctrl+Enter gives a line feed, plain Enter a carriage return.
  if (key == "Enter") return KeyEvent::character(modifiers.ctrl ? 10 : 13);
  if (key == "Escape") return KeyEvent::character(27);
  if (key == "Backspace") return modifiers.alt ? KeyEvent::scan(scan::altBackspace) : KeyEvent::character(8);
  if (key == "Tab") return modifiers.shift ? KeyEvent::scan(scan::shiftTab) : KeyEvent::character(9);
  // Ctrl+Break: "Cancel" in most browsers, "Pause" with Ctrl in others.
  if (key == "Cancel" || (key == "Pause" && modifiers.ctrl)) return KeyEvent::breakKey();
  // A name that neither lookup knows, such as "CapsLock", ends as an empty result from
  // functionKey.
  if (std::optional<KeyEvent> event = movementKey(key, modifiers)) return event;
  return functionKey(key, modifiers);
}

}  // namespace

std::optional<KeyEvent> keyEventFromDom(std::string_view key, Modifiers modifiers) {
  // This comes before the character path, or Meta+C would be typed into the program as a plain c.
  if (modifiers.meta) return std::nullopt;
  if (const std::optional<char32_t> c = singleCodePoint(key)) return characterKey(*c, modifiers);
  return namedKey(key, modifiers);
}

}  // namespace browser
