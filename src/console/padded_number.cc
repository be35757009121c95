#include "console/padded_number.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>

#include "console/console.h"
#include "console/text_store.h"

namespace console {

namespace {

// The three digits of each number from 0 to 999, "0" in front where
// needed, and a blank: a group is one digit and two of these, the second
// with its blank.
constexpr auto threeDigitsAndBlank = [] {
  std::array<std::array<char, 4>, 1000> texts{};
  for (std::size_t n = 0; n < texts.size(); ++n) {
    texts[n] = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10),
                ' '};
  }
  return texts;
}();

// The first `length` bytes of the 7 digits of `value` (below 10^7), "0" in
// front where needed, and a blank. The middle three are copied with the
// blank behind them, which the last three then cover.
void placeGroup(std::uint32_t value, char* text, std::size_t length) {
  const std::uint32_t thousands = value / 1000;
  text[0] = static_cast<char>('0' + thousands / 1000);
  std::memcpy(text + 1, threeDigitsAndBlank[thousands % 1000].data(), 4);
  std::memcpy(text + 4, threeDigitsAndBlank[value % 1000].data(), length - 4);
}

// The 7 digits of `value` (below 10^7), "0" in front where needed.
void placeSevenDigits(std::uint32_t value, char* text) { placeGroup(value, text, paddedDigits); }

// The store bytes of numberToText's result: a sign position and the digits.
constexpr int numberFootprint(int digits) { return TextStore::footprint(1 + digits); }

// The store bytes of the temporaries of the zero-padded digits, by the
// number of digits of the value: the number, its digits and the zeros.
constexpr std::array<int, paddedDigits + 1> zeroPaddedTemporaries = [] {
  std::array<int, paddedDigits + 1> bytes{};
  for (int digits = 1; digits <= paddedDigits; ++digits) {
    bytes[static_cast<std::size_t>(digits)] =
        numberFootprint(digits) + TextStore::footprint(digits) + TextStore::footprint(paddedDigits - digits);
  }
  return bytes;
}();

// The table's entry for the digits of `value`, as its first entry and the
// steps between entries that each power of ten reached adds: the compiler
// folds the steps of 0 away, so only the powers where the bytes change are
// compared.
int zeroPaddedTemporaryBytes(std::uint32_t value) {
  int bytes = zeroPaddedTemporaries[1];
  std::uint32_t power = 10;
  for (std::size_t digits = 2; digits <= paddedDigits; ++digits, power *= 10) {
    bytes += (value >= power) * (zeroPaddedTemporaries[digits] - zeroPaddedTemporaries[digits - 1]);
  }
  return bytes;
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
    const std::span<const double> piece = values.last(count);
    for (std::size_t i = 0; i < count; ++i) {
      placeGroup(wholeValue(piece[count - 1 - i]), groups.data() + i * groupLength, groupLength);
    }
    // Read forwards, so that the compiler computes several at once.
    for (std::size_t i = 0; i < count; ++i) passing[count - 1 - i] = zeroPaddedTemporaryBytes(wholeValue(piece[i]));
    const auto assigned = static_cast<std::size_t>(text.replaceInTurn(paddedDigits, std::span(passing).first(count)));
    if (assigned > 0) std::memcpy(text.bytes(), groups.data() + (assigned - 1) * groupLength, paddedDigits);
    printBlankEndedItems(TextView(groups.data(), assigned * groupLength), paddedDigits);
    if (assigned < count) assignZeroPaddedDigits(text, wholeValue(values[values.size() - 1 - assigned]));
    values = values.first(values.size() - count);
  }
}

}  // namespace console
