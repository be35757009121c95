#include "display/result_display.h"

#include <algorithm>

#include "bignum/limb_stores.h"
#include "console/console.h"
#include "console/number_format.h"
#include "display/display_texts.h"

namespace display {

using console::endLine;
using console::printNumber;
using console::printText;
using console::Text;

namespace {

// The texts of this display live, like every variable of the program, for
// the whole run; each is assigned anew before it is read.
Text displayChoice;
Text topGroupText;
Text groupText;
Text keyText;

// `text` preceded by as many copies of `pad` as make it `width` long.
Text padded(const Text& text, int width, console::TextView pad) {
  const int missing = std::max(0, width - console::textLength(text));
  return console::concatText(console::repeatChar(missing, pad), text);
}

void showInstructions(double baseValue, double exponentValue) {
  console::setForeground(14);
  printText(" ------------------------------------------------------------------------------", endLine);
  printText(texts::allAtOnce);
  printNumber(baseValue);
  printText("^");
  printNumber(exponentValue, endLine);
  printText(texts::enterOnly, endLine);
  console::setForeground(12);
  printText("", endLine);
  printText(texts::inGroups);
  printNumber(baseValue);
  printText("^");
  printNumber(exponentValue);
  printText(texts::successiveGroups, endLine);
  // The first text ends in column 73, so the next one starts a new line.
  printText(texts::groupKeys);
  printText(texts::enterKey, endLine);
  printText("", endLine);
}

void showHeader(const Text& baseText, double exponentValue) {
  printText("                               ");
  printText(baseText);
  printText(" ^");
  printNumber(exponentValue);
  printText("=", endLine);
  printText("", endLine);
}

// Each group is followed by one blank placed without the line-fit rule, so
// a group that fills a line to column 80 pushes its blank onto the next.
void showGroup(const Text& group) {
  printText(group);
  console::printBlanks(1);
}

void showGroups(bool onePerKey) {
  topGroupText = formatTopGroup(bignum::resultLimbs[bignum::resultTop]);
  showGroup(topGroupText);
  for (int j = bignum::resultTop - 1; j >= 0; --j) {
    // The wait sleeps until a key arrives; any key ends it, consumed and
    // not shown. The top group never waits.
    if (onePerKey) keyText = console::waitKey();
    groupText = formatGroup(bignum::resultLimbs[j]);
    showGroup(groupText);
  }
}

}  // namespace

Text formatTopGroup(double limb) { return padded(console::numberToText(limb), 8, " "); }

Text formatGroup(double limb) {
  const Text number = console::numberToText(limb);
  const Text digits = console::rightText(number, console::textLength(number) - 1);  // without the sign position
  return padded(digits, 7, "0");
}

void showResult(const Text& baseText, double baseValue, double exponentValue) {
  showInstructions(baseValue, exponentValue);
  console::setForeground(15);
  displayChoice = console::inputText("", console::QuestionMark::shown, console::endLine);
  printText("", endLine);
  showHeader(baseText, exponentValue);
  showGroups(console::textEquals(displayChoice, groupModeAnswer));
}

}  // namespace display
