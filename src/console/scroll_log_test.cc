/*
 * Checks the log's counting and overwriting with rows that carry their own number in their first
 * two cells.
 */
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

// Past its capacity the log keeps the latest rows under their running numbers.
TEST(ScrollLog, KeepsTheLatestRowsUnderTheirNumbers) {
  // Covers a part-filled log, a full one, the first overwrite and several rounds: after 1553 rows
  // the oldest kept is 1042.
  for (int added : {1, ScrollLog::capacity, ScrollLog::capacity + 1, 3 * ScrollLog::capacity + 17}) {
    ScrollLog log;
    for (int number = 1; number <= added; ++number) log.add(rowOf(number));
    EXPECT_EQ(log.count(), static_cast<std::uint64_t>(added));
    EXPECT_EQ(log.firstKept(), static_cast<std::uint64_t>(std::max(1, added - ScrollLog::capacity + 1)));
    for (std::uint64_t number = log.firstKept(); number <= log.count(); ++number) {
      ASSERT_EQ(numberOf(log.row(number)), static_cast<int>(number)) << added;
    }
  }
}

}  // namespace
}  // namespace console
