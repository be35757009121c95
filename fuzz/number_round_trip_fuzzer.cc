// formatNumber followed by textToNumber, on any finite double (the input's
// first 8 bytes): the text has the form the number rules give for the
// value rounded to 16 significant digits with halves rounded up (built
// here from the exact decimal expansion, independently of the program's
// formatter), and reading it back gives exactly the double nearest to
// those 16 digits, or "Overflow" when they lie beyond the largest double.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/number_parse.h"
#include "console/text.h"
#include "console/text_store.h"
#include "fuzz_support.h"

namespace {

// The magnitude as digits × 10^exponent: at most 16 digits, a half
// rounded up, no trailing zeros ("0" for zero).
struct Rounded {
  std::string digits;
  int exponent = 0;
};

Rounded roundTo16(double magnitude) {
  if (magnitude == 0) return Rounded{"0", 0};
  char exact[1100];
  std::snprintf(exact, sizeof exact, "%.1000e", magnitude);  // every digit of a double, and zeros
  std::string all = std::string(1, exact[0]) + std::string(exact + 2, exact + 1002);
  int lead = std::atoi(std::strchr(exact, 'e') + 1);
  // Adding 5 at the 17th digit and cutting rounds a half up.
  std::string digits = all.substr(0, 17);
  int at = 16;
  int carry = 5;
  while (carry && at >= 0) {
    int d = digits[at] - '0' + carry;
    digits[at] = static_cast<char>('0' + d % 10);
    carry = d / 10;
    --at;
  }
  if (carry) {
    digits.insert(digits.begin(), '1');
    ++lead;
  }
  digits.resize(16);
  const std::size_t last = digits.find_last_not_of('0');
  digits.resize(last + 1);
  return Rounded{digits, lead - static_cast<int>(digits.size()) + 1};
}

// The text form of the number rules: the sign position, then the fixed
// form when −16 ≤ e ≤ 16 and n + e ≤ 16, else the exponent form with D.
std::string expectedForm(bool negative, const Rounded& r) {
  const int n = static_cast<int>(r.digits.size());
  const int e = r.exponent;
  std::string text = negative ? "-" : " ";
  if (e >= -16 && e <= 16 && n + e <= 16) {
    const int p = n + e;
    if (p <= 0) return text + "." + std::string(-p, '0') + r.digits;
    if (p >= n) return text + r.digits + std::string(p - n, '0');
    return text + r.digits.substr(0, p) + "." + r.digits.substr(p);
  }
  text += r.digits.substr(0, 1);
  if (n > 1) text += "." + r.digits.substr(1);
  const int exponent = e + n - 1;
  char tail[8];
  std::snprintf(tail, sizeof tail, "D%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + tail;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return -1;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return -1;  // the program never forms one

  const Rounded rounded = roundTo16(std::fabs(value));
  const std::string expected = expectedForm(std::signbit(value) && value != 0, rounded);
  const std::string literal = rounded.digits + "e" + std::to_string(rounded.exponent);
  const double nearest = std::strtod(literal.c_str(), nullptr);

  std::string shown;
  std::optional<double> back;
  std::optional<console::FailureCode> failure;
  const int storeAtStart = console::textStore().bytesInUse();
  try {
    const console::fixtures::ExceptionFlagsWatch flags;
    shown = console::formatNumber(value);
    back = console::textToNumber(console::Text(shown));
    fuzz::checkNoUncheckedException(flags);
  } catch (const console::Failure& f) {
    failure = f.code;
  }
  if (console::textStore().bytesInUse() != storeAtStart) fuzz::fault("the text store did not come back");
  if (shown != expected)
    fuzz::fault("%.17g shows as \"%s\", the rules give \"%s\"", value, shown.c_str(), expected.c_str());
  if (std::isinf(nearest)) {
    if (failure != console::FailureCode::overflow) fuzz::fault("\"%s\" read back without Overflow", shown.c_str());
    return 0;
  }
  if (failure) fuzz::fault("\"%s\" failed with %d", shown.c_str(), static_cast<int>(*failure));
  if (std::fabs(*back) != nearest || (*back < 0) != (value < 0)) {
    fuzz::fault("\"%s\" read back as %.17g, not %s%.17g", shown.c_str(), *back, value < 0 ? "-" : "", nearest);
  }
  return 0;
}
