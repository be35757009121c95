#include "dialogue/size_estimate.h"

#include <cmath>
#include <cstdlib>
#include <string>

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

// True when x is the double that the text "1Ek" reads as.
bool readsAsPowerOfTen(double x, long long k) {
  const std::string text = "1e" + std::to_string(k);
  console::FloatingPointTrapsSuspended suspended;  // strtod may raise inexact flags internally
  return std::strtod(text.c_str(), nullptr) == x;
}

// log10(x) as the quotient of two extended-precision logarithms, exact at
// the powers of ten, where the logarithms' last bits could put it one unit
// below k.
long double decimalLogarithm(double x) {
  const long double quotient = console::naturalLog(x) / console::naturalLog(ten);
  const long long k = std::llround(quotient);
  if (k >= 1 && readsAsPowerOfTen(x, k)) return static_cast<long double>(k);
  return quotient;
}

}  // namespace

SizeEstimate estimateResultSize(double x, double q) {
  const long double product = decimalLogarithm(x) * q;
  if (std::fabs(product) >= doubleOverflow) console::raiseFailure(console::FailureCode::overflow);
  return SizeEstimate{static_cast<double>(std::floor(product) + 1), static_cast<double>(product)};
}

SizeVerdict checkResultSize() {
  const SizeEstimate estimate = estimateResultSize(baseValue, exponentValue);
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
