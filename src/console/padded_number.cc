#include "console/padded_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "console/console.h"
#include "console/text_store.h"

namespace console {

namespace {

// The 8 decimal digits of `value` (below 10^8), "0" in front where needed,
// the first in the lowest byte of the word, computed in its lanes: the two
// halves of 4 digits in 32-bit lanes, split into pairs in 16-bit lanes,
// then into single digits in bytes. Each quotient is a multiply and shift,
// exact for the lane's range: x·10486 >> 20 = x / 100 for x < 10^4, and
// x·103 >> 10 = x / 10 for x < 100 (the tests check every value below
// 10^7); no lane's product reaches the next lane.
std::uint64_t eightDigits(std::uint32_t value) {
  const std::uint64_t halves = value / 10000 | std::uint64_t{value % 10000} << 32;
  const std::uint64_t hundreds = (halves * 10486) >> 20 & 0x0000007F0000007F;
  const std::uint64_t pairs = (halves - 100 * hundreds) << 16 | hundreds;
  const std::uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000F;
  const std::uint64_t digits = (pairs - 10 * tens) << 8 | tens;
  return digits + 0x3030303030303030;
}

// The bytes of a group as they lie in memory: the 7 digits of `value`
// (below 10^7), "0" in front where needed, and a blank.
std::uint64_t groupBytesOf(std::uint32_t value) {
  const std::uint64_t group = eightDigits(value) >> 8 | std::uint64_t{' '} << 56;
  if constexpr (std::endian::native == std::endian::big) return __builtin_bswap64(group);
  return group;
}

// The 7 digits of `value` (below 10^7), "0" in front where needed.
void placeSevenDigits(std::uint32_t value, char* text) {
  const std::uint64_t group = groupBytesOf(value);
  std::memcpy(text, &group, paddedDigits);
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

int zeroPaddedTemporaryBytes(std::uint32_t value) {
  return zeroPaddedTemporaries[static_cast<std::size_t>(decimalDigits(value))];
}

std::uint32_t wholeValue(double value) { return static_cast<std::uint32_t>(value); }

// A run of groups goes in pieces of this many, each made, assigned and
// printed before the next.
constexpr std::size_t groupsPerPiece = 64;
constexpr std::size_t groupLength = paddedDigits + 1;  // the digits and a blank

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
  placeSevenDigits(value, text.replaceWithNew(paddedDigits, zeroPaddedTemporaryBytes(value)));
}

// Piece by piece: the groups' bytes and the store bytes of their
// temporaries first; then all the assignments the store has room for, the
// text left holding the last of them, and those groups printed; then the
// next assignment, if there is one without room, fails.
void printZeroPaddedGroups(Text& text, std::span<const double> values) {
  std::array<char, groupsPerPiece * groupLength> groups;
  std::array<int, groupsPerPiece> passing;
  while (!values.empty()) {
    const std::size_t count = std::min(values.size(), groupsPerPiece);
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t value = wholeValue(values[values.size() - 1 - i]);
      const std::uint64_t group = groupBytesOf(value);
      std::memcpy(groups.data() + i * groupLength, &group, groupLength);
      passing[i] = zeroPaddedTemporaryBytes(value);
    }
    const auto assigned = static_cast<std::size_t>(text.replaceInTurn(
        paddedDigits, static_cast<int>(count), [&passing](int i) { return passing[static_cast<std::size_t>(i)]; }));
    if (assigned > 0) std::memcpy(text.bytes(), groups.data() + (assigned - 1) * groupLength, paddedDigits);
    printBlankEndedItems(TextView(groups.data(), assigned * groupLength), paddedDigits);
    if (assigned < count) assignZeroPaddedDigits(text, wholeValue(values[values.size() - 1 - assigned]));
    values = values.first(values.size() - count);
  }
}

}  // namespace console
