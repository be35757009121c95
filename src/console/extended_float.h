// The 80-bit extended format of the size estimate, in software: a sign, a
// 64-bit significand and a binary exponent, each operation rounded to
// nearest (ties to even) as the x87 rounds with its precision at 64 bits.
// The estimate is computed in this type on every processor, so its last
// bits, and the digit estimates that hang on them, are the same everywhere;
// it costs a few operations per calculation cycle.
#pragma once

#include <cstdint>

namespace console {

class ExtendedFloat {
 public:
  constexpr ExtendedFloat() = default;   // zero
  explicit ExtendedFloat(double value);  // exact; value is finite

  // The value negative? × significand × 2^(exponent − 63), exact; the
  // significand need not be normalised.
  static ExtendedFloat fromParts(bool negative, std::int32_t exponent, std::uint64_t significand);
  // The magnitude (high × 2^64 + low) × 2^(exponent − 127) rounded to
  // nearest on 64 bits, ties to even; a set `sticky` stands for non-zero
  // bits below low.
  static ExtendedFloat rounded(bool negative, std::int32_t exponent, std::uint64_t high, std::uint64_t low,
                               bool sticky);

  bool negative() const { return negative_; }
  std::int32_t exponent() const { return exponent_; }
  // Its top bit is set unless the value is zero.
  std::uint64_t significand() const { return significand_; }
  bool isZero() const { return significand_ == 0; }

  // Rounded to the nearest double (ties to even), subnormals included; an
  // infinity when the magnitude rounds beyond the largest double.
  double toDouble() const;

  friend ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b);
  friend ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b);
  // b is not zero.
  friend ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b);
  // Rounded toward minus infinity to a whole number; exact.
  friend ExtendedFloat floor(ExtendedFloat a);

  friend bool operator==(ExtendedFloat, ExtendedFloat) = default;

 private:
  bool negative_ = false;
  std::int32_t exponent_ = 0;
  std::uint64_t significand_ = 0;
};

}  // namespace console
