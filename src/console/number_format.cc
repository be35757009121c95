#include "console/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace console {

namespace {

constexpr int significantDigits = 16;
constexpr int fixedLimit = 16;  // fixed form while −16 ≤ e ≤ 16 and n + e ≤ 16

// A rounded magnitude as digits × 10^exponent: 1 to 16 digits, no trailing
// zero (the single digit "0" for zero).
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

// The exact decimal expansion d.ddd… × 10^leadExponent of a magnitude.
struct ExactDigits {
  std::string digits;
  int leadExponent = 0;
};

// A whole number in base 10^9, lowest place first.
using Places = std::vector<std::uint32_t>;
constexpr std::uint32_t placeBase = 1000000000;

// places × factor, the factor below 2^32.
void multiply(Places& places, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& place : places) {
    const std::uint64_t product = static_cast<std::uint64_t>(place) * factor + carry;
    place = static_cast<std::uint32_t>(product % placeBase);
    carry = product / placeBase;
  }
  for (; carry > 0; carry /= placeBase) places.push_back(static_cast<std::uint32_t>(carry % placeBase));
}

// places × base^count, as the largest powers below 2^32 that it takes.
void multiplyByPower(Places& places, std::uint32_t base, std::uint32_t largestPower, int perLargest, int count) {
  for (; count >= perLargest; count -= perLargest) multiply(places, largestPower);
  std::uint32_t rest = 1;
  for (; count > 0; --count) rest *= base;
  multiply(places, rest);
}

// The exact decimal expansion of a positive finite double, in whole-number
// arithmetic: the value is m × 2^e with a whole m, so it is m × 2^e itself
// for e ≥ 0 and m × 5^−e / 10^−e below; the digits of that whole number are
// the expansion's. At least 17 digits, zeros behind the exact ones.
ExactDigits exactDigits(double magnitude) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const auto biasedExponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t whole = biasedExponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int exponent = (biasedExponent == 0 ? 1 : biasedExponent) - 1075;
  Places places{static_cast<std::uint32_t>(whole % placeBase)};
  for (std::uint64_t high = whole / placeBase; high > 0; high /= placeBase) {
    places.push_back(static_cast<std::uint32_t>(high % placeBase));
  }
  if (exponent >= 0) {
    multiplyByPower(places, 2, std::uint32_t{1} << 31, 31, exponent);
  } else {
    multiplyByPower(places, 5, 1220703125, 13, -exponent);  // 5^13
  }
  std::string digits = std::to_string(places.back());
  for (std::size_t i = places.size() - 1; i-- > 0;) {
    const std::string place = std::to_string(places[i]);
    digits.append(9 - place.size(), '0').append(place);
  }
  const int leadExponent = static_cast<int>(digits.size()) - 1 + std::min(exponent, 0);
  if (digits.size() < significantDigits + 1) digits.resize(significantDigits + 1, '0');
  return ExactDigits{digits, leadExponent};
}

// Rounds to 16 significant digits, a half rounded up, and drops the
// trailing zeros. Deciding on the exact digits keeps any rounding of a
// conversion (printf's goes to even) out of it.
DecimalDigits roundedDigits(double magnitude) {
  const ExactDigits exact = exactDigits(magnitude);
  std::string digits = exact.digits.substr(0, significantDigits);
  int leadExponent = exact.leadExponent;
  if (exact.digits[significantDigits] >= '5') {
    int at = significantDigits - 1;
    while (at >= 0 && digits[at] == '9') digits[at--] = '0';
    if (at >= 0) {
      ++digits[at];
    } else {
      digits.insert(digits.begin(), '1');  // 9…9 became 10…0
      ++leadExponent;
    }
  }
  const std::size_t lastNonZero = digits.find_last_not_of('0');
  digits.resize(lastNonZero == std::string::npos ? 1 : lastNonZero + 1);
  const int count = static_cast<int>(digits.size());
  return DecimalDigits{digits, leadExponent - (count - 1)};
}

std::string fixedForm(const DecimalDigits& number) {
  const int count = static_cast<int>(number.digits.size());
  const int beforePoint = count + number.exponent;
  std::string text;
  if (beforePoint <= 0) {
    text.append(1, '.').append(static_cast<std::size_t>(-beforePoint), '0').append(number.digits);
  } else if (beforePoint >= count) {
    text.append(number.digits).append(static_cast<std::size_t>(beforePoint - count), '0');
  } else {
    text.append(number.digits, 0, static_cast<std::size_t>(beforePoint)).append(1, '.');
    text.append(number.digits, static_cast<std::size_t>(beforePoint));
  }
  return text;
}

std::string exponentForm(const DecimalDigits& number) {
  const int count = static_cast<int>(number.digits.size());
  const int exponent = number.exponent + count - 1;
  std::string text(1, number.digits[0]);
  if (count > 1) text.append(1, '.').append(number.digits, 1);
  text.append(exponent < 0 ? "D-" : "D+");
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text.append(1, '0');
  return text.append(std::to_string(magnitude));
}

// The program never forms these: every operation that could make one
// fails first (console/floating_point.h).
std::string nonFiniteForm(double value) {
  if (std::isnan(value)) return " NAN";
  return value < 0 ? "-INF" : " INF";
}

// A whole number below 10^16 (every limb, count and index the program
// prints) has at most 16 digits, so its form is its integer digits.
std::string wholeNumberForm(double value) {
  char text[20];
  text[0] = value < 0 ? '-' : ' ';
  const auto end = std::to_chars(text + 1, text + sizeof text, static_cast<std::uint64_t>(std::fabs(value))).ptr;
  return std::string(text, end);
}

bool isSmallWholeNumber(double value) { return std::fabs(value) < 1e16 && value == std::trunc(value); }

}  // namespace

std::string formatNumber(double value) {
  if (!std::isfinite(value)) return nonFiniteForm(value);
  if (isSmallWholeNumber(value)) return wholeNumberForm(value);
  const DecimalDigits number = roundedDigits(std::fabs(value));
  const int count = static_cast<int>(number.digits.size());
  const bool fixed =
      -fixedLimit <= number.exponent && number.exponent <= fixedLimit && count + number.exponent <= fixedLimit;
  std::string text(1, value < 0 ? '-' : ' ');  // negative zero has no sign
  return text.append(fixed ? fixedForm(number) : exponentForm(number));
}

Text numberToText(double value) { return Text(formatNumber(value)); }

}  // namespace console
