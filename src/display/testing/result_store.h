// setResult: for the display's tests, a result put into resultLimbs as the
// exponentiation leaves it.
#pragma once

#include <algorithm>
#include <vector>

#include "bignum/limb_stores.h"

namespace display::fixtures {

// Puts a result, given from its top limb down, into resultLimbs and sets
// resultTop.
inline void setResult(std::vector<double> limbsFromTop) {
  std::reverse(limbsFromTop.begin(), limbsFromTop.end());
  std::copy(limbsFromTop.begin(), limbsFromTop.end(), bignum::resultLimbs);
  bignum::resultTop = static_cast<int>(limbsFromTop.size()) - 1;
}

}  // namespace display::fixtures
