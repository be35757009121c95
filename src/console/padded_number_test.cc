#include "console/padded_number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/failure.h"
#include "console/number_format.h"
#include "console/testing/console_fixture.h"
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
      {0, 1, "       0", "0000000"},       {7, 1, "       7", "0000007"},       {10, 2, "      10", "0000010"},
      {99, 2, "      99", "0000099"},      {149670, 6, "  149670", "0149670"},  {999999, 6, "  999999", "0999999"},
      {1000000, 7, " 1000000", "1000000"}, {2037035, 7, " 2037035", "2037035"}, {9999999, 7, " 9999999", "9999999"},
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

// Every value a group can hold, against a decimal counter: its digits and
// how many there are.
TEST(PaddedNumber, EveryValueBelowTenToTheSevenGetsItsSevenDigits) {
  std::string counter(paddedDigits, '0');
  Text text;
  for (std::uint32_t value = 0; value < 10000000; ++value) {
    assignZeroPaddedDigits(text, value);
    if (text.view() != counter) FAIL() << value << " gave " << text.view();
    const auto leadingZeros = static_cast<int>(std::min(counter.find_first_not_of('0'), counter.size() - 1));
    if (decimalDigits(value) != paddedDigits - leadingZeros) FAIL() << value << " counted " << decimalDigits(value);
    for (int at = paddedDigits - 1; at >= 0 && ++counter[static_cast<std::size_t>(at)] > '9'; --at) {
      counter[static_cast<std::size_t>(at)] = '0';
    }
  }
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

// The texts around the group text when a run of groups starts: one held
// text; the group text of `groupTextLength` characters made before it or
// after it (so that it lies below it or on top); a text released below
// them all, so that the first compaction moves them; a text released right
// below the group text; the room of a temporary of `roomLength`
// characters kept throughout.
struct Scene {
  int heldLength;
  int groupTextLength = 0;
  bool groupTextBelowHeld = false;
  bool releasedBelowAll = false;
  bool releasedBelowGroupText = false;
  int roomLength = 0;
};

class PaddedGroupsTest : public fixtures::ConsoleFixture {
 protected:
  // After `print` has printed `values` into groupText, or failed: what it
  // printed, its failure, the store's occupancy, where the texts lie and
  // what groupText holds.
  template <typename Print>
  std::vector<std::string> afterRun(const Scene& scene, std::span<const double> values, Print print) {
    stream_ = StreamOutput();
    useStream();
    settleTextStore();
    std::optional<Text> belowAll;
    if (scene.releasedBelowAll) belowAll.emplace(std::string(30, 'r'));
    Text groupText;
    std::optional<Text> belowGroupText;
    const auto makeGroupText = [&] {
      if (scene.groupTextLength == 0) return;
      if (scene.releasedBelowGroupText) belowGroupText.emplace(std::string(20, 'b'));
      groupText = Text(std::string(static_cast<std::size_t>(scene.groupTextLength), 'g'));
    };
    if (scene.groupTextBelowHeld) makeGroupText();
    const Text held(std::string(static_cast<std::size_t>(scene.heldLength), 'h'));
    if (!scene.groupTextBelowHeld) makeGroupText();
    belowAll.reset();
    belowGroupText.reset();
    std::optional<TextRoom> room;
    if (scene.roomLength > 0) room.emplace(scene.roomLength);
    std::string failure = "none";
    try {
      print(groupText, values);
    } catch (const Failure& raised) {
      failure = std::to_string(static_cast<int>(raised.code));
    }
    return {stream_.pending(),
            failure,
            std::to_string(textStore().bytesInUse()),
            std::to_string(reinterpret_cast<std::uintptr_t>(held.view().data())),
            std::to_string(reinterpret_cast<std::uintptr_t>(groupText.view().data())),
            std::string(groupText.view())};
  }

  // The steps that printZeroPaddedGroups stands for, group by group.
  static void printPlainly(Text& groupText, std::span<const double> values) {
    for (std::size_t j = values.size(); j-- > 0;) {
      groupText = plainZeroPadded(static_cast<std::uint32_t>(values[j]));
      printText(groupText);
      printBlanks(1);
    }
  }

  template <typename Check>
  void forEachRunOf(std::span<const double> values, const Scene& scene, Check check) {
    for (std::size_t count = 1; count <= values.size(); ++count) {
      const std::span<const double> run = values.last(count);
      check(afterRun(scene, run, printZeroPaddedGroups), afterRun(scene, run, printPlainly), count);
    }
  }
};

// Values of every digit count, printed from the last one down.
std::vector<double> mixedValues(std::size_t count) {
  const double pattern[] = {0, 7, 42, 149670, 1000000, 9999999, 123, 45678, 5, 2037035, 3205376, 8608626};
  std::vector<double> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(pattern[i % std::size(pattern)]);
  return values;
}

// A run of groups, of every length up to more than two of the pieces it
// is printed in: the same groups, the same store occupancy, the texts
// where the plain steps leave them (so compactions came at the same
// moments), around texts that lie every way a run can find them.
TEST_F(PaddedGroupsTest, RunOfGroupsLeavesWhatThePlainStepsLeave) {
  const std::vector<double> values = mixedValues(150);
  const Scene scenes[] = {
      {.heldLength = 1},
      {.heldLength = 50},
      {.heldLength = 300},
      {.heldLength = 1, .groupTextLength = 7, .groupTextBelowHeld = true},
      {.heldLength = 120, .groupTextLength = 7, .groupTextBelowHeld = true, .releasedBelowAll = true},
      {.heldLength = 1, .releasedBelowAll = true},
      {.heldLength = 60, .roomLength = 12},
      {.heldLength = 200,
       .groupTextLength = 7,
       .groupTextBelowHeld = true,
       .releasedBelowAll = true,
       .releasedBelowGroupText = true,
       .roomLength = 12},
      // On top of the latest free block from the start; there too, but
      // shorter than a group; and ending a group's length below the top.
      {.heldLength = 40, .groupTextLength = 7, .releasedBelowGroupText = true},
      {.heldLength = 40, .groupTextLength = 3, .releasedBelowGroupText = true},
      {.heldLength = 40, .groupTextLength = 3, .releasedBelowGroupText = true, .roomLength = 2},
  };
  for (const Scene& scene : scenes) {
    forEachRunOf(values, scene, [&scene](const auto& run, const auto& plain, std::size_t count) {
      EXPECT_EQ(run, plain) << "held " << scene.heldLength << ", " << count << " groups";
    });
  }
}

// With little room left, "Out of string space" strikes at the first group
// whose temporaries take more than the room, after the groups before it
// have been printed, as in the plain steps. (Where the texts lie after the
// failure is not compared: the program ends with it, and the plain steps
// may have moved them together while making a temporary.)
TEST_F(PaddedGroupsTest, RunOutOfStringSpaceAtTheSameGroup) {
  std::vector<double> growing;  // from the last: digit counts that grow along the run
  for (const double value : {9999999.0, 45678.0, 1234.0, 42.0, 5.0}) growing.insert(growing.end(), 30, value);
  // One group of seven digits after small ones, at the end of a piece of
  // the run, at the start of the next and at the end of the run.
  std::vector<std::vector<double>> runs = {growing};
  for (const std::size_t before : {63, 64, 149}) {
    std::vector<double> values(before + 1, 5.0);
    values.front() = 9999999;
    runs.push_back(values);
  }
  int failedWithinTheRun = 0;
  for (const std::vector<double>& values : runs) {
    for (int heldLength = 380; heldLength <= 440; heldLength += 2) {
      for (const int roomLength : {0, 12}) {
        const Scene scene{.heldLength = heldLength, .roomLength = roomLength};
        auto run = afterRun(scene, values, printZeroPaddedGroups);
        auto plain = afterRun(scene, values, printPlainly);
        if (plain[1] != "none") {
          run.resize(3);
          plain.resize(3);
        }
        EXPECT_EQ(run, plain) << values.size() << " groups, held " << heldLength << ", room " << roomLength;
        if (run[1] != "none" && !run[0].empty()) ++failedWithinTheRun;
      }
    }
  }
  EXPECT_GE(failedWithinTheRun, 8);
}

}  // namespace
}  // namespace console
