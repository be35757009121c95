#include "console/key_event.h"

namespace console {

bool isReportedScanCode(std::uint8_t code) {
  auto within = [code](int first, int last) { return code >= first && code <= last; };
  return code == scan::shiftTab || within(scan::altLetter('Q'), scan::altLetter('P')) ||  // Alt with a letter: Q..P,
         within(scan::altLetter('A'), scan::altLetter('L')) ||                            // A..L
         within(scan::altLetter('Z'), scan::altLetter('M')) ||                            // and Z..M
         within(scan::f1, scan::f1 + 9) || within(scan::home, scan::pageUp) || code == scan::left ||
         code == scan::right || within(scan::end, scan::del) ||
         within(scan::shiftF1, scan::altF1 + 9) ||  // Shift, Ctrl and Alt with F1..F10
         within(scan::ctrlLeft, scan::ctrlHome) || within(scan::altDigit1, scan::altDigit1 + 9) ||
         within(scan::ctrlPageUp, scan::altF12);  // Ctrl+PgUp, F11, F12 and their forms
}

}  // namespace console
