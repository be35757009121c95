// The digits of a result as one string, as the one-line form writes them:
// every decimal digit of the number, most significant first, and nothing
// else (no groups, no blanks).
#pragma once

#include <span>
#include <string>

namespace display {

// The decimal digits of the number in `limbs`, least significant limb
// first; zero limbs at the top (which a typed 00000002 leaves, and the
// display shows) are not digits of the number, as in digitCount. The
// number 0 is "0". Precondition: `limbs` is not empty and each limb is a
// whole number below the limb base.
std::string resultDigits(std::span<const double> limbs);

}  // namespace display
