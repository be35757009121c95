// The number of decimal digits of a number held in limbs: seven for every
// limb below the highest one that is not zero, and the digits of that one.
// Zero limbs at the top of a store, such as those that the text 00000002
// leaves above its 2, are shown by the display but are not digits of the
// number.
#pragma once

#include <span>

namespace display {

// The digits of the number in `limbs`, least significant limb first; the
// number 0 has one digit. Precondition: `limbs` is not empty and each limb
// is a whole number below the limb base.
int digitCount(std::span<const double> limbs);

}  // namespace display
