/*
 * Turns a key press into the KeyEvent a PC would report, by two independent ways. pcKeyEvent looks
 * the key up in a constant table with a column for each modifier state, while altCharacterEvent
 * works out the code from the character's range. Both give KeyEvent::unmapped() where there is no
 * code, and neither keeps state between calls.
 */
#include "console/pc_keys.h"

#include <array>

namespace console {

namespace {

// A key's scan codes alone and with Shift, Ctrl and Alt; 0 where the PC
// has none.
struct ScanCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// In the order of PcKey.
constexpr std::array<ScanCodes, 23> scanCodes = {{
    {scan::up, scan::up, scan::ctrlUp, scan::altUp},
    {scan::down, scan::down, scan::ctrlDown, scan::altDown},
    {scan::left, scan::left, scan::ctrlLeft, scan::altLeft},
    {scan::right, scan::right, scan::ctrlRight, scan::altRight},
    {scan::home, scan::home, scan::ctrlHome, scan::altHome},
    {scan::end, scan::end, scan::ctrlEnd, scan::altEnd},
    {scan::pageUp, scan::pageUp, scan::ctrlPageUp, scan::altPageUp},
    {scan::pageDown, scan::pageDown, scan::ctrlPageDown, scan::altPageDown},
    {scan::insert, scan::insert, scan::ctrlInsert, scan::altInsert},
    {scan::del, scan::del, scan::ctrlDel, scan::altDel},
    {scan::centre, scan::centre, scan::ctrlCentre, 0},
    // F1..F10 run in steps of one from their four first codes.
    {scan::f1 + 0, scan::shiftF1 + 0, scan::ctrlF1 + 0, scan::altF1 + 0},
    {scan::f1 + 1, scan::shiftF1 + 1, scan::ctrlF1 + 1, scan::altF1 + 1},
    {scan::f1 + 2, scan::shiftF1 + 2, scan::ctrlF1 + 2, scan::altF1 + 2},
    {scan::f1 + 3, scan::shiftF1 + 3, scan::ctrlF1 + 3, scan::altF1 + 3},
    {scan::f1 + 4, scan::shiftF1 + 4, scan::ctrlF1 + 4, scan::altF1 + 4},
    {scan::f1 + 5, scan::shiftF1 + 5, scan::ctrlF1 + 5, scan::altF1 + 5},
    {scan::f1 + 6, scan::shiftF1 + 6, scan::ctrlF1 + 6, scan::altF1 + 6},
    {scan::f1 + 7, scan::shiftF1 + 7, scan::ctrlF1 + 7, scan::altF1 + 7},
    {scan::f1 + 8, scan::shiftF1 + 8, scan::ctrlF1 + 8, scan::altF1 + 8},
    {scan::f1 + 9, scan::shiftF1 + 9, scan::ctrlF1 + 9, scan::altF1 + 9},
    {scan::f11, scan::shiftF11, scan::ctrlF11, scan::altF11},
    {scan::f12, scan::shiftF12, scan::ctrlF12, scan::altF12},
}};

// This compares the count, not the order: a key added in the middle of PcKey needs its row at the
// same position, or the keys behind it read their neighbours' codes.
static_assert(scanCodes.size() == static_cast<std::size_t>(PcKey::f12) + 1, "one row for each PcKey");

}  // namespace

KeyEvent pcKeyEvent(PcKey key, Modifiers modifiers) {
  // The key's value is its row number, so it must lie in up..f12, 0..22: functionKey(10) is 20,
  // the row of F10.
  const ScanCodes& codes = scanCodes[static_cast<std::size_t>(key)];
  // One modifier picks the column, with no fallback to another: Ctrl and Alt with the keypad's 5
  // read the 0 under alt and give unmapped, though Ctrl by itself has a code.
  const std::uint8_t code = modifiers.alt     ? codes.alt
                            : modifiers.ctrl  ? codes.ctrl
                            : modifiers.shift ? codes.shift
                                              : codes.plain;
  return code != 0 ? KeyEvent::scan(code) : KeyEvent::unmapped();
}

KeyEvent altCharacterEvent(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return KeyEvent::scan(scan::altLetter(static_cast<char>(c)));
  // The 0 key's code follows that of 9, nine steps from 1, so it cannot share the sum below, where
  // '5' gives altDigit1 + 4.
  if (c == '0') return KeyEvent::scan(scan::altDigit1 + 9);
  if (c >= '1' && c <= '9') return KeyEvent::scan(static_cast<std::uint8_t>(scan::altDigit1 + (c - '1')));
  switch (c) {
    case 8: return KeyEvent::scan(scan::altBackspace);
    case 9: return KeyEvent::scan(scan::altTab);
    case 13: return KeyEvent::scan(scan::altEnter);
    default: return KeyEvent::unmapped();
  }
}

}  // namespace console
