// The result display: explains the two ways of viewing x^q, asks which one
// the user wants, prints the header naming the power and then every digit
// of the result in groups of seven, all at once or one group per key.
#pragma once

#include <span>

#include "console/text.h"

namespace display {

// The answer that selects one group per key press.
inline constexpr console::TextView groupModeAnswer = "123";

// The text of the top limb: its number form (a blank, then its digits)
// with blanks in front to make 8 characters.
console::Text formatTopGroup(double limb);
// The text of a lower limb: its 7 digits, "0" in front where needed.
console::Text formatGroup(double limb);
// group = formatGroup(limb) in one step: the same text and the same effect
// on the text store, without a text in between.
void formatGroupInto(console::Text& group, double limb);

// Shows `result`, the limbs of x^q least significant first, from its last
// limb down (zero limbs at its top included). `baseText` is x as typed (in
// the header); `baseValue` and `exponentValue` are x and q as numbers (in
// the instructions and the header). Leaves the last line of groups open.
void showResult(std::span<const double> result, const console::Text& baseText, double baseValue,
                double exponentValue);

}  // namespace display
