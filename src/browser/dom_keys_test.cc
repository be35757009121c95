/*
 * Checks the translation of page key events from both sides: a table of keys with the PC event
 * each must give, and the keys that must give nothing. Both tests call keyEventFromDom directly,
 * which keeps no state, so the order of the cases does not matter.
 */
#include "browser/dom_keys.h"

#include <gtest/gtest.h>

namespace browser {
namespace {

using console::KeyEvent;
using console::Modifiers;
namespace scan = console::scan;

constexpr Modifiers none{};
constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers shift{.shift = true};
constexpr Modifiers alt{.alt = true};

// One keydown and the event expected for it; the Meta flag is not part of a case because the loop
// below passes false for all of them.
struct DomCase {
  const char* key;
  Modifiers modifiers;
  KeyEvent event;
};

TEST(DomKeys, KeysGiveThePcCharacterOrScanCode) {
  // The accented keys are spelled as UTF-8 bytes, since the lead byte decides how many bytes make
  // one character: C3 A8 gives (3 << 6) | 0x28 = 0xE8, which code page 437 holds at 0x8A. Ctrl
  // with a letter counts from 1 in either case, so N gives 'N' - 'A' + 1 = 14.
  const DomCase cases[] = {
      {"a", none, KeyEvent::character('a')},
      {"A", shift, KeyEvent::character('A')},
      {"7", none, KeyEvent::character('7')},
      {" ", none, KeyEvent::character(' ')},
      {"\xC3\xA8", none, KeyEvent::character(0x8A)},                          // è
      {"\xC3\xB9", none, KeyEvent::character(0x97)},                          // ù
      {"\xE2\x82\xAC", none, KeyEvent::unmapped()},                           // € is not in code page 437
      {"@", Modifiers{.ctrl = true, .alt = true}, KeyEvent::character('@')},  // AltGr
      {"Enter", none, KeyEvent::character(13)},
      {"Enter", ctrl, KeyEvent::character(10)},
      {"Escape", none, KeyEvent::character(27)},
      {"Backspace", none, KeyEvent::character(8)},
      {"Tab", none, KeyEvent::character(9)},
      {"Tab", shift, KeyEvent::scan(scan::shiftTab)},
      {"c", ctrl, KeyEvent::character(3)},
      {"N", ctrl, KeyEvent::character(14)},
      {"]", ctrl, KeyEvent::character(29)},
      {"\\", ctrl, KeyEvent::character(28)},
      {"2", ctrl, KeyEvent::scan(scan::ctrlAt)},
      {"x", alt, KeyEvent::scan(45)},
      {"0", alt, KeyEvent::scan(129)},
      {"ArrowLeft", none, KeyEvent::scan(scan::left)},
      {"ArrowLeft", ctrl, KeyEvent::scan(scan::ctrlLeft)},
      {"ArrowRight", ctrl, KeyEvent::scan(scan::ctrlRight)},
      {"End", ctrl, KeyEvent::scan(scan::ctrlEnd)},
      {"Home", none, KeyEvent::scan(scan::home)},
      {"Insert", none, KeyEvent::scan(scan::insert)},
      {"Delete", none, KeyEvent::scan(scan::del)},
      {"PageDown", alt, KeyEvent::scan(scan::altPageDown)},
      {"ArrowUp", none, KeyEvent::scan(scan::up)},
      {"F1", none, KeyEvent::scan(scan::f1)},
      {"F10", shift, KeyEvent::scan(scan::shiftF1 + 9)},
      {"F11", none, KeyEvent::scan(scan::f11)},
      {"F12", alt, KeyEvent::scan(scan::altF12)},
      {"F12", ctrl, KeyEvent::scan(scan::ctrlF12)},
      {"ArrowLeft", Modifiers{.ctrl = true, .alt = true}, KeyEvent::scan(scan::altLeft)},  // not AltGr: both held
      {"Enter", alt, KeyEvent::scan(scan::altEnter)},
      {"Tab", alt, KeyEvent::scan(scan::altTab)},
      {"Backspace", alt, KeyEvent::scan(scan::altBackspace)},
      {"Cancel", ctrl, KeyEvent::breakKey()},
      {"Pause", ctrl, KeyEvent::breakKey()},
      {"_", Modifiers{.shift = true, .ctrl = true}, KeyEvent::character(31)},
      {"-", Modifiers{.ctrl = true, .alt = true}, KeyEvent::character('-')},  // AltGr
  };
  for (const DomCase& c : cases) {
    // The key name is printed on failure, but not its modifiers, so keys listed more than once
    // need the expected value to tell them apart.
    EXPECT_EQ(keyEventFromDom(c.key, c.modifiers, false), std::optional(c.event)) << c.key;
  }
}

TEST(DomKeys, KeysThatAreNotTheProgramsStayWithTheBrowser) {
  // F13 and F0 fall just outside the accepted 1 to 12, "Pause" counts as a break only with Ctrl,
  // and the empty name is neither a character nor a known key.
  for (const char* key : {"Shift", "Control", "Alt", "CapsLock", "F13", "F0", "Unidentified", "Pause", ""}) {
    EXPECT_EQ(keyEventFromDom(key, none, false), std::nullopt) << key;
  }
  // Without Meta the same key would be the character 'c'.
  EXPECT_EQ(keyEventFromDom("c", none, true), std::nullopt);
  // The browser's zoom.
  for (const char* key : {"=", "+", "-", "0"}) {
    EXPECT_EQ(keyEventFromDom(key, ctrl, false), std::nullopt) << key;
    // Shift must not change the answer, since on many layouts + is typed with it.
    EXPECT_EQ(keyEventFromDom(key, Modifiers{.shift = true, .ctrl = true}, false), std::nullopt) << key;
  }
}

}  // namespace
}  // namespace browser
