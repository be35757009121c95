// The natural logarithm of the extended format as the x87 forms it: the
// binary logarithm of x times ln 2 held to 64 bits (the processor's own
// constant), the product rounded once to nearest. The product is computed
// in fixed point with 128 fraction bits, and again with 256 where those
// leave the rounding open, far below the last bit that the rounding keeps:
// the result is that rounding of the exact product on every processor.
#pragma once

#include "console/extended_float.h"

namespace console {

// x > 0.
ExtendedFloat extendedLogarithm(ExtendedFloat x);

}  // namespace console
