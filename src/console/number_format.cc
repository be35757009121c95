#include "console/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>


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

// A double's exact decimal expansion has at most 767 significant digits, so
// "%.767e" (768 digits) prints it with no rounding.
ExactDigits exactDigits(double magnitude) {
  char buffer[800];
  std::snprintf(buffer, sizeof buffer, "%.767e", magnitude);
  const std::string_view printed(buffer);
  const std::size_t exponentAt = printed.find('e');
  std::string digits(printed.substr(0, exponentAt));
  digits.erase(1, 1);  // the point behind the first digit
  return ExactDigits{digits, std::atoi(buffer + exponentAt + 1)};
}

// Rounds to 16 significant digits, a half rounded up, and drops the
// trailing zeros. Deciding on the exact digits keeps printf's
// round-half-even out of it.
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
  const bool fixed = -fixedLimit <= number.exponent && number.exponent <= fixedLimit && count + number.exponent <= fixedLimit;
  std::string text(1, value < 0 ? '-' : ' ');  // negative zero has no sign
  return text.append(fixed ? fixedForm(number) : exponentForm(number));
}

Text numberToText(double value) { return Text(formatNumber(value)); }

}  // namespace console
