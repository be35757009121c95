#include "console/floating_point.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "terminal/testing/floating_point_traps_on.h"

namespace console {
namespace {

constexpr int trappedExceptions = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

volatile double huge = 1e308;

// The traps are on, as in the program; a fault in the suspension kills the
// test process with SIGFPE.
class FloatingPointTrapsOn : public testing::Test {
  terminal::fixtures::FloatingPointTrapsOn traps_;
};

TEST_F(FloatingPointTrapsOn, SuspensionMasksTrapsAndRestoresThem) {
  {
    FloatingPointTrapsSuspended suspended;
    huge = huge * 10;
    EXPECT_TRUE(std::isinf(huge));
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
    huge = 1e308;
  }
  EXPECT_EQ(fegetexcept(), trappedExceptions);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(NaturalLog, NotPositiveIsIllegalFunctionCall) {
  for (long double x : {0.0L, -0.0L, -1.0L, std::numeric_limits<long double>::quiet_NaN()}) {
    try {
      naturalLog(x);
      ADD_FAILURE() << "no failure for " << x;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::illegalFunctionCall);
    }
  }
}

TEST(NaturalLog, HasExtendedPrecision) {
  const long double ln2 = 0.693147180559945309417232121458176568L;
  EXPECT_NEAR(naturalLog(2.0L), ln2, 2e-19L);  // a double logarithm is off by about 2e-17
  EXPECT_EQ(naturalLog(1.0L), 0.0L);
}

}  // namespace
}  // namespace console
