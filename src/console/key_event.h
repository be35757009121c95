// KeyEvent: what the keyboard reports, in PC terms. A key with a character
// gives its code page 437 code; a key without one gives the PC keyboard's
// scan code (scan::up, scan::left, scan::f1, ...). The other kinds are the events a
// key source reports besides keys.
#pragma once

#include <cstdint>

namespace console {

struct KeyEvent {
  enum class Kind : std::uint8_t {
    character,   // code is the character (Enter 13, Esc 27, Backspace 8, Ctrl+C 3)
    scanCode,    // code is the PC scan code of a key without a character
    breakKey,    // Ctrl+Break (SIGINT on this platform)
    unmapped,    // a key without a character and without a PC scan code
    refused,     // a typed character that code page 437 lacks: the editor beeps
    endOfInput,  // redirected input has ended
    redraw,      // the terminal was resized or resumed: draw the screen anew
  };
  Kind kind = Kind::character;
  std::uint8_t code = 0;

  static constexpr KeyEvent character(std::uint8_t c) { return {Kind::character, c}; }
  static constexpr KeyEvent scan(std::uint8_t s) { return {Kind::scanCode, s}; }
  static constexpr KeyEvent breakKey() { return {Kind::breakKey, 0}; }
  static constexpr KeyEvent unmapped() { return {Kind::unmapped, 0}; }
  static constexpr KeyEvent refused() { return {Kind::refused, 0}; }
  static constexpr KeyEvent endOfInput() { return {Kind::endOfInput, 0}; }
  static constexpr KeyEvent redraw() { return {Kind::redraw, 0}; }
  bool operator==(const KeyEvent&) const = default;
};

// The scan codes of the PC keyboard, by name: the one place that spells
// their numbers.
namespace scan {
inline constexpr std::uint8_t ctrlAt = 3;  // Ctrl+@, which gives no character on the PC
inline constexpr std::uint8_t altBackspace = 14, shiftTab = 15, altEnter = 28, altTab = 165;
inline constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t home = 71, up = 72, pageUp = 73, left = 75, centre = 76, right = 77;
inline constexpr std::uint8_t end = 79, down = 80, pageDown = 81, insert = 82, del = 83;
inline constexpr std::uint8_t shiftF1 = 84, ctrlF1 = 94, altF1 = 104;  // each ..+9
inline constexpr std::uint8_t ctrlLeft = 115, ctrlRight = 116, ctrlEnd = 117;
inline constexpr std::uint8_t ctrlPageDown = 118, ctrlHome = 119, ctrlPageUp = 132;
inline constexpr std::uint8_t altDigit1 = 120;  // Alt+1..Alt+0 are 120..129
inline constexpr std::uint8_t f11 = 133, f12 = 134;
inline constexpr std::uint8_t shiftF11 = 135, shiftF12 = 136, ctrlF11 = 137;
inline constexpr std::uint8_t ctrlF12 = 138, altF11 = 139, altF12 = 140;
inline constexpr std::uint8_t ctrlUp = 141, ctrlCentre = 143, ctrlDown = 145, ctrlInsert = 146, ctrlDel = 147;
inline constexpr std::uint8_t altHome = 151, altUp = 152, altPageUp = 153, altLeft = 155, altRight = 157;
inline constexpr std::uint8_t altEnd = 159, altDown = 160, altPageDown = 161, altInsert = 162, altDel = 163;

// Alt with a letter (either case): the scan code of the letter's key.
constexpr std::uint8_t altLetter(char letter) {
  constexpr std::uint8_t letters[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
  };
  return letters[(letter >= 'a' ? letter - 'a' : letter - 'A')];
}
}  // namespace scan

// True for the scan codes that pollKey reports (arrows, Home, End, PgUp,
// PgDn, Ins, Del, F1..F12 and their Shift/Ctrl/Alt forms, Alt with a letter
// or digit, Ctrl with Left/Right/Home/End/PgUp/PgDn, Shift+Tab).
bool isReportedScanCode(std::uint8_t code);

}  // namespace console
