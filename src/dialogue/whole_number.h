// The whole number that an operand text writes, as an exact string of
// decimal digits: what the limbs of x are cut from. The dialogue computes
// with whole numbers only, so a text whose number has a fraction is refused
// like a misplaced point.
#pragma once

#include <optional>
#include <string>

#include "console/text.h"

namespace dialogue {

// The decimal digits of the magnitude of the whole number that `text`
// writes, read the way textToNumber reads it but without rounding to a
// double; std::nullopt when that number is not whole (25E-1, 1E-3).
//
// A plain digit string is its own result, leading zeros included (the
// limbs keep the cutting of the typed text). Any other text gives its digits
// without leading zeros: "1E20" gives 1 and twenty zeros, "12345678." gives
// 12345678, "1 2 3" gives 123, "12abc" gives 12, "&H10" gives 16, a text
// without digits gives 0. The sign is not part of the digits: a negative
// operand never reaches the limbs, its logarithm fails first.
//
// Precondition: textToNumber has read the text without failing, so its
// number lies in the range of a double (at most 309 digits).
std::optional<std::string> wholeNumberDigits(console::TextView text);

}  // namespace dialogue
