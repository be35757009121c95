#include "display/closing_summary.h"

#include <cstddef>
#include <span>

#include "bignum/limb_stores.h"
#include "console/clock.h"
#include "console/console.h"
#include "display/digit_count.h"
#include "display/display_texts.h"

namespace display {

using console::endLine;
using console::printNumber;
using console::printText;

double clockStart = 0;
double clockStop = 0;
double elapsedSeconds = 0;

double secondsBetween(double start, double stop) {
  const double difference = stop - start;
  return difference < 0 ? difference + secondsPerDay : difference;
}

void takeClockStart() { clockStart = console::timeOfDay(); }

void takeClockStop() {
  clockStop = console::timeOfDay();
  elapsedSeconds = secondsBetween(clockStart, clockStop);
}

void showSummary(const console::Text& baseText, double exponentValue) {
  const std::span<const double> result(bignum::resultLimbs, static_cast<std::size_t>(bignum::resultTop) + 1);
  const double closingDigitCount = digitCount(result);
  printText("", endLine);
  printText("", endLine);
  console::setForeground(13);
  printText(texts::countHead);
  printText(baseText);
  printText(" ^");
  printNumber(exponentValue);
  printText(":");
  printNumber(closingDigitCount, endLine);
  console::setForeground(15);
  printText("", endLine);
  printText(texts::timeHead);
  printNumber(elapsedSeconds);
  printText(texts::seconds, endLine);
}

}  // namespace display
