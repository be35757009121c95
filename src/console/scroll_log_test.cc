#include "console/scroll_log.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// One byte would repeat after 255: 1553 is stored as 17 and 6, and numberOf reads back 17 + 256 *
// 6.
ScreenRow rowOf(int number) {
  ScreenRow row{};
  row[0].character = static_cast<std::uint8_t>(number % 256);
  row[1].character = static_cast<std::uint8_t>(number / 256);
  return row;
}

int numberOf(const ScreenRow& row) { return row[0].character + 256 * row[1].character; }

TEST(ScrollLog, StartsEmpty) {
  const ScrollLog log;
  EXPECT_EQ(log.count(), 0u);
  EXPECT_EQ(log.firstKept(), 1u);
}

void addRows(ScrollLog& log, int count) {
  for (int i = 0; i < count; ++i) log.add(rowOf(static_cast<int>(log.count()) + 1));
}

testing::AssertionResult keepsUnderTheirNumbers(const ScrollLog& log) {
  for (std::uint64_t number = log.firstKept(); number <= log.count(); ++number) {
    if (numberOf(log.row(number)) != static_cast<int>(number)) {
      return testing::AssertionFailure() << "row " << number << " holds " << numberOf(log.row(number));
    }
  }
  return testing::AssertionSuccess();
}

// A row that was never handed on is kept, however many follow it.
TEST(ScrollLog, KeepsEveryRowNotHandedOn) {
  for (int added : {1, ScrollLog::capacity, ScrollLog::capacity + 1, 3 * ScrollLog::capacity + 17}) {
    ScrollLog log;
    addRows(log, added);
    EXPECT_EQ(log.count(), static_cast<std::uint64_t>(added));
    EXPECT_EQ(log.firstKept(), 1u) << added;
    EXPECT_EQ(log.notHandedOn(), static_cast<std::uint64_t>(added));
    EXPECT_TRUE(keepsUnderTheirNumbers(log));
  }
}

// Once handed on, the latest `capacity` rows stay, for a display that
// draws anew; the rows after them stay until handed on in turn.
TEST(ScrollLog, KeepsACapacityOfRowsHandedOn) {
  ScrollLog log;
  addRows(log, 3 * ScrollLog::capacity + 17);
  log.handOn();
  EXPECT_EQ(log.notHandedOn(), 0u);
  EXPECT_EQ(log.firstKept(), log.count() - ScrollLog::capacity + 1);
  addRows(log, 100);
  EXPECT_EQ(log.firstKept(), log.count() - ScrollLog::capacity + 1) << "the oldest handed-on rows make room";
  const std::uint64_t handedOn = log.count();
  log.handOn();
  addRows(log, 2 * ScrollLog::capacity);
  EXPECT_EQ(log.firstKept(), handedOn + 1) << "the rows not handed on are all kept";
  EXPECT_TRUE(keepsUnderTheirNumbers(log));
}

}  // namespace
}  // namespace console
