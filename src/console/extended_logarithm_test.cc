#include "console/extended_logarithm.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "exception_flags.h"

#ifdef POWERMOD_QUADMATH_REFERENCE
#include <quadmath.h>
#endif

namespace console {
namespace {

// Logarithms the estimate takes, as the x87 forms them: ln 2 on 64 bits
// times log2 x, rounded once. The same bits on every processor.
TEST(ExtendedLogarithm, GivesTheProcessorsRoundingOfLn2TimesTheBinaryLogarithm) {
  const struct {
    double x;
    bool negative;
    std::int32_t exponent;
    std::uint64_t significand;
  } cases[] = {
      {1, false, 0, 0},
      {2, false, -1, 0xb17217f7d1cf79ac},
      {3, false, 0, 0x8c9f53d5681854bb},
      {7, false, 0, 0xf913957192d2baa4},
      {10, false, 1, 0x935d8dddaaa8ac17},
      {99, false, 2, 0x930b38c8b0e9593d},
      {1000, false, 2, 0xdd0c54cc7ffd0223},
      {12345678, false, 4, 0x82a16a9904780420},
      {9999999, false, 4, 0x80f1dc14895a3df4},
      {1e15, false, 5, 0x8a27b4ffcffe2156},
      {1e16, false, 5, 0x935d8dddaaa8ac17},
      {1e22, false, 5, 0xcaa0a310caa7eca0},
      {1e23, false, 5, 0xd3d67beea5527749},
      {1e52, false, 6, 0xef780688355217a5},
      {1e89, false, 7, 0xccee194841528f50},
      {1e308, false, 9, 0xb14c8eaeb152ef0c},
      {0.5, true, -1, 0xb17217f7d1cf79ac},
      {0x1p-1074, true, 9, 0xba1c2a236b8e1b1d},
      {1 + 0x1p-52, false, -53, 0xfffffffffffff800},
      {1 - 0x1p-53, true, -53, 0x8000000000000200},
  };
  const fixtures::ExceptionFlagsWatch flags;
  for (const auto& c : cases) {
    EXPECT_EQ(extendedLogarithm(ExtendedFloat(c.x)), ExtendedFloat::fromParts(c.negative, c.exponent, c.significand))
        << c.x;
  }
  EXPECT_EQ(flags.raised(), 0);  // the program runs with their traps on
}

#ifdef POWERMOD_QUADMATH_REFERENCE

// Doubles of every exponent, and many between 1/2 and 2 where the
// logarithm comes near 0.
class RandomDoubles {
 public:
  double next() {
    std::uint64_t bits = generator_() & 0x000fffffffffffff;
    const bool nearOne = generator_() % 2 == 0;
    bits |= (nearOne ? 0x3fe + generator_() % 2 : 1 + generator_() % 2046) << 52;
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
  }

 private:
  std::mt19937_64 generator_{1224};
};

// GCC's quadruple precision, 113 bits, decides the rounding at 64 bits:
// no random double comes within 2^−40 units of a tie.
TEST(ExtendedLogarithmOnX86, EqualsTheQuadruplePrecisionReferenceOnAMillionDoubles) {
  const __float128 ln2On64Bits = static_cast<__float128>(0xb.17217f7d1cf79acp-4L);
  RandomDoubles doubles;
  for (int i = 0; i < 1'000'000; ++i) {
    const double x = doubles.next();
    const long double reference = static_cast<long double>(ln2On64Bits * log2q(x));
    const ExtendedFloat mine = extendedLogarithm(ExtendedFloat(x));
    const long double magnitude = std::ldexp(static_cast<long double>(mine.significand()), mine.exponent() - 63);
    ASSERT_EQ(mine.negative() ? -magnitude : magnitude, reference) << std::hexfloat << x;
  }
}

// The x87's own fyl2x approximates that product: it is off by one unit for
// a few percent of the doubles (within 0.64 units of the product), so the
// program takes the exact rounding instead. The test bounds the distance.
TEST(ExtendedLogarithmOnX86, TheHardwareIsNeverMoreThanOneUnitAway) {
  RandomDoubles doubles;
  for (int i = 0; i < 100'000; ++i) {
    const double x = doubles.next();
    const ExtendedFloat mine = extendedLogarithm(ExtendedFloat(x));
    const long double magnitude = std::ldexp(static_cast<long double>(mine.significand()), mine.exponent() - 63);
    const long double value = mine.negative() ? -magnitude : magnitude;
    const long double hardware = logl(x);
    ASSERT_TRUE(hardware == value || std::nextafter(value, 0.0L) == hardware ||
                std::nextafter(value, 2 * value) == hardware)
        << std::hexfloat << x;
  }
}

#else

TEST(ExtendedLogarithmOnX86, EqualsTheQuadruplePrecisionReferenceOnAMillionDoubles) {
  GTEST_SKIP() << "no quadruple-precision reference (GCC's libquadmath on x86-64) in this build";
}

#endif

}  // namespace
}  // namespace console
