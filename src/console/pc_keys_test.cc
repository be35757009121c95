/*
 * Checks the key tables against scan codes written out as plain numbers, so that a wrong constant
 * or a misplaced row shows up as a mismatch. One list of keys serves both the test of single
 * modifiers and the test of modifiers held together; Alt with character keys has a list of its
 * own. In both lists 0 stands for a key that must come back unmapped.
 */
#include "console/pc_keys.h"

#include <gtest/gtest.h>

namespace console {
namespace {

constexpr Modifiers none{};
constexpr Modifiers shift{.shift = true};
constexpr Modifiers ctrl{.ctrl = true};
constexpr Modifiers alt{.alt = true};

// Every key without a character, by the scan codes the PC's keyboard
// routine gives it alone and with Shift, Ctrl and Alt (0: none).
struct KeyCase {
  PcKey key;
  int plain, shift, ctrl, alt;
};

// F1..F10 are sampled, as their codes run in steps of one: F5 alone is 59 + 4 = 63. F11 and F12
// stand outside that run, with 133 and 134 alone.
constexpr KeyCase keyCases[] = {
    {PcKey::up, 72, 72, 141, 152},       {PcKey::down, 80, 80, 145, 160},       {PcKey::left, 75, 75, 115, 155},
    {PcKey::right, 77, 77, 116, 157},    {PcKey::home, 71, 71, 119, 151},       {PcKey::end, 79, 79, 117, 159},
    {PcKey::pageUp, 73, 73, 132, 153},   {PcKey::pageDown, 81, 81, 118, 161},   {PcKey::insert, 82, 82, 146, 162},
    {PcKey::del, 83, 83, 147, 163},      {PcKey::centre, 76, 76, 143, 0},       {functionKey(1), 59, 84, 94, 104},
    {functionKey(2), 60, 85, 95, 105},   {functionKey(5), 63, 88, 98, 108},     {functionKey(9), 67, 92, 102, 112},
    {functionKey(10), 68, 93, 103, 113}, {functionKey(11), 133, 135, 137, 139}, {functionKey(12), 134, 136, 138, 140},
};

// Code 0 must become the unmapped event, not a scan event that carries 0.
KeyEvent expected(int code) {
  return code != 0 ? KeyEvent::scan(static_cast<std::uint8_t>(code)) : KeyEvent::unmapped();
}

TEST(PcKeys, EachKeyGivesItsScanCodeAloneAndWithEachModifier) {
  for (const KeyCase& c : keyCases) {
    const int key = static_cast<int>(c.key);
    EXPECT_EQ(pcKeyEvent(c.key, none), expected(c.plain)) << "key " << key;
    EXPECT_EQ(pcKeyEvent(c.key, shift), expected(c.shift)) << "Shift, key " << key;
    EXPECT_EQ(pcKeyEvent(c.key, ctrl), expected(c.ctrl)) << "Ctrl, key " << key;
    EXPECT_EQ(pcKeyEvent(c.key, alt), expected(c.alt)) << "Alt, key " << key;
  }
}

// With several modifiers held, Alt comes first, then Ctrl, then Shift.
TEST(PcKeys, AltComesBeforeCtrlAndCtrlBeforeShift) {
  struct PrecedenceCase {
    Modifiers modifiers;
    // Points to the KeyCase column whose code must come out, so one list of combinations serves
    // every key.
    int KeyCase::*wins;
  };
  // These are all the combinations of two or more modifiers.
  const PrecedenceCase cases[] = {
      {{.shift = true, .ctrl = true}, &KeyCase::ctrl},
      {{.shift = true, .alt = true}, &KeyCase::alt},
      {{.ctrl = true, .alt = true}, &KeyCase::alt},
      {{.shift = true, .ctrl = true, .alt = true}, &KeyCase::alt},
  };
  for (const KeyCase& key : keyCases) {
    for (const PrecedenceCase& c : cases) {
      // For the up key with Shift and Ctrl, `wins` selects ctrl and the code must be 141; for the
      // keypad's 5 with Ctrl and Alt it selects alt, so the event must be unmapped rather than
      // 143.
      EXPECT_EQ(pcKeyEvent(key.key, c.modifiers), expected(key.*c.wins))
          << "Shift " << c.modifiers.shift << ", Ctrl " << c.modifiers.ctrl << ", key " << static_cast<int>(key.key);
    }
  }
}

TEST(PcKeys, AltWithACharacterKeyGivesTheScanCodeOfItsKey) {
  struct AltCase {
    char32_t character;
    int code;
  };
  // Letter codes follow the keyboard's rows, not the alphabet, so both ends of each row are tried:
  // q to p is 16 to 25, a to l 30 to 38, z to m 44 to 50.
  const AltCase cases[] = {
      {'q', 16},  {'p', 25},  {'a', 30},  {'l', 38}, {'z', 44}, {'m', 50}, {'Q', 16}, {'M', 50},  // the rows of letters
      {'1', 120}, {'9', 128}, {'0', 129},                                                         // the digits
      {8, 14},    {9, 165},   {13, 28},                          // Backspace, Tab, Enter
      {'-', 0},   {' ', 0},   {'@', 0},   {27, 0},   {0xE8, 0},  // no code a program sees
  };
  for (const AltCase& c : cases) {
    EXPECT_EQ(altCharacterEvent(c.character), expected(c.code)) << "Alt with " << static_cast<int>(c.character);
  }
}

}  // namespace
}  // namespace console
