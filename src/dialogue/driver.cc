#include "dialogue/driver.h"

#include <span>

#include "bignum/engine.h"
#include "bignum/limb_stores.h"
#include "console/clock.h"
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

// A cycle's calculation: its result and the seconds it took.
struct TimedPower {
  std::span<const double> result;  // the limbs of x^q, least significant first
  double elapsedSeconds;
};

// x^q, timed from before the conversion of x into limbs to the end of the
// exponentiation. A q of 0 or below fails as the logarithm of its bit count
// would, before the empty line; a q that passes is whole (the operand entry
// saw to that) and therefore at least 1.
TimedPower timedPower() {
  const double clockStart = console::timeOfDay();
  console::checkLogarithmArgument(operands.exponentValue);
  printText("", endLine);
  const std::span<const double> result = bignum::computePower(operands.baseDigits, operands.exponentValue);
  const double clockStop = console::timeOfDay();
  return {result, display::secondsBetween(clockStart, clockStop)};
}

void runCycle() {
  showTitle();
  readAdmittedOperands();
  const TimedPower power = timedPower();
  display::showResult(power.result, operands.baseText, operands.baseValue, operands.exponentValue);
  display::showSummary(power.result, operands.baseText, operands.exponentValue, power.elapsedSeconds);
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
