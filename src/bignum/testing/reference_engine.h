// A plain transcription of the limb conversion and of the square-and-multiply
// steps, with a division and a carry in every inner step and the square as a
// full product: the reference that the fast engine must equal limb for limb
// and top for top. Used by the tests and the benchmark only.
//
// Its stores are sized when it is made. With the original capacities it also
// tells which pairs stay within them; with the program's capacities it runs
// every pair the 14000-digit limit admits whose base has no zero limb at its
// top.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace bignum {

struct StoreCapacities {
  int base;
  int result;
  int square;
  int exponentBits;
  int power;
  int product;
};

// The six stores as the calculator first had them.
inline constexpr StoreCapacities originalCapacities{41, 2151, 1491, 41, 1491, 2151};
// As large as the program's own limb stores (the bits as in the original).
inline constexpr StoreCapacities programCapacities{2151, 2151, 2151, 41, 2151, 2151};

class ReferenceEngine {
 public:
  explicit ReferenceEngine(StoreCapacities capacities);

  // Converts the digits of x, takes the binary digits of q (a whole number of
  // at least 1) and runs every step. Returns false, before writing, as soon as
  // a write would pass the end of a store.
  bool run(std::string_view digits, double q);

  std::span<const double> power() const;   // powerLimbs(0 .. powerTop)
  std::span<const double> result() const;  // resultLimbs(0 .. resultTop)
  int bitCount() const { return static_cast<int>(bitCount_); }

 private:
  bool textToLimbs(std::string_view digits);
  bool binaryDigits(double q);
  void initialState();
  bool squarePower();
  bool multiplyResult();
  void limbProduct(const std::vector<double>& rows, double rowTop, const std::vector<double>& columns, double columnTop,
                   std::vector<double>& target);

  std::vector<double> baseLimbs_;
  std::vector<double> resultLimbs_;
  std::vector<double> squareScratch_;
  std::vector<double> exponentBits_;
  std::vector<double> powerLimbs_;
  std::vector<double> productScratch_;
  double baseTop_ = 0;
  double powerTop_ = 0;
  double resultTop_ = 0;
  double bitCount_ = 0;
};

}  // namespace bignum
