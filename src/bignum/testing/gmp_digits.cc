/*
 * Computes exact reference values with GMP for the tests to compare against: decimal strings or
 * doubles go into self-freeing integers, GMP does the arithmetic, and the result leaves as decimal
 * text or binary digits.
 */
#include "bignum/testing/gmp_digits.h"

#include <gmp.h>

namespace bignum {
namespace {

// An mpz_t that frees itself.
class Integer {
 public:
  explicit Integer(std::string_view digits) { mpz_init_set_str(value_, std::string(digits).c_str(), 10); }
  Integer() { mpz_init(value_); }
  ~Integer() { mpz_clear(value_); }
  // A copy would share the same GMP storage, and both destructors would clear it.
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;

  mpz_ptr get() { return value_; }
  std::string digits() const {
    // The size may be one too large in base 10, so the text is cut at the terminator; the 2 leaves
    // room for a sign and that terminator.
    std::string text(mpz_sizeinbase(value_, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, value_);
    text.resize(text.find('\0'));
    return text;
  }

 private:
  mpz_t value_;
};

}  // namespace

std::string gmpPowerDigits(std::string_view x, unsigned long q) {
  Integer base(x);
  Integer power;
  mpz_pow_ui(power.get(), base.get(), q);
  return power.digits();
}

std::string gmpProductDigits(std::string_view a, std::string_view b) {
  Integer left(a);
  Integer right(b);
  Integer product;
  mpz_mul(product.get(), left.get(), right.get());
  return product.digits();
}

std::string weightedSumDigits(std::span<const double> terms, int decimals) {
  Integer sum;
  Integer weight("1");
  Integer step;
  mpz_ui_pow_ui(step.get(), 10, decimals);
  Integer term;
  for (double value : terms) {
    mpz_set_d(term.get(), value);
    // Negative terms subtract, so balanced digits work: {-1, 2} with decimals = 4 gives 20000 − 1
    // = 19999.
    mpz_addmul(sum.get(), term.get(), weight.get());
    mpz_mul(weight.get(), weight.get(), step.get());
  }
  return sum.digits();
}

std::vector<double> exactBinaryDigits(double q) {
  Integer value;
  mpz_set_d(value.get(), q);
  // Exact in base 2, and 1 for zero, which gives {0}.
  std::vector<double> digits(mpz_sizeinbase(value.get(), 2));
  for (std::size_t i = 0; i < digits.size(); ++i) digits[i] = mpz_tstbit(value.get(), i);
  return digits;
}

}  // namespace bignum
