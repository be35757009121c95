#include "dialogue/size_estimate.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/failure.h"
#include "console/floating_point.h"
#include "dialogue/operand_entry.h"

namespace dialogue {

using console::continueLine;
using console::endLine;
using console::printNumber;
using console::printText;

double digitEstimate = 0;
double rawEstimate = 0;

namespace {

// The single-precision constant 10, whose logarithm is used as computed.
constexpr float ten = 10.0f;

// A long double at or beyond this magnitude rounds to an infinity when
// stored as a double: 2^1024 − 2^970, halfway between the largest double
// (2^1024 − 2^971) and 2^1024; the tie goes to the even 2^1024.
constexpr long double doubleOverflow = 0x1.fffffffffffff8p+1023L;

// k when `digits` write 10^k with k ≥ 1, leading zeros aside.
std::optional<std::size_t> powerOfTenExponent(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view significant = digits.substr(first);
  if (significant.size() < 2 || significant[0] != '1') return std::nullopt;
  if (significant.find_first_not_of('0', 1) != std::string_view::npos) return std::nullopt;
  return significant.size() - 1;
}

// log10(x) as the quotient of two extended-precision logarithms, taken as
// exactly k where x is 10^k: there the logarithms' last bits could put the
// quotient one unit below k. The logarithms are taken in every case, as it
// is they that fail for x ≤ 0, whose digits carry no sign.
long double decimalLogarithm(double x, std::string_view xDigits) {
  const long double quotient = console::naturalLog(x) / console::naturalLog(ten);
  if (const std::optional<std::size_t> k = powerOfTenExponent(xDigits)) return static_cast<long double>(*k);
  return quotient;
}

}  // namespace

SizeEstimate estimateResultSize(double x, std::string_view xDigits, double q) {
  const long double product = decimalLogarithm(x, xDigits) * q;
  if (std::fabs(product) >= doubleOverflow) console::raiseFailure(console::FailureCode::overflow);
  return SizeEstimate{static_cast<double>(std::floor(product) + 1), static_cast<double>(product)};
}

SizeVerdict checkResultSize() {
  const SizeEstimate estimate = estimateResultSize(baseValue, baseDigits, exponentValue);
  digitEstimate = estimate.digits;
  printText("", endLine);
  printText("", endLine);
  console::setForeground(13);
  printText(" cifre di", continueLine);
  printNumber(baseValue, continueLine);
  printText(" ^ ", continueLine);
  printNumber(exponentValue, continueLine);
  printText(":", continueLine);
  printNumber(digitEstimate, endLine);
  console::setForeground(15);
  rawEstimate = estimate.raw;
  const bool tooLarge = rawEstimate > maxResultDigits;
  if (tooLarge) {
    console::setForeground(14);
    printText("", endLine);
    printText(" ATTENZIONE !", endLine);
    printText("", endLine);
    printText(" il valore", continueLine);
    printNumber(baseValue, continueLine);
    printText("^", continueLine);
    printNumber(exponentValue, continueLine);
    printText(" \x8A troppo grande", endLine);
  }
  printText("", endLine);
  if (tooLarge) {
    printText(" il valore x ^ q da introdurre deve avere al massimo 14000 cifre", endLine);
    printText("", endLine);
    printText(" introdurre pertanto valori pi\x97 piccoli o di x o di q", endLine);
    printText("", endLine);
    return SizeVerdict::refused;
  }
  console::setForeground(15);
  return SizeVerdict::accepted;
}

}  // namespace dialogue
