#include "display/result_display.h"

#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "console/padded_number.h"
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

// The top group: its number form (a blank, then its digits) with blanks in
// front to make 8 characters. A lower group: its 7 digits, "0" in front
// where needed.
constexpr int topGroupWidth = 8;

std::uint32_t limbValue(double limb) { return static_cast<std::uint32_t>(limb); }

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

// The lower groups, from the top down: each one made into groupText and
// printed with its blank (console::printZeroPaddedGroups does both for a
// run of them), after a key when one is shown per key.
void showGroups(std::span<const double> result, bool onePerKey) {
  const std::size_t top = result.size() - 1;
  topGroupText = console::blankPaddedNumber(limbValue(result[top]), topGroupWidth);
  showGroup(topGroupText);
  const std::span<const double> lower = result.first(top);
  if (!onePerKey) {
    console::printZeroPaddedGroups(groupText, lower);
    return;
  }
  for (std::size_t j = top; j-- > 0;) {
    // The wait sleeps until a key arrives; any key ends it, consumed and
    // not shown. The top group never waits.
    keyText = console::waitKey();
    console::printZeroPaddedGroups(groupText, lower.subspan(j, 1));
  }
}

}  // namespace

void showResult(std::span<const double> result, const Text& baseText, double baseValue, double exponentValue) {
  showInstructions(baseValue, exponentValue);
  console::setForeground(15);
  displayChoice = console::inputText("", console::QuestionMark::shown, console::endLine);
  printText("", endLine);
  showHeader(baseText, exponentValue);
  showGroups(result, console::textEquals(displayChoice, groupModeAnswer));
}

}  // namespace display
