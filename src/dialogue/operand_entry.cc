#include "dialogue/operand_entry.h"

#include <optional>
#include <utility>

#include "console/console.h"
#include "console/floating_point.h"
#include "console/number_parse.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/whole_number.h"

namespace dialogue {

using console::endLine;
using console::printText;
using console::Text;

Operands operands;

namespace {

// True when the text holds "." at a position before its last one. The
// positions are looked at one by one, each through a one-character text.
bool hasMisplacedPoint(const Text& text, double length) {
  const int last = console::toCount(length);
  for (int i = 1; i < last; ++i) {
    if (console::textEquals(console::midText(text, i, 1), ".")) return true;
  }
  return false;
}

// The exact digits of an operand that passes the point scan and writes a
// whole number; std::nullopt for a refused one.
std::optional<std::string> acceptedDigits(const Text& text, double length) {
  if (hasMisplacedPoint(text, length)) return std::nullopt;
  return wholeNumberDigits(text);
}

// One pass of the x entry, from the two blanks to the empty line below it.
// False when x was refused; the refusal message has then been printed.
bool enterBase() {
  console::setForeground(15);
  printText("  ");
  takeBase(console::inputText(texts::basePrompt, console::QuestionMark::omitted, console::continueLine));
  printText("", endLine);
  if (!baseAccepted()) {
    printText("", endLine);
    printText(texts::baseNotWhole, endLine);
    return false;
  }
  printText("", endLine);
  return true;
}

// One pass of the q entry. False when q was refused.
bool enterExponent() {
  takeExponent(console::inputText(texts::exponentPrompt, console::QuestionMark::omitted, console::continueLine));
  if (!exponentAccepted()) {
    printText("", endLine);
    printText(texts::exponentNotWhole, endLine);
    return false;
  }
  return true;
}

}  // namespace

void takeBase(Text typed) {
  operands.baseText = std::move(typed);
  operands.baseValue = console::textToNumber(operands.baseText);
  operands.baseLength = console::textLength(operands.baseText);
}

bool baseAccepted() {
  std::optional<std::string> digits = acceptedDigits(operands.baseText, operands.baseLength);
  if (!digits) return false;
  operands.baseDigits = std::move(*digits);
  return true;
}

void takeExponent(Text typed) {
  operands.exponentText = std::move(typed);
  operands.exponentValue = console::textToNumber(operands.exponentText);
  operands.exponentLength = console::textLength(operands.exponentText);
}

bool exponentAccepted() { return acceptedDigits(operands.exponentText, operands.exponentLength).has_value(); }

void readOperands() {
  while (!enterBase()) {
  }
  while (!enterExponent()) {
  }
}

}  // namespace dialogue
