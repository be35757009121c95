#include "console/key_event.h"

#include <gtest/gtest.h>

#include <set>

namespace console {
namespace {

// The scan codes that the key poll reports, listed key by key.
std::set<int> reportedCodes() {
  std::set<int> codes = {
      scan::up,           scan::down,     scan::left,       scan::right,    scan::home,  // cursor and editing keys
      scan::end,          scan::pageUp,   scan::pageDown,   scan::insert,   scan::del,
      scan::f11,          scan::f12,      scan::shiftF11,   scan::shiftF12,  // F11, F12 and their forms
      scan::ctrlF11,      scan::ctrlF12,  scan::altF11,     scan::altF12,   scan::ctrlLeft,
      scan::ctrlRight,    scan::ctrlEnd,  // Ctrl with Left .. PgUp
      scan::ctrlPageDown, scan::ctrlHome, scan::ctrlPageUp, scan::shiftTab};
  for (int n = 0; n < 10; ++n) {
    codes.insert({scan::f1 + n, scan::shiftF1 + n, scan::ctrlF1 + n, scan::altF1 + n});  // F1..F10 and their forms
    codes.insert(scan::altDigit1 + n);                                                   // Alt+1..Alt+0
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) codes.insert(scan::altLetter(letter));
  return codes;
}

TEST(IsReportedScanCode, HoldsForExactlyTheKeysThePollReports) {
  const std::set<int> reported = reportedCodes();
  for (int code = 0; code <= 255; ++code) {
    EXPECT_EQ(isReportedScanCode(static_cast<std::uint8_t>(code)), reported.count(code) == 1) << code;
  }
}

}  // namespace
}  // namespace console
