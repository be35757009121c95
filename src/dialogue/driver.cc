#include "dialogue/driver.h"

#include "bignum/decimal_conversion.h"
#include "bignum/engine.h"
#include "bignum/limb_stores.h"
#include "console/console.h"
#include "console/floating_point.h"
#include "console/program_end.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/operand_entry.h"
#include "dialogue/size_estimate.h"
#include "display/closing_summary.h"
#include "display/result_display.h"

namespace dialogue {

using console::endLine;
using console::printText;

namespace {

// What the user typed after the repeat question.
console::Text repeatAnswer;


// The limb arithmetic is exact only because its base is 10 raised to its
// digits per limb (every running sum stays below 2^53); a build whose
// constants disagree must not compile.
constexpr double powerOfTen(int exponent) { return exponent == 0 ? 1 : 10 * powerOfTen(exponent - 1); }
static_assert(powerOfTen(bignum::digitsPerLimb) == bignum::limbBase, "the limb base is 10^digitsPerLimb");

void showTitle() {
  console::setForeground(10);
  printText("", endLine);
  printText(texts::title, endLine);
  printText("", endLine);
}

// Operand entry until a pair passes the size limit; a refused pair goes on
// below the warning.
void readAdmittedOperands() {
  do {
    readOperands();
  } while (checkResultSize() == SizeVerdict::refused);
}

// x^q into resultLimbs, timed from the conversion of x to the end of the
// exponentiation. A q of 0 or below fails as the bit count's logarithm of
// it would, before the empty line; a q that reaches the binary digits is
// therefore whole and at least 1.
void computePower() {
  display::takeClockStart();
  bignum::baseTop = bignum::textToLimbs(baseDigits, bignum::baseLimbs);
  console::checkLogarithmArgument(exponentValue);
  bignum::binaryDigitsOfExponent(exponentValue);
  printText("", endLine);
  bignum::exponentiate();
  display::takeClockStop();
}

void runCycle() {
  showTitle();
  readAdmittedOperands();
  computePower();
  display::showResult(baseText, baseValue, exponentValue);
  display::showSummary(baseText, exponentValue);
}

// True for the answers that start a new cycle: exactly "s" or "S".
bool asksForAnotherCycle(console::TextView answer) {
  return console::textEquals(answer, "s") || console::textEquals(answer, "S");
}

void askRepeatQuestion() {
  console::setForeground(14);
  printText("", endLine);
  printText("", endLine);
  printText(texts::repeatQuestion);
  printText("", endLine);
  printText("", endLine);
  printText(texts::endQuestion, endLine);
  console::setForeground(15);
  printText("", endLine);
  repeatAnswer = console::inputText(" ", console::QuestionMark::shown, console::endLine);
}

void startNewCycle() {
  console::clearScreen();
  bignum::clearLimbStores();
}

}  // namespace

void runCalculator() {
  console::clearScreen();
  for (;;) {
    runCycle();
    askRepeatQuestion();
    if (!asksForAnotherCycle(repeatAnswer)) console::endProgram();
    startNewCycle();
  }
}

}  // namespace dialogue
