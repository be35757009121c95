#include "dialogue/size_estimate.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/extended_float.h"
#include "console/floating_point.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/operand_entry.h"

namespace dialogue {

using console::continueLine;
using console::endLine;
using console::ExtendedFloat;
using console::printNumber;
using console::printText;

namespace {

// The single-precision constant 10, whose logarithm is used as computed.
constexpr float ten = 10.0f;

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
ExtendedFloat decimalLogarithm(double x, std::string_view xDigits) {
  static const ExtendedFloat lnTen = console::naturalLog(ten);
  const ExtendedFloat quotient = console::naturalLog(x) / lnTen;
  if (const std::optional<std::size_t> k = powerOfTenExponent(xDigits)) return ExtendedFloat(static_cast<double>(*k));
  return quotient;
}

}  // namespace

SizeEstimate estimateResultSize(double x, std::string_view xDigits, double q) {
  // Both logarithms are finite and ln 10 is not 0, so the product is
  // finite; only storing it as a double can overflow.
  const ExtendedFloat product = decimalLogarithm(x, xDigits) * ExtendedFloat(q);
  const double digits = console::storedAsDouble(floor(product) + ExtendedFloat(1.0));
  return SizeEstimate{digits, console::storedAsDouble(product)};
}

SizeEstimate estimateOperands() {
  return estimateResultSize(operands.baseValue, operands.baseDigits, operands.exponentValue);
}

bool exceedsLimit(const SizeEstimate& estimate) { return estimate.raw > maxResultDigits; }

SizeVerdict checkResultSize() {
  const SizeEstimate estimate = estimateOperands();
  const double digitEstimate = estimate.digits;
  printText("", endLine);
  printText("", endLine);
  console::setForeground(13);
  printText(texts::estimateHead, continueLine);
  printNumber(operands.baseValue, continueLine);
  printText(" ^ ", continueLine);
  printNumber(operands.exponentValue, continueLine);
  printText(":", continueLine);
  printNumber(digitEstimate, endLine);
  console::setForeground(15);
  const bool tooLarge = exceedsLimit(estimate);
  if (tooLarge) {
    console::setForeground(14);
    printText("", endLine);
    printText(texts::warningHead, endLine);
    printText("", endLine);
    printText(texts::warningValue, continueLine);
    printNumber(operands.baseValue, continueLine);
    printText("^", continueLine);
    printNumber(operands.exponentValue, continueLine);
    printText(texts::warningTooLarge, endLine);
  }
  printText("", endLine);
  if (tooLarge) {
    printText(texts::warningLimit, endLine);
    printText("", endLine);
    printText(texts::warningSmaller, endLine);
    printText("", endLine);
    return SizeVerdict::refused;
  }
  console::setForeground(15);
  return SizeVerdict::accepted;
}

}  // namespace dialogue
