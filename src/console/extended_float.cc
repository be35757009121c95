#include "console/extended_float.h"

#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace console {

namespace {

constexpr std::uint64_t topBit = std::uint64_t{1} << 63;

// A 128-bit magnitude, high word first; portable to processors without a
// 128-bit integer type.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

Wide multiplyWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLow = a & 0xffffffff, aHigh = a >> 32;
  const std::uint64_t bLow = b & 0xffffffff, bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (highLow & 0xffffffff) + (lowHigh & 0xffffffff);
  return Wide{aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
              (middle << 32) | (lowLow & 0xffffffff)};
}

Wide shiftRight(Wide w, int count) {
  if (count == 0) return w;
  if (count >= 128) return Wide{0, 0};
  if (count >= 64) return Wide{0, w.high >> (count - 64)};
  return Wide{w.high >> count, (w.low >> count) | (w.high << (64 - count))};
}

Wide shiftLeft(Wide w, int count) {
  if (count == 0) return w;
  if (count >= 64) return Wide{w.low << (count - 64), 0};
  return Wide{(w.high << count) | (w.low >> (64 - count)), w.low << count};
}

int leadingZeros(Wide w) {
  if (w.high != 0) return std::countl_zero(w.high);
  return 64 + std::countl_zero(w.low);
}

}  // namespace

ExtendedFloat::ExtendedFloat(double value) : negative_(std::signbit(value)) {
  if (value == 0) return;
  int binaryExponent = 0;
  const double fraction = std::frexp(std::fabs(value), &binaryExponent);
  exponent_ = binaryExponent - 1;
  // Through a signed conversion of a value below 2^63: clang's unsigned
  // one of a value from 2^63 on raises the invalid-operation flag.
  significand_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::ldexp(fraction, 63))) << 1;
}

ExtendedFloat ExtendedFloat::rounded(bool negative, std::int32_t exponent, std::uint64_t high, std::uint64_t low,
                                     bool sticky) {
  Wide w{high, low};
  if (w.high == 0 && w.low == 0) return ExtendedFloat::fromParts(negative, 0, 0);
  const int shift = leadingZeros(w);
  w = shiftLeft(w, shift);
  exponent -= shift;
  std::uint64_t significand = w.high;
  const bool half = (w.low & topBit) != 0;
  const bool beyondHalf = (w.low & ~topBit) != 0 || sticky;
  if (half && (beyondHalf || (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = topBit;
      ++exponent;
    }
  }
  return ExtendedFloat::fromParts(negative, exponent, significand);
}

ExtendedFloat ExtendedFloat::fromParts(bool negative, std::int32_t exponent, std::uint64_t significand) {
  ExtendedFloat result;
  result.negative_ = negative;
  if (significand == 0) return result;
  const int shift = std::countl_zero(significand);
  result.exponent_ = exponent - shift;
  result.significand_ = significand << shift;
  return result;
}

double ExtendedFloat::toDouble() const {
  if (isZero()) return negative_ ? -0.0 : 0.0;
  constexpr int lowestNormal = -1022;
  constexpr int highest = 1023;
  constexpr int droppedBits = 64 - std::numeric_limits<double>::digits;
  // Below the normal range a double keeps fewer bits: the subnormal ones.
  const int dropped = droppedBits + (exponent_ < lowestNormal ? lowestNormal - exponent_ : 0);
  const Wide w = shiftRight(Wide{significand_, 0}, dropped);
  std::uint64_t kept = w.high;
  const bool half = (w.low & topBit) != 0;
  const bool lostBelowWide = dropped > 64 && dropped < 128 && (significand_ << (128 - dropped)) != 0;
  const bool beyondHalf = (w.low & ~topBit) != 0 || lostBelowWide;
  if (half && (beyondHalf || (kept & 1) != 0)) ++kept;
  const bool carriedOut = kept >> std::numeric_limits<double>::digits != 0;
  if (exponent_ > highest || (exponent_ == highest && carriedOut)) {
    return negative_ ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  // Exact: kept has at most 54 bits and the value lies in the double range.
  const double magnitude = std::ldexp(static_cast<double>(kept), exponent_ - 63 + dropped);
  return negative_ ? -magnitude : magnitude;
}

ExtendedFloat operator*(ExtendedFloat a, ExtendedFloat b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.isZero() || b.isZero()) return ExtendedFloat::fromParts(negative, 0, 0);
  const Wide product = multiplyWide(a.significand_, b.significand_);
  return ExtendedFloat::rounded(negative, a.exponent_ + b.exponent_ + 1, product.high, product.low, false);
}

ExtendedFloat operator/(ExtendedFloat a, ExtendedFloat b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.isZero()) return ExtendedFloat::fromParts(negative, 0, 0);
  // The quotient's bits one at a time, the first one 1: a significand
  // below b's is doubled first. The remainder stays below 2b, so it needs
  // a carry bit beside its 64.
  std::int32_t exponent = a.exponent_ - b.exponent_;
  std::uint64_t remainder = a.significand_;
  bool carry = false;
  if (remainder < b.significand_) {
    carry = (remainder & topBit) != 0;
    remainder <<= 1;
    --exponent;
  }
  const auto nextBit = [&] {
    const bool one = carry || remainder >= b.significand_;
    if (one) remainder -= b.significand_;
    carry = (remainder & topBit) != 0;
    remainder <<= 1;
    return one;
  };
  std::uint64_t quotient = 0;
  for (int bit = 0; bit < 64; ++bit) quotient = (quotient << 1) | (nextBit() ? 1 : 0);
  const std::uint64_t half = nextBit() ? topBit : 0;
  return ExtendedFloat::rounded(negative, exponent, quotient, half, remainder != 0 || carry);
}

ExtendedFloat operator+(ExtendedFloat a, ExtendedFloat b) {
  if (b.isZero()) return a.isZero() && a.negative_ != b.negative_ ? ExtendedFloat() : a;
  if (a.isZero()) return b;
  if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
    std::swap(a, b);
  }
  // |a| ≥ |b|. Where b has bits below the 128 kept here (it lies more
  // than 64 places below a), the sum is normalised by at most one place,
  // so those bits matter only as a sticky bit below the rounding.
  const int distance = a.exponent_ - b.exponent_;
  const Wide wa{a.significand_, 0};
  const Wide wb = shiftRight(Wide{b.significand_, 0}, distance);
  const bool lost = distance >= 128 || (distance > 64 && (b.significand_ << (128 - distance)) != 0);
  std::int32_t exponent = a.exponent_;
  Wide sum{};
  bool sticky = lost;
  if (a.negative_ == b.negative_) {
    sum.low = wa.low + wb.low;
    sum.high = wa.high + wb.high + (sum.low < wa.low ? 1 : 0);
    if (sum.high < wa.high) {
      // A carry out needs b less than 64 places below a: no bit is lost,
      // and the one shifted out here is 0.
      sum = shiftRight(sum, 1);
      sum.high |= topBit;
      ++exponent;
    }
  } else {
    // The lost bits make the exact difference a fraction of a unit less
    // than wa − wb: one unit less, and a sticky remainder.
    const std::uint64_t borrow = lost ? 1 : 0;
    sum.low = wa.low - wb.low - borrow;
    sum.high = wa.high - wb.high - (wa.low < wb.low || (wa.low == wb.low && borrow != 0) ? 1 : 0);
    if (sum.high == 0 && sum.low == 0 && !lost) return ExtendedFloat();
  }
  return ExtendedFloat::rounded(a.negative_, exponent, sum.high, sum.low, sticky);
}

ExtendedFloat floor(ExtendedFloat a) {
  if (a.isZero() || a.exponent_ >= 63) return a;
  if (a.exponent_ < 0) return a.negative_ ? ExtendedFloat(-1.0) : ExtendedFloat::fromParts(false, 0, 0);
  const std::uint64_t fractionMask = (std::uint64_t{1} << (63 - a.exponent_)) - 1;
  const std::uint64_t whole = a.significand_ & ~fractionMask;
  if (whole == a.significand_ || !a.negative_) return ExtendedFloat::fromParts(a.negative_, a.exponent_, whole);
  // A negative value with a fraction goes down to the next whole number.
  const std::uint64_t next = whole + (fractionMask + 1);
  if (next == 0) return ExtendedFloat::fromParts(true, a.exponent_ + 1, topBit);
  return ExtendedFloat::fromParts(true, a.exponent_, next);
}

}  // namespace console
