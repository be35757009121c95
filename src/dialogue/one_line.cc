#include "dialogue/one_line.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "bignum/engine.h"
#include "console/failure.h"
#include "console/floating_point.h"
#include "console/line_editor.h"
#include "console/line_input.h"
#include "console/number_format.h"
#include "dialogue/dialogue_texts.h"
#include "dialogue/operand_entry.h"
#include "dialogue/size_estimate.h"
#include "display/result_digits.h"

namespace dialogue {

namespace {

// Every message starts so; the size warning's words bring their own blank.
constexpr std::string_view messageHead = "powermod:";

// An operand's entry after the typing: its name, how it is taken and
// judged, and the dialogue's refusal of a number that is not whole.
struct OperandEntry {
  std::string_view name;
  void (*take)(console::Text);
  bool (*accepted)();
  console::TextView notWhole;
};
constexpr OperandEntry baseEntry{"x", takeBase, baseAccepted, texts::baseNotWhole};
constexpr OperandEntry exponentEntry{"q", takeExponent, exponentAccepted, texts::exponentNotWhole};

// Why the entry would not take `typed`, or nothing when it is taken: a line
// longer than the editor holds, one the line input would take again, or a
// number that is not whole.
std::optional<std::string> refusal(std::string_view typed, const OperandEntry& entry) {
  if (typed.size() > static_cast<std::size_t>(console::LineEditor::longestLine)) {
    return "is longer than the " + std::to_string(console::LineEditor::longestLine) + " characters of an entry";
  }
  std::variant<console::Text, console::LineRefusal> entered = console::takeEnteredText(typed);
  if (const auto* refused = std::get_if<console::LineRefusal>(&entered)) {
    if (*refused == console::LineRefusal::notOneItem) {
      return "is more than one item (a comma, or more after a closing quote): Redo from start";
    }
    return "does not fit in the text store: Out of string space, Redo from start";
  }
  entry.take(std::move(std::get<console::Text>(entered)));
  if (!entry.accepted()) return "is not a whole number: " + std::string(entry.notWhole);
  return std::nullopt;
}

// A number as the warning shows it, without the number format's sign blank.
std::string shownNumber(double value) {
  std::string text = console::formatNumber(value);
  if (text.starts_with(' ')) text.erase(0, 1);
  return text;
}

// The size warning's words on one line: " il valore 2^50000 è troppo
// grande: il valore x ^ q da introdurre deve avere al massimo 14000 cifre".
std::string overLimitMessage() {
  return std::string(messageHead) + std::string(texts::warningValue) + " " + shownNumber(operands.baseValue) + "^" +
         shownNumber(operands.exponentValue) + std::string(texts::warningTooLarge) + ":" +
         std::string(texts::warningLimit) + "\n";
}

}  // namespace

int computeOnOneLine(std::string_view x, std::string_view q, console::ByteSink& digits, console::ByteSink& messages) {
  try {
    for (const auto& [typed, entry] : {std::pair(x, baseEntry), std::pair(q, exponentEntry)}) {
      if (const std::optional<std::string> why = refusal(typed, entry)) {
        messages.write(std::string(messageHead) + " " + std::string(entry.name) + " " + *why + "\n");
        return refusedOperandStatus;
      }
    }
    if (exceedsLimit(estimateOperands())) {
      messages.write(overLimitMessage());
      return overLimitStatus;
    }
    // As in the cycle: a q of 0 or below fails before the calculation; a q
    // that passes is whole, and so at least 1.
    console::checkLogarithmArgument(operands.exponentValue);
    digits.write(display::resultDigits(bignum::computePower(operands.baseDigits, operands.exponentValue)) + "\n");
    return 0;
  } catch (const console::Failure& failure) {
    const int code = static_cast<int>(failure.code);
    messages.write(std::string(messageHead) + " " + std::string(console::failureMessage(code)) + "\n");
    return code;
  }
}

}  // namespace dialogue
