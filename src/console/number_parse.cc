#include "console/number_parse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "console/failure.h"

namespace console {

namespace {

constexpr std::size_t scanLimit = 255;
constexpr long long exponentLimit = 1'000'000'000;  // far beyond 10^±324
constexpr std::size_t keptDigits = 18;              // further digits only move the point

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool isTypeMark(char c) { return c == '#' || c == '!' || c == '%' || c == '&'; }

// The characters of a decimal number, with the blanks, tabs, line feeds and
// carriage returns that may stand anywhere in it stepped over.
class DecimalCursor {
 public:
  explicit DecimalCursor(TextView text) : text_(text) { skipBlanks(); }

  // The current character, 0 at the end of the text.
  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void advance() {
    ++at_;
    skipBlanks();
  }
  bool take(char c) {
    if (upper(peek()) != c) return false;
    advance();
    return true;
  }

 private:
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }

  TextView text_;
  std::size_t at_ = 0;
};

// The written exponent of "E" or "D": an optional sign and digits, 0 when
// there are none. Saturates at ±exponentLimit.
long long scanExponent(DecimalCursor& cursor) {
  const bool negative = cursor.take('-');
  if (!negative) cursor.take('+');
  long long magnitude = 0;
  while (isDigit(cursor.peek())) {
    magnitude = std::min(exponentLimit, magnitude * 10 + (cursor.peek() - '0'));
    cursor.advance();
  }
  return negative ? -magnitude : magnitude;
}

NumberScan scanDecimal(TextView text) {
  NumberScan scan;
  DecimalCursor cursor(text);
  scan.negative = cursor.take('-');
  if (!scan.negative) cursor.take('+');
  bool point = false;
  long long fractionDigits = 0;
  for (;;) {
    if (isDigit(cursor.peek())) {
      scan.digits += cursor.peek();
      if (point) ++fractionDigits;
      cursor.advance();
    } else if (!point && cursor.take('.')) {
      point = true;
    } else {
      break;
    }
  }
  long long writtenExponent = 0;
  const bool exponent = cursor.take('E') || cursor.take('D');
  if (exponent) writtenExponent = scanExponent(cursor);
  scan.exponent = writtenExponent - fractionDigits;
  scan.hasPointOrExponent = point || exponent;
  if (isTypeMark(cursor.peek())) scan.typeMark = cursor.peek();
  if (!scan.digits.empty()) scan.form = NumberScan::Form::decimal;
  return scan;
}

int digitValue(char c, int base) {
  const char u = upper(c);
  int value = base;
  if (isDigit(u)) value = u - '0';
  if (u >= 'A' && u <= 'F') value = u - 'A' + 10;
  return value < base ? value : -1;
}

// `text` follows the "&": "H" for hexadecimal, "O" or nothing for octal,
// then digits directly, no blanks.
NumberScan scanRadix(TextView text) {
  NumberScan scan;
  int base = 8;
  std::size_t at = 0;
  if (!text.empty() && upper(text[0]) == 'H') base = 16;
  if (!text.empty() && (upper(text[0]) == 'H' || upper(text[0]) == 'O')) at = 1;
  constexpr std::uint64_t maxValue = std::numeric_limits<std::uint64_t>::max();
  for (; at < text.size() && digitValue(text[at], base) >= 0; ++at) {
    const auto digit = static_cast<std::uint64_t>(digitValue(text[at], base));
    if (scan.radixValue > (maxValue - digit) / static_cast<std::uint64_t>(base)) scan.radixOverflow = true;
    scan.radixValue = scan.radixValue * static_cast<std::uint64_t>(base) + digit;
    scan.digits += text[at];
  }
  if (at < text.size() && isTypeMark(text[at])) scan.typeMark = text[at];
  if (!scan.digits.empty()) scan.form = base == 16 ? NumberScan::Form::hexadecimal : NumberScan::Form::octal;
  return scan;
}

// digits × 10^exponent from the first 18 significant digits, rounded to the
// nearest double by strtod.
double decimalValue(const NumberScan& scan) {
  const std::size_t first = scan.digits.find_first_not_of('0');
  if (first == std::string::npos) return scan.negative ? -0.0 : 0.0;
  const std::string significant = scan.digits.substr(first);
  const std::size_t kept = std::min(significant.size(), keptDigits);
  const long long exponent = scan.exponent + static_cast<long long>(significant.size() - kept);
  const std::string literal = significant.substr(0, kept) + "e" + std::to_string(exponent);
  // Beyond the range of a double strtod gives an infinity (and raises the
  // overflow flag): that is the failure.
  const double magnitude = std::strtod(literal.c_str(), nullptr);
  if (std::isinf(magnitude)) raiseFailure(FailureCode::overflow);
  return scan.negative ? -magnitude : magnitude;
}

double radixNumberValue(const NumberScan& scan) {
  if (scan.radixOverflow) raiseFailure(FailureCode::overflow);
  if (radixReadsNegative(scan)) return static_cast<double>(static_cast<long long>(scan.radixValue) - 65536);
  return static_cast<double>(scan.radixValue);
}

double scannedValue(const NumberScan& scan) {
  switch (scan.form) {
    case NumberScan::Form::hexadecimal:
    case NumberScan::Form::octal: return radixNumberValue(scan);
    default: return decimalValue(scan);
  }
}

// "%" asks for a whole number in 16 bits, "&" for one in 32 bits; a number
// written with a point or an exponent, or no number, is not whole here.
void checkTypeMark(const NumberScan& scan, double value) {
  if (scan.typeMark != '%' && scan.typeMark != '&') return;
  const bool whole = scan.form != NumberScan::Form::none && !scan.hasPointOrExponent;
  const double low = scan.typeMark == '%' ? -32768.0 : -2147483648.0;
  const double high = scan.typeMark == '%' ? 32767.0 : 2147483647.0;
  if (!whole || value < low || value > high) raiseFailure(FailureCode::typeMismatch);
}

}  // namespace

NumberScan scanNumber(TextView text) {
  const std::size_t start = std::min(text.find_first_not_of(" \t\n"), text.size());
  const TextView looked = text.substr(start, scanLimit);
  if (!looked.empty() && looked[0] == '&') return scanRadix(looked.substr(1));
  return scanDecimal(looked);
}

bool radixReadsNegative(const NumberScan& scan) {
  return scan.typeMark != '&' && scan.radixValue >= 32768 && scan.radixValue <= 65535 && !scan.radixOverflow;
}

double textToNumber(const Text& text) {
  std::string terminated(text.view());
  terminated += '\0';  // the working copy ends with a terminator, which no number takes in
  const Text workingCopy(terminated);
  const NumberScan scan = scanNumber(workingCopy.view());
  const double value = scannedValue(scan);
  checkTypeMark(scan, value);
  return value;
}

}  // namespace console
