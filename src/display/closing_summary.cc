/*
 * Measures the elapsed time between two clock readings and prints the two closing lines, the digit
 * count of the result in one colour and the time in another.
 */
#include "display/closing_summary.h"

#include <span>

#include "console/console.h"
#include "display/digit_count.h"
#include "display/display_texts.h"

namespace display {

using console::endLine;
using console::printNumber;
using console::printText;

double secondsBetween(double start, double stop) {
  const double difference = stop - start;
  // Across midnight, 86399.5 to 0.5 gives -86399, and adding 86400 makes it 1 second.
  return difference < 0 ? difference + secondsPerDay : difference;
}

void showSummary(std::span<const double> result, const console::Text& baseText, double exponentValue,
                 double elapsedSeconds) {
  const double closingDigitCount = digitCount(result);
  // The first line end closes the line of groups that is still open; the second leaves an empty
  // line.
  printText("", endLine);
  printText("", endLine);
  console::setForeground(13);
  printText(texts::countHead);
  printText(baseText);
  // No blank follows the sign because the number form of 100 brings its own on both sides.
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
