#include "console/extended_logarithm.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace console {

namespace {

// A fixed-point magnitude: 32 integer bits over 256 fraction bits, in
// 32-bit words, least significant first. Every operation truncates, each by
// less than 2^−256.
struct Fixed {
  static constexpr std::size_t fractionWords = 8;
  static constexpr std::size_t wordCount = fractionWords + 1;
  std::array<std::uint32_t, wordCount> words{};
};

Fixed wholeNumber(std::uint32_t value) {
  Fixed f;
  f.words[Fixed::fractionWords] = value;
  return f;
}

// significand × 2^(bit − 256) for a bit position from 0 to 224.
Fixed shiftedUp(std::uint64_t significand, int bit) {
  Fixed f;
  const int word = bit / 32, offset = bit % 32;
  const std::uint64_t lowPart = significand << offset;
  const std::uint64_t highPart = offset == 0 ? 0 : significand >> (64 - offset);
  const std::array<std::uint32_t, 3> parts{static_cast<std::uint32_t>(lowPart), static_cast<std::uint32_t>(lowPart >> 32),
                                           static_cast<std::uint32_t>(highPart)};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (static_cast<std::size_t>(word) + i < Fixed::wordCount) f.words[word + i] = parts[i];
  }
  return f;
}

bool isZero(const Fixed& f) {
  for (const std::uint32_t w : f.words) {
    if (w != 0) return false;
  }
  return true;
}

bool lessThan(const Fixed& a, const Fixed& b) {
  for (std::size_t i = Fixed::wordCount; i-- > 0;) {
    if (a.words[i] != b.words[i]) return a.words[i] < b.words[i];
  }
  return false;
}

Fixed plus(const Fixed& a, const Fixed& b) {
  Fixed sum;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < Fixed::wordCount; ++i) {
    carry += std::uint64_t{a.words[i]} + b.words[i];
    sum.words[i] = static_cast<std::uint32_t>(carry);
    carry >>= 32;
  }
  return sum;
}

// a − b for a ≥ b.
Fixed minus(const Fixed& a, const Fixed& b) {
  Fixed difference;
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < Fixed::wordCount; ++i) {
    const std::uint64_t subtrahend = std::uint64_t{b.words[i]} + borrow;
    borrow = a.words[i] < subtrahend ? 1 : 0;
    difference.words[i] = static_cast<std::uint32_t>((std::uint64_t{1} << 32) * borrow + a.words[i] - subtrahend);
  }
  return difference;
}

// a × b, truncated; the product's integer part fits 32 bits.
Fixed times(const Fixed& a, const Fixed& b) {
  std::array<std::uint32_t, 2 * Fixed::wordCount> product{};
  for (std::size_t i = 0; i < Fixed::wordCount; ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < Fixed::wordCount; ++j) {
      carry += std::uint64_t{a.words[i]} * b.words[j] + product[i + j];
      product[i + j] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    product[i + Fixed::wordCount] = static_cast<std::uint32_t>(carry);
  }
  Fixed f;
  for (std::size_t i = 0; i < Fixed::wordCount; ++i) f.words[i] = product[i + Fixed::fractionWords];
  return f;
}

Fixed dividedBy(const Fixed& a, std::uint32_t divisor) {
  Fixed quotient;
  std::uint64_t remainder = 0;
  for (std::size_t i = Fixed::wordCount; i-- > 0;) {
    remainder = (remainder << 32) | a.words[i];
    quotient.words[i] = static_cast<std::uint32_t>(remainder / divisor);
    remainder %= divisor;
  }
  return quotient;
}

Fixed doubled(const Fixed& a) { return plus(a, a); }

// The fraction a / b, truncated, for a < b: its bits one at a time.
Fixed fractionOfQuotient(Fixed remainder, const Fixed& b) {
  Fixed quotient;
  for (int bit = 32 * Fixed::fractionWords; bit-- > 0;) {
    remainder = doubled(remainder);
    if (!lessThan(remainder, b)) {
      remainder = minus(remainder, b);
      quotient.words[bit / 32] |= std::uint32_t{1} << (bit % 32);
    }
  }
  return quotient;
}

// 2 artanh s = ln((1 + s) / (1 − s)) for 0 ≤ s < 1/3: the series
// 2 (s + s³/3 + s⁵/5 + …), each term at least 3 bits below the one before.
Fixed twiceArtanh(const Fixed& s) {
  const Fixed sSquared = times(s, s);
  Fixed sum = s;
  Fixed power = s;
  for (std::uint32_t odd = 3;; odd += 2) {
    power = times(power, sSquared);
    if (isZero(power)) break;
    sum = plus(sum, dividedBy(power, odd));
  }
  return doubled(sum);
}

// ln(m / c) for 1 ≤ c ≤ m ≤ 2, as 2 artanh((m − c) / (m + c)).
Fixed logarithmOfRatio(const Fixed& m, const Fixed& c) { return twiceArtanh(fractionOfQuotient(minus(m, c), plus(m, c))); }

// m in [1, 2) is reduced by the nearest c = 1 + j/64 below it, whose
// logarithm is in a table; the series then gains 14 bits a term.
constexpr int tableBits = 6;
constexpr std::size_t tableSize = std::size_t{1} << tableBits;
constexpr int topWordShift = 32 - tableBits;

Fixed tableEntry(std::size_t j) {
  Fixed c = wholeNumber(1);
  c.words[Fixed::fractionWords - 1] = static_cast<std::uint32_t>(j) << topWordShift;
  return c;
}

struct LogarithmConstants {
  std::array<Fixed, tableSize> lnOfTableEntry;  // ln(1 + j/64)
  Fixed inverseLn2;                             // 1 / ln 2
  Fixed processorLn2;                           // ln 2 rounded to nearest on 64 bits
};

// The highest set bit of a non-zero magnitude, counted from bit 0 of the
// lowest word.
int topBit(const Fixed& f) {
  for (std::size_t i = Fixed::wordCount; i-- > 0;) {
    if (f.words[i] != 0) return static_cast<int>(32 * i) + 31 - std::countl_zero(f.words[i]);
  }
  return -1;
}

// The 64 bits of f from bit `top` down, and whether any bit below them is set.
std::uint64_t bitsFrom(const Fixed& f, int top, int count) {
  std::uint64_t bits = 0;
  for (int bit = top; bit > top - count; --bit) {
    const bool set = bit >= 0 && (f.words[bit / 32] >> (bit % 32) & 1) != 0;
    bits = (bits << 1) | (set ? 1 : 0);
  }
  return bits;
}

bool anyBitBelow(const Fixed& f, int bit) {
  for (int b = bit - 1; b >= 0; --b) {
    if ((f.words[b / 32] >> (b % 32) & 1) != 0) return true;
  }
  return false;
}

ExtendedFloat roundedToExtended(bool negative, const Fixed& f) {
  if (isZero(f)) return ExtendedFloat();
  const int top = topBit(f);
  constexpr int fractionBits = 32 * Fixed::fractionWords;
  return ExtendedFloat::rounded(negative, top - fractionBits, bitsFrom(f, top, 64), bitsFrom(f, top - 64, 64),
                                anyBitBelow(f, top - 127));
}

const LogarithmConstants& logarithmConstants() {
  static const LogarithmConstants constants = [] {
    LogarithmConstants c;
    const Fixed one = wholeNumber(1);
    for (std::size_t j = 0; j < tableSize; ++j) c.lnOfTableEntry[j] = logarithmOfRatio(tableEntry(j), one);
    const Fixed ln2 = logarithmOfRatio(wholeNumber(2), one);
    // 1 / ln 2 = 1 + (1 − ln 2) / ln 2, a fraction over ln 2 ≈ 0.69.
    c.inverseLn2 = plus(one, fractionOfQuotient(minus(one, ln2), ln2));
    // ln 2 lies in [1/2, 1): its 64 bits end 64 places below the point.
    c.processorLn2 = shiftedUp(roundedToExtended(false, ln2).significand(), 32 * Fixed::fractionWords - 64);
    return c;
  }();
  return constants;
}

}  // namespace

ExtendedFloat extendedLogarithm(ExtendedFloat x) {
  const LogarithmConstants& constants = logarithmConstants();
  // x = m × 2^e with 1 ≤ m < 2: log2 x = e + log2 m, 0 ≤ log2 m < 1.
  const Fixed m = shiftedUp(x.significand(), 32 * Fixed::fractionWords - 63);
  const std::size_t j = m.words[Fixed::fractionWords - 1] >> topWordShift;
  const Fixed lnOfM = plus(constants.lnOfTableEntry[j], logarithmOfRatio(m, tableEntry(j)));
  const Fixed binaryLogOfM = times(lnOfM, constants.inverseLn2);
  const std::int32_t e = x.exponent();
  const Fixed magnitude = e >= 0 ? plus(wholeNumber(static_cast<std::uint32_t>(e)), binaryLogOfM)
                                 : minus(wholeNumber(static_cast<std::uint32_t>(-e)), binaryLogOfM);
  return roundedToExtended(e < 0, times(magnitude, constants.processorLn2));
}

}  // namespace console
