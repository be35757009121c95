/*
 * Checks that clearing reaches both ends of all six stores.
 */
#include "bignum/limb_stores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace bignum {
namespace {

TEST(ClearLimbStores, ZeroFillsEveryStoreOverItsWholeCapacity) {
  const std::span<double> stores[] = {baseLimbs, resultLimbs, squareScratch, exponentBits, powerLimbs, productScratch};
  // Static stores start as zeros, so without this fill the counts would pass even if nothing were
  // cleared.
  for (std::span<double> store : stores) std::fill(store.begin(), store.end(), 5.0);
  clearLimbStores();
  for (std::span<double> store : stores) {
    EXPECT_EQ(std::count(store.begin(), store.end(), 0.0), static_cast<long>(store.size()));
  }
}

}  // namespace
}  // namespace bignum
