#include "console/padded_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/text_store.h"

namespace console {
namespace {

constexpr int width = 8;  // the widest number and a blank in front

TEST(PaddedNumber, DigitsBehindBlanksOrZeros) {
  struct Case {
    std::uint32_t value;
    int digits;
    const char* blankPadded;
    const char* zeroPadded;
  };
  const Case cases[] = {
      {0, 1, "       0", "0000000"},       {7, 1, "       7", "0000007"},
      {10, 2, "      10", "0000010"},      {99, 2, "      99", "0000099"},
      {149670, 6, "  149670", "0149670"},  {999999, 6, "  999999", "0999999"},
      {1000000, 7, " 1000000", "1000000"}, {2037035, 7, " 2037035", "2037035"},
      {9999999, 7, " 9999999", "9999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decimalDigits(c.value), c.digits) << c.value;
    EXPECT_EQ(blankPaddedNumber(c.value, width).view(), c.blankPadded) << c.value;
    Text zeroPadded;
    assignZeroPaddedDigits(zeroPadded, c.value);
    EXPECT_EQ(zeroPadded.view(), c.zeroPadded) << c.value;
  }
  EXPECT_EQ(blankPaddedNumber(42, 11).view(), "         42");
}

// The text steps that the padded numbers stand for, the reference for the
// room they take in the text store.
Text plainBlankPadded(std::uint32_t value) {
  const Text number = numberToText(value);
  return concatText(repeatChar(std::max(0, width - textLength(number)), " "), number);
}

Text plainZeroPadded(std::uint32_t value) {
  const Text number = numberToText(value);
  const Text digits = rightText(number, textLength(number) - 1);
  return concatText(repeatChar(std::max(0, paddedDigits - textLength(digits)), "0"), digits);
}

Text blankPadded(std::uint32_t value) { return blankPaddedNumber(value, width); }

Text zeroPadded(std::uint32_t value) {
  Text text;
  assignZeroPaddedDigits(text, value);
  return text;
}

// Fills the store's free room with one text and drops it: the texts held
// are moved together, so every run below starts from the same layout.
void settleTextStore() {
  const int free = TextStore::capacity - textStore().bytesInUse();
  if (free > 2) Text filler(std::string(static_cast<std::size_t>(free - 2), 'f'));
}

// After each number: the store's occupancy and where its two held texts
// lie, which a compaction at another moment would change. `remake` gives
// the number text the text of a value.
template <typename Remake>
std::vector<std::uintptr_t> traceOf(Remake remake, int heldLength) {
  settleTextStore();
  const Text held(std::string(static_cast<std::size_t>(std::max(0, heldLength)), 'h'));
  Text number;
  std::vector<std::uintptr_t> trace;
  const std::uint32_t values[] = {0, 7, 42, 149670, 1000000, 9999999, 123, 45678, 5, 2037035};
  for (int round = 0; round < 40; ++round) {
    for (std::uint32_t value : values) {
      remake(number, value);
      trace.push_back(static_cast<std::uintptr_t>(textStore().bytesInUse()));
      trace.push_back(reinterpret_cast<std::uintptr_t>(held.view().data()));
      trace.push_back(reinterpret_cast<std::uintptr_t>(number.view().data()));
    }
  }
  return trace;
}

std::vector<std::uintptr_t> storeTrace(Text (*make)(std::uint32_t), int heldLength) {
  return traceOf([make](Text& number, std::uint32_t value) { number = make(value); }, heldLength);
}

// The padded numbers are made without the steps' temporaries, yet the
// store fills, compacts and empties at exactly the same moments.
TEST(PaddedNumber, TakesTheRoomOfTheTextStepsAtEveryMoment) {
  for (int heldLength : {1, 50, 300}) {
    EXPECT_EQ(storeTrace(blankPadded, heldLength), storeTrace(plainBlankPadded, heldLength)) << heldLength;
    EXPECT_EQ(storeTrace(zeroPadded, heldLength), storeTrace(plainZeroPadded, heldLength)) << heldLength;
  }
}

// The zero-padded digits assigned over the text before, as the display
// makes its groups: the same texts, and the store at every moment as with
// the text steps.
TEST(PaddedNumber, AssignedInPlaceTakesTheRoomOfTheTextStepsAtEveryMoment) {
  for (int heldLength : {1, 50, 300}) {
    std::vector<std::string> inPlace;
    std::vector<std::string> plain;
    const auto remakeInPlace = [&inPlace](Text& number, std::uint32_t value) {
      assignZeroPaddedDigits(number, value);
      inPlace.emplace_back(number.view());
    };
    const auto remakePlainly = [&plain](Text& number, std::uint32_t value) {
      number = plainZeroPadded(value);
      plain.emplace_back(number.view());
    };
    EXPECT_EQ(traceOf(remakeInPlace, heldLength), traceOf(remakePlainly, heldLength)) << heldLength;
    EXPECT_EQ(inPlace, plain) << heldLength;
  }
}

// With the store nearly full, "Out of string space" strikes for the same
// free room as in the text steps.
bool failsWithRoom(Text (*make)(std::uint32_t), int room) {
  settleTextStore();
  const int free = TextStore::capacity - textStore().bytesInUse();
  const Text filler(std::string(static_cast<std::size_t>(std::max(0, free - room - 2)), 'f'));
  try {
    make(149670);
  } catch (const Failure&) {
    return true;
  }
  return false;
}

TEST(PaddedNumber, RunsOutOfStringSpaceWhereTheTextStepsDo) {
  for (int room = 0; room <= 40; room += 2) {
    EXPECT_EQ(failsWithRoom(blankPadded, room), failsWithRoom(plainBlankPadded, room)) << room;
    EXPECT_EQ(failsWithRoom(zeroPadded, room), failsWithRoom(plainZeroPadded, room)) << room;
  }
  EXPECT_TRUE(failsWithRoom(zeroPadded, 30));
  EXPECT_FALSE(failsWithRoom(zeroPadded, 32));
}

}  // namespace
}  // namespace console
