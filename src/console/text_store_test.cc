#include "console/text_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/failure.h"
#include "console/text.h"

namespace console {
namespace {

// Every test starts and ends with nothing stored: the texts of a test must
// all give their bytes back.
class TextStoreTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(textStore().bytesInUse(), 0); }
  void TearDown() override { EXPECT_EQ(textStore().bytesInUse(), 0); }

  template <typename Operation>
  static void expectOutOfStringSpace(Operation operation) {
    try {
      operation();
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::outOfStringSpace);
    }
  }
};

// Characters that differ from position to position, so a text read from a
// stale place shows.
std::string pattern(int length, char first) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(first + i % 23);
  return text;
}

TEST(TextStoreFootprint, RoundsUpToEvenPlusTwo) {
  const int cases[][2] = {{0, 0}, {1, 4}, {2, 4}, {3, 6}, {226, 228}, {227, 230}, {456, 458}};
  for (const auto& c : cases) EXPECT_EQ(TextStore::footprint(c[0]), c[1]) << c[0];
}

TEST_F(TextStoreTest, FillsToExactlyTheCapacity) {
  const Text text(std::string(226, 'x'));
  const Text copy(std::string(227, 'y'));  // 228 + 230 = 458
  EXPECT_EQ(textStore().bytesInUse(), TextStore::capacity);
  expectOutOfStringSpace([] { Text one("z"); });
  EXPECT_EQ(textStore().bytesInUse(), TextStore::capacity);
}

TEST_F(TextStoreTest, OneByteTooMany) {
  const Text text(std::string(227, 'x'));
  expectOutOfStringSpace([] { Text copy(std::string(228, 'y')); });  // 230 + 230 = 460
  EXPECT_EQ(textStore().bytesInUse(), 230);
}

TEST_F(TextStoreTest, EmptyTextsTakeNothing) {
  const Text empty;
  const Text fromEmptyView{TextView()};
  Text copy = empty;
  EXPECT_EQ(textStore().bytesInUse(), 0);
  EXPECT_EQ(copy.length(), 0);
}

TEST_F(TextStoreTest, EverySmallestTextFindsASlot) {
  std::vector<Text> texts;
  for (int i = 0; i < TextStore::capacity / 4; ++i) texts.emplace_back(std::string(1, static_cast<char>('A' + i % 26)));
  EXPECT_EQ(textStore().bytesInUse(), 456);
  expectOutOfStringSpace([] { Text one("z"); });
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) EXPECT_EQ(texts[i].view()[0], 'A' + i % 26) << i;
}

TEST_F(TextStoreTest, CompactionKeepsEveryTextAndItsBytes) {
  const Text first(pattern(100, 'a'));
  auto middle = std::make_unique<Text>(pattern(100, 'b'));
  const Text last(pattern(150, 'c'));
  middle.reset();  // a hole of 102 bytes below `last`
  // 102 + 152 + 202 = 456 fit, but only 458 − 356 = 102 bytes lie free above.
  const Text added(pattern(200, 'd'));
  EXPECT_EQ(textStore().bytesInUse(), 456);
  EXPECT_EQ(first.view(), pattern(100, 'a'));
  EXPECT_EQ(last.view(), pattern(150, 'c'));
  EXPECT_EQ(added.view(), pattern(200, 'd'));
}

// A room counts and fails as a text of its length does, and a compaction
// while it is held keeps its bytes taken and every text's bytes intact;
// given back, its bytes are free again.
TEST_F(TextStoreTest, RoomCountsAsATextOfItsLength) {
  {
    const TextRoom room(226);
    EXPECT_EQ(textStore().bytesInUse(), 228);
    expectOutOfStringSpace([] { TextRoom tooMuch(229); });  // 228 + 232 = 460
    const Text rest(std::string(227, 'y'));                 // 228 + 230 = 458
    EXPECT_EQ(textStore().bytesInUse(), TextStore::capacity);
  }
  EXPECT_EQ(textStore().bytesInUse(), 0);

  const Text first(pattern(100, 'a'));
  auto hole = std::make_unique<Text>(pattern(100, 'b'));
  const TextRoom room(50);
  const Text last(pattern(100, 'c'));
  hole.reset();
  // 102 + 52 + 102 + 200 = 456 fit, but only 458 - 356 = 102 bytes lie free above.
  const Text added(pattern(198, 'd'));
  EXPECT_EQ(textStore().bytesInUse(), 456);
  expectOutOfStringSpace([] { Text one("z"); });
  EXPECT_EQ(first.view(), pattern(100, 'a'));
  EXPECT_EQ(last.view(), pattern(100, 'c'));
  EXPECT_EQ(added.view(), pattern(198, 'd'));
}

// Each operation makes its result from a text that the compaction for that
// very result moves.
TEST_F(TextStoreTest, ResultFromATextThatMovesWhileItIsMade) {
  const std::string source = pattern(200, 'a');
  const struct {
    const char* name;
    std::function<Text(const Text&)> operation;
    std::string expected;
  } cases[] = {
      {"rightText", [](const Text& t) { return rightText(t, 150); }, source.substr(50)},
      {"leftText", [](const Text& t) { return leftText(t, 150); }, source.substr(0, 150)},
      {"midText", [](const Text& t) { return midText(t, 31, 150); }, source.substr(30, 150)},
      {"view", [](const Text& t) { return Text(t.view()); }, source},
      {"copy", [](const Text& t) { return Text(t); }, source},
      {"concatText", [](const Text& t) { return concatText(t, Text("!")); }, source + "!"},
  };
  for (const auto& c : cases) {
    auto hole = std::make_unique<Text>(pattern(150, 'b'));
    const Text moving(source);
    hole.reset();  // 152 free below `moving`, 104 above it
    EXPECT_EQ(c.operation(moving).view(), c.expected) << c.name;
    EXPECT_EQ(moving.view(), source) << c.name;
  }
}

TEST_F(TextStoreTest, CopyAssignmentNeedsRoomForTheNewValueFirst) {
  Text held(pattern(200, 'a'));
  held = held;  // 202 + 202 fit while both exist
  EXPECT_EQ(held.view(), pattern(200, 'a'));
  EXPECT_EQ(textStore().bytesInUse(), 202);

  // Only 54 bytes free: the copy cannot exist beside the old value, though
  // the result alone would fit.
  Text other(pattern(200, 'b'));
  expectOutOfStringSpace([&] { other = held; });
  expectOutOfStringSpace([&] { other = other; });
  EXPECT_EQ(other.view(), pattern(200, 'b'));
  EXPECT_EQ(textStore().bytesInUse(), 404);
}

TEST_F(TextStoreTest, MoveTakesTheTextOverWithoutACopy) {
  Text made = leftText(Text(pattern(220, 'a')), 220);  // 222 for the argument, then 222 for the result
  EXPECT_EQ(textStore().bytesInUse(), 222);
  Text taker(std::move(made));
  EXPECT_EQ(made.length(), 0);
  const Text filler(pattern(230, 'b'));  // 222 + 232 = 454: room for no copy
  made = std::move(taker);
  EXPECT_EQ(made.view(), pattern(220, 'a'));
  EXPECT_EQ(textStore().bytesInUse(), 454);
}

TEST_F(TextStoreTest, TemporariesGiveTheirBytesBack) {
  const Text held(pattern(60, 'a'));
  for (int i = 0; i < 50; ++i) {
    const bool same = textEquals(concatText(leftText(held, i), rightText(held, 60 - i)), held);
    EXPECT_TRUE(same) << i;
    EXPECT_EQ(textStore().bytesInUse(), 62) << i;
  }
}

// Texts made, rooms taken and texts and rooms given back in a mixed order:
// released neighbours are joined into free runs, which must never swallow
// a stored text nor a room still growing. Every text keeps its bytes, the
// texts keep their order in the store, and a full store holds them back to
// back from its start.
TEST_F(TextStoreTest, MixedReleasesKeepEveryTextAndTheirOrder) {
  std::mt19937 random(2026);
  struct Held {
    std::unique_ptr<Text> text;
    std::string bytes;
  };
  std::vector<Held> held;  // in the order they lie
  std::vector<std::unique_ptr<TextRoom>> rooms;
  const auto expectIntact = [&](int step) {
    for (std::size_t i = 0; i < held.size(); ++i) {
      ASSERT_EQ(held[i].text->view(), held[i].bytes) << "step " << step << ", text " << i;
      if (i == 0) continue;
      ASSERT_GE(held[i].text->view().data() - held[i - 1].text->view().data(),
                TextStore::footprint(held[i - 1].text->length()))
          << "step " << step << ", text " << i;
    }
  };
  for (int step = 0; step < 5000; ++step) {
    const int length = static_cast<int>(random() % 60) + 1;
    switch (random() % 6) {
      case 0:
      case 1:
        if (!held.empty()) held.erase(held.begin() + static_cast<std::ptrdiff_t>(random() % held.size()));
        break;
      case 2:
        if (textStore().fits(length)) rooms.push_back(std::make_unique<TextRoom>(length));
        break;
      case 3:
        if (!rooms.empty()) rooms.erase(rooms.begin() + static_cast<std::ptrdiff_t>(random() % rooms.size()));
        break;
      default:
        if (textStore().fits(length)) {
          std::string bytes = pattern(length, static_cast<char>('a' + step % 26));
          held.push_back(Held{std::make_unique<Text>(bytes), std::move(bytes)});
        }
    }
    expectIntact(step);
  }
  rooms.clear();
  const int free = TextStore::capacity - textStore().bytesInUse();
  if (free >= 4) {
    std::string bytes(static_cast<std::size_t>(free - 2), 'z');
    held.push_back(Held{std::make_unique<Text>(bytes), bytes});
  }
  expectIntact(-1);
  ASSERT_EQ(textStore().bytesInUse(), TextStore::capacity);
  for (std::size_t i = 1; i < held.size(); ++i) {
    EXPECT_EQ(held[i].text->view().data() - held[i - 1].text->view().data(),
              TextStore::footprint(held[i - 1].text->length()))
        << i;
  }
}

// What the line input asks before it takes an item: a text that fills the
// store to its last byte still fits, one that needs two bytes more does not.
TEST_F(TextStoreTest, FitsUpToTheLastByte) {
  const Text held(std::string(226, 'x'));  // 228 bytes
  const struct {
    int length;
    bool fits;
  } cases[] = {{227, true}, {228, true}, {229, false}};  // 230, 230 and 232 bytes more
  for (const auto& c : cases) EXPECT_EQ(textStore().fits(c.length), c.fits) << c.length;
}

}  // namespace
}  // namespace console
