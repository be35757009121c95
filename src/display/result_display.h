// The result display: explains the two ways of viewing x^q, asks which one
// the user wants, prints the header naming the power and then every digit
// of the result in groups of seven, all at once or one group per key.
#pragma once

#include <span>

#include "console/text.h"

namespace display {

// The answer that selects one group per key press.
inline constexpr console::TextView groupModeAnswer = "123";

// Shows `result`, the limbs of x^q least significant first, from its last
// limb down (zero limbs at its top included). `baseText` is x as typed (in
// the header); `baseValue` and `exponentValue` are x and q as numbers (in
// the instructions and the header). Leaves the last line of groups open.
void showResult(std::span<const double> result, const console::Text& baseText, double baseValue, double exponentValue);

}  // namespace display
