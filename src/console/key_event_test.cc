#include "console/key_event.h"

#include <gtest/gtest.h>

#include <set>

namespace console {
namespace {

// The scan codes that the key poll reports, listed key by key.
std::set<int> reportedCodes() {
  std::set<int> codes = {72, 80, 75, 77, 71, 79, 73, 81, 82, 83,  // cursor and editing keys
                         133, 134, 135, 136, 137, 138, 139, 140,  // F11, F12 and their forms
                         115, 116, 117, 118, 119, 132,            // Ctrl with Left .. PgUp
                         15};                                     // Shift+Tab
  for (int code = 59; code <= 68; ++code) codes.insert(code);    // F1..F10
  for (int code = 84; code <= 113; ++code) codes.insert(code);   // with Shift, Ctrl, Alt
  for (int code = 120; code <= 129; ++code) codes.insert(code);  // Alt+1..Alt+0
  for (const char* row : {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"}) {
    const int first = row[0] == 'Q' ? 16 : row[0] == 'A' ? 30 : 44;
    for (int i = 0; row[i] != '\0'; ++i) codes.insert(first + i);  // Alt with a letter
  }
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
