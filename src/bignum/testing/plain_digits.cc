#include "bignum/testing/plain_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace bignum::plain {

namespace {

// A whole number of 0 or more.
class DecimalInteger {
 public:
  explicit DecimalInteger(std::uint64_t value = 0);
  // `digits` in decimal, leading zeros allowed; the empty text is 0.
  static DecimalInteger fromDigits(std::string_view digits);

  // The decimal digits without leading zeros ("0" for zero).
  std::string digits() const;

  friend DecimalInteger operator*(const DecimalInteger& a, const DecimalInteger& b);
  DecimalInteger& operator+=(const DecimalInteger& other);
  // `other` taken away; it is not larger than this number.
  DecimalInteger& operator-=(const DecimalInteger& other);
  friend bool operator<(const DecimalInteger& a, const DecimalInteger& b);

 private:
  static constexpr std::uint32_t limbBase = 1'000'000'000;
  void dropZeroTop();

  std::vector<std::uint32_t> limbs_;  // least significant first; no zero limb on top
};

DecimalInteger::DecimalInteger(std::uint64_t value) {
  for (; value != 0; value /= limbBase) limbs_.push_back(static_cast<std::uint32_t>(value % limbBase));
}

DecimalInteger DecimalInteger::fromDigits(std::string_view digits) {
  DecimalInteger number;
  for (std::size_t end = digits.size(); end > 0;) {
    const std::size_t begin = end >= 9 ? end - 9 : 0;
    std::uint32_t limb = 0;
    for (std::size_t i = begin; i < end; ++i) limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    number.limbs_.push_back(limb);
    end = begin;
  }
  number.dropZeroTop();
  return number;
}

std::string DecimalInteger::digits() const {
  if (limbs_.empty()) return "0";
  std::string text = std::to_string(limbs_.back());
  for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
    const std::string part = std::to_string(*limb);
    text.append(9 - part.size(), '0');
    text += part;
  }
  return text;
}

DecimalInteger operator*(const DecimalInteger& a, const DecimalInteger& b) {
  DecimalInteger product;
  if (a.limbs_.empty() || b.limbs_.empty()) return product;
  const std::size_t size = a.limbs_.size() + b.limbs_.size();
  product.limbs_.resize(size);
  // Column by column, each column's value held as high × limbBase + low:
  // every product (below limbBase²) adds its quotient by limbBase to high
  // and its remainder to low, so with n products both stay below
  // (n + 1) × limbBase, far inside 64 bits (32-bit targets have no 128-bit
  // integer).
  std::uint64_t carry = 0;
  for (std::size_t column = 0; column < size; ++column) {
    std::uint64_t low = carry % DecimalInteger::limbBase;
    std::uint64_t high = carry / DecimalInteger::limbBase;
    const std::size_t first = column >= b.limbs_.size() ? column - b.limbs_.size() + 1 : 0;
    const std::size_t last = std::min(column, a.limbs_.size() - 1);
    for (std::size_t i = first; i <= last; ++i) {
      const std::uint64_t term = static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[column - i];
      low += term % DecimalInteger::limbBase;
      high += term / DecimalInteger::limbBase;
    }
    product.limbs_[column] = static_cast<std::uint32_t>(low % DecimalInteger::limbBase);
    carry = high + low / DecimalInteger::limbBase;
  }
  product.dropZeroTop();
  return product;
}

DecimalInteger& DecimalInteger::operator+=(const DecimalInteger& other) {
  limbs_.resize(std::max(limbs_.size(), other.limbs_.size()) + 1);
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint32_t sum = limbs_[i] + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
    carry = sum >= limbBase ? 1 : 0;
    limbs_[i] = sum - carry * limbBase;
  }
  dropZeroTop();
  return *this;
}

DecimalInteger& DecimalInteger::operator-=(const DecimalInteger& other) {
  std::uint32_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint32_t taken = (i < other.limbs_.size() ? other.limbs_[i] : 0) + borrow;
    borrow = limbs_[i] < taken ? 1 : 0;
    limbs_[i] = limbs_[i] + borrow * limbBase - taken;
  }
  dropZeroTop();
  return *this;
}

bool operator<(const DecimalInteger& a, const DecimalInteger& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size();
  return std::lexicographical_compare(a.limbs_.rbegin(), a.limbs_.rend(), b.limbs_.rbegin(), b.limbs_.rend());
}

void DecimalInteger::dropZeroTop() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

// x^q by square-and-multiply.
DecimalInteger power(const DecimalInteger& x, unsigned long q) {
  DecimalInteger result(1);
  DecimalInteger square = x;
  for (; q != 0; q >>= 1) {
    if (q & 1) result = result * square;
    if (q > 1) square = square * square;
  }
  return result;
}

}  // namespace

std::string powerDigits(std::string_view x, unsigned long q) {
  return power(DecimalInteger::fromDigits(x), q).digits();
}

std::string productDigits(std::string_view a, std::string_view b) {
  return (DecimalInteger::fromDigits(a) * DecimalInteger::fromDigits(b)).digits();
}

std::string weightedSumDigits(std::span<const double> terms, int decimals) {
  std::string tenToTheDecimals(static_cast<std::size_t>(decimals) + 1, '0');
  tenToTheDecimals[0] = '1';
  const DecimalInteger weightStep = DecimalInteger::fromDigits(tenToTheDecimals);
  // The positive terms and the magnitudes of the negative ones summed
  // apart; the smaller sum taken from the larger at the end.
  DecimalInteger sum, negativeSum;
  for (auto term = terms.rbegin(); term != terms.rend(); ++term) {
    sum = sum * weightStep;
    negativeSum = negativeSum * weightStep;
    (*term < 0 ? negativeSum : sum) += DecimalInteger(static_cast<std::uint64_t>(std::fabs(*term)));
  }
  if (!(sum < negativeSum)) return (sum -= negativeSum).digits();
  std::string digits = (negativeSum -= sum).digits();
  digits.insert(digits.begin(), '-');
  return digits;
}

// q = m · 2^e with m a whole number of 53 bits: m's bits, e places up.
std::vector<double> binaryDigits(double q) {
  int exponent = 0;
  const double fraction = std::frexp(q, &exponent);
  const auto significand = static_cast<unsigned long long>(std::ldexp(fraction, 53));
  std::vector<double> digits;
  for (int bit = 0; bit < exponent; ++bit) {
    const int fromSignificand = bit - (exponent - 53);
    digits.push_back(fromSignificand >= 0 && ((significand >> fromSignificand) & 1) ? 1 : 0);
  }
  return digits;
}

}  // namespace bignum::plain
