/*
 * Defines the static stores and their indexes, shared by whatever includes the header, and
 * zero-fills the stores.
 */
#include "bignum/limb_stores.h"

#include <algorithm>

namespace bignum {

double baseLimbs[baseCapacity];
double resultLimbs[resultCapacity];
double squareScratch[squareCapacity];
double exponentBits[exponentBitsCapacity];
double powerLimbs[powerCapacity];
double productScratch[productCapacity];

int baseTop;
int powerTop;
int resultTop;
int bitCount;

void clearLimbStore(std::span<double> store) { std::fill(store.begin(), store.end(), 0.0); }

// Zeroes elements only: baseTop, powerTop, resultTop and bitCount keep their old values.
void clearLimbStores() {
  clearLimbStore(baseLimbs);
  clearLimbStore(resultLimbs);
  clearLimbStore(squareScratch);
  clearLimbStore(exponentBits);
  clearLimbStore(powerLimbs);
  clearLimbStore(productScratch);
}

}  // namespace bignum
