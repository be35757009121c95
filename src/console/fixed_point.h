// Fixed-point magnitudes of a few hundred bits and the logarithm of their
// ratios, for the extended logarithm and the tables it reads: integer
// arithmetic throughout (the one double, a seed, is rounded alike on every
// processor), so the same bits everywhere.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "console/extended_float.h"

namespace console {

// A fixed-point magnitude: 32 integer bits over 32·FractionWords fraction
// bits, in 32-bit words, least significant first. Every operation
// truncates, each by less than one unit of the last word.
template <std::size_t FractionWords>
struct Fixed {
  static constexpr std::size_t fractionWords = FractionWords;
  static constexpr std::size_t wordCount = FractionWords + 1;
  static constexpr int fractionBits = 32 * FractionWords;
  std::array<std::uint32_t, wordCount> words{};

  static Fixed whole(std::uint32_t value) {
    Fixed f;
    f.words[fractionWords] = value;
    return f;
  }

  // significand × 2^(bit − fractionBits), the bits below the last word
  // dropped; bit may be negative.
  static Fixed shifted(std::uint64_t significand, int bit) {
    if (bit < 0) {
      significand = bit > -64 ? significand >> -bit : 0;
      bit = 0;
    }
    Fixed f;
    const std::size_t word = static_cast<std::size_t>(bit / 32);
    const int offset = bit % 32;
    const std::uint64_t lowPart = significand << offset;
    const std::uint64_t highPart = offset == 0 ? 0 : significand >> (64 - offset);
    const std::uint32_t parts[] = {static_cast<std::uint32_t>(lowPart), static_cast<std::uint32_t>(lowPart >> 32),
                                   static_cast<std::uint32_t>(highPart)};
    for (std::size_t i = 0; i < 3 && word + i < wordCount; ++i) f.words[word + i] = parts[i];
    return f;
  }

  // The 64 bits from bit `low` up (bits below bit 0 read as 0).
  std::uint64_t bitsFrom(int low) const {
    std::uint64_t bits = 0;
    const int first = low >= 0 ? low / 32 : -((31 - low) / 32);
    for (int i = first; i < first + 3; ++i) {
      if (i < 0 || i >= static_cast<int>(wordCount)) continue;
      const int at = 32 * i - low;  // where the word's bit 0 lands
      if (at >= 64 || at <= -32) continue;
      bits |= at >= 0 ? std::uint64_t{words[i]} << at : std::uint64_t{words[i]} >> -at;
    }
    return bits;
  }

  // Whether any bit below bit `low` is set.
  bool anyBitBelow(int low) const {
    for (int i = 0; i < static_cast<int>(wordCount) && 32 * i < low; ++i) {
      const std::uint32_t below =
          32 * (i + 1) <= low ? words[i] : words[i] & ((std::uint32_t{1} << (low - 32 * i)) - 1);
      if (below != 0) return true;
    }
    return false;
  }

  bool isZero() const {
    for (const std::uint32_t w : words) {
      if (w != 0) return false;
    }
    return true;
  }

  // The highest set bit, counted from bit 0 of the lowest word; −1 for zero.
  int topBit() const {
    for (std::size_t i = wordCount; i-- > 0;) {
      if (words[i] != 0) return static_cast<int>(32 * i) + 31 - std::countl_zero(words[i]);
    }
    return -1;
  }
};

template <std::size_t N>
Fixed<N> operator+(const Fixed<N>& a, const Fixed<N>& b) {
  Fixed<N> sum;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < Fixed<N>::wordCount; ++i) {
    carry += std::uint64_t{a.words[i]} + b.words[i];
    sum.words[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  return sum;
}

// a − b for a ≥ b.
template <std::size_t N>
Fixed<N> operator-(const Fixed<N>& a, const Fixed<N>& b) {
  Fixed<N> difference;
  std::uint32_t borrow = 0;
  for (std::size_t i = 0; i < Fixed<N>::wordCount; ++i) {
    const std::uint64_t subtrahend = std::uint64_t{b.words[i]} + borrow;
    borrow = a.words[i] < subtrahend ? 1 : 0;
    difference.words[i] = static_cast<std::uint32_t>(a.words[i] - subtrahend);
  }
  return difference;
}

// a × b, truncated; the product's integer part fits 32 bits. Zero words of
// a, many in the small powers of the series, are passed over.
template <std::size_t N>
Fixed<N> operator*(const Fixed<N>& a, const Fixed<N>& b) {
  constexpr std::size_t count = Fixed<N>::wordCount;
  std::array<std::uint32_t, 2 * count> product{};
  for (std::size_t i = 0; i < count; ++i) {
    if (a.words[i] == 0) continue;
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < count; ++j) {
      carry += std::uint64_t{a.words[i]} * b.words[j] + product[i + j];
      product[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    product[i + count] = static_cast<std::uint32_t>(carry);
  }
  Fixed<N> f;
  for (std::size_t i = 0; i < count; ++i) f.words[i] = product[i + N];
  return f;
}

template <std::size_t N>
Fixed<N> operator/(const Fixed<N>& a, std::uint32_t divisor) {
  Fixed<N> quotient;
  std::uint64_t remainder = 0;
  for (std::size_t i = Fixed<N>::wordCount; i-- > 0;) {
    remainder = (remainder << 32) | a.words[i];
    quotient.words[i] = static_cast<std::uint32_t>(remainder / divisor);
    remainder %= divisor;
  }
  return quotient;
}

// 1 / d for 1/2 ≤ d < 4, by Newton's iteration r ← r (2 − d r) from the
// double nearest 1 / d: each step doubles the correct bits, from 53 to 106,
// 212 and 424, until the truncations (a few units of the last word) stop it.
template <std::size_t N>
Fixed<N> reciprocal(const Fixed<N>& d) {
  double top = 0;
  for (std::size_t i = 0; i < 3; ++i) top += std::ldexp(d.words[N - i], -32 * static_cast<int>(i));
  // Below 2, with 53 bits: a whole number once scaled by 2^62.
  const auto scaled = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::ldexp(1 / top, 62)));
  Fixed<N> r = Fixed<N>::shifted(scaled, Fixed<N>::fractionBits - 62);
  const Fixed<N> two = Fixed<N>::whole(2);
  for (int correctBits = 53; correctBits < Fixed<N>::fractionBits; correctBits *= 2) r = r * (two - d * r);
  return r;
}

// 2 artanh s = ln((1 + s) / (1 − s)) for 0 ≤ s < 1/3: the series
// 2 (s + s³/3 + s⁵/5 + …), each term at least 3 bits below the one before.
template <std::size_t N>
Fixed<N> twiceArtanh(const Fixed<N>& s) {
  const Fixed<N> sSquared = s * s;
  Fixed<N> sum = s;
  Fixed<N> power = s;
  for (std::uint32_t odd = 3;; odd += 2) {
    power = power * sSquared;
    if (power.isZero()) break;
    sum = sum + power / odd;
  }
  return sum + sum;
}

// ln(m / c) for 1 ≤ c ≤ m ≤ 2, as 2 artanh((m − c) / (m + c)).
template <std::size_t N>
Fixed<N> logarithmOfRatio(const Fixed<N>& m, const Fixed<N>& c) {
  return twiceArtanh((m - c) * reciprocal(m + c));
}

// The magnitude f rounded to nearest on 64 bits.
template <std::size_t N>
ExtendedFloat rounded(bool negative, const Fixed<N>& f) {
  if (f.isZero()) return ExtendedFloat();
  const int top = f.topBit();
  const std::uint64_t high = f.bitsFrom(top - 63), low = f.bitsFrom(top - 127);
  const bool sticky = f.anyBitBelow(top - 127);
  return ExtendedFloat::rounded(negative, top - Fixed<N>::fractionBits, high, low, sticky);
}

}  // namespace console
