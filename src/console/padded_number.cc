#include "console/padded_number.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "console/text_store.h"

namespace console {

namespace {

// The 7 digits of `value`, "0" in front where needed, two at a time.
void placeSevenDigits(std::uint32_t value, char* text) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t low = value % 100000;
  std::memcpy(text, pairs + 2 * (value / 100000), 2);
  std::memcpy(text + 2, pairs + 2 * (low / 1000), 2);
  std::memcpy(text + 4, pairs + 2 * (low % 1000 / 10), 2);
  text[6] = static_cast<char>('0' + low % 10);
}

// The store bytes of numberToText's result: a sign position and the digits.
constexpr int numberFootprint(int digits) { return TextStore::footprint(1 + digits); }

// The store bytes of the temporaries of the zero-padded digits, by the
// number of digits of the value: the number, its digits and the zeros.
// Looked up, not added up, since every group of a result takes them.
constexpr std::array<int, paddedDigits + 1> zeroPaddedTemporaries = [] {
  std::array<int, paddedDigits + 1> bytes{};
  for (int digits = 1; digits <= paddedDigits; ++digits) {
    bytes[static_cast<std::size_t>(digits)] =
        numberFootprint(digits) + TextStore::footprint(digits) + TextStore::footprint(paddedDigits - digits);
  }
  return bytes;
}();

}  // namespace

int decimalDigits(std::uint32_t value) {
  return 1 + (value >= 10) + (value >= 100) + (value >= 1000) + (value >= 10000) + (value >= 100000) +
         (value >= 1000000);
}

// The number and the blanks are the temporaries: their room is taken before
// the result is made and given back after it, as the steps do.
Text blankPaddedNumber(std::uint32_t value, int width) {
  assert(width > paddedDigits);
  const int digits = decimalDigits(value);
  const TextRoom numberAndBlanks(
      TextRoom::Footprints{numberFootprint(digits) + TextStore::footprint(width - 1 - digits)});
  Text padded = Text::ofLength(width);
  char* text = padded.bytes();
  std::fill_n(text, width - paddedDigits, ' ');
  placeSevenDigits(value, text + width - paddedDigits);
  std::fill_n(text + width - paddedDigits, paddedDigits - digits, ' ');
  return padded;
}

void assignZeroPaddedDigits(Text& text, std::uint32_t value) {
  const int passing = zeroPaddedTemporaries[static_cast<std::size_t>(decimalDigits(value))];
  placeSevenDigits(value, text.replaceWithNew(paddedDigits, passing));
}

}  // namespace console
