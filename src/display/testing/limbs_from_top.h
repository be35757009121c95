// limbsFromTop: for the display's tests, a result written as it is read,
// from its top limb down, turned into the limbs the engine returns.
#pragma once

#include <algorithm>
#include <vector>

namespace display::fixtures {

// The limbs least significant first, as bignum::computePower returns them.
inline std::vector<double> limbsFromTop(std::vector<double> limbs) {
  std::reverse(limbs.begin(), limbs.end());
  return limbs;
}

}  // namespace display::fixtures
