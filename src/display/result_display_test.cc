#include "display/result_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/number_format.h"
#include "console/testing/console_fixture.h"
#include "console/text_store.h"
#include "display/testing/limbs_from_top.h"

namespace display {
namespace {

using console::Text;
using fixtures::limbsFromTop;

const std::vector<double> twoTo100 = limbsFromTop({126, 7650600, 2282294, 149670, 3205376});
const std::vector<double> twoTo300 = limbsFromTop({2037035, 8608626, 8445688, 4093781, 6105146, 8393665, 9362506,
                                                   3614044, 9354381, 2997633, 3670618, 3397376});

class ResultDisplayTest : public console::fixtures::ConsoleFixture {};

TEST_F(ResultDisplayTest, TwoToTheHundredLineByLineWithColours) {
  type("\r");
  showResult(twoTo100, Text("2"), 2, 100);

  const std::vector<std::string> expected = {
      std::string(" ").append(78, '-'),  // GCC 12 warns falsely about " " + std::string(78, '-') here
      " se si vuole vedere tutto in una volta il valore completo di 2 ^ 100",
      " battere solo il tasto Invio",
      "",
      " se invece si vuole vedere il valore di 2 ^ 100 a gruppi susseguentisi di",
      " di 7 cifre  alla volta battere sulla tastiera 123 e quindi ripetutamente",
      " il tasto Invio",
      "",
      "?",
      "",
      std::string(31, ' ') + "2 ^ 100 =",
      "",
      "     126 7650600 2282294 0149670 3205376",
  };
  for (int r = 1; r <= static_cast<int>(expected.size()); ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
  // The blank after the last group is placed; nothing ends the line.
  EXPECT_EQ(screen_.cursorRow(), 13);
  EXPECT_EQ(screen_.cursorColumn(), 42);

  for (int r : {1, 2, 3}) EXPECT_EQ(colour(r, 2), 14) << "row " << r;
  for (int r : {5, 6, 7}) EXPECT_EQ(colour(r, 2), 12) << "row " << r;
  EXPECT_EQ(colour(9, 1), 15);
  EXPECT_EQ(colour(11, 32), 15);
  EXPECT_EQ(colour(13, 6), 15);
}

TEST_F(ResultDisplayTest, AFullLineOfGroupsPushesItsBlankOntoTheNextLine) {
  type("\r");
  showResult(twoTo300, Text("2"), 2, 300);

  const std::string first = row(13);
  EXPECT_EQ(first, " 2037035 8608626 8445688 4093781 6105146 8393665 9362506 3614044 9354381 2997633");
  EXPECT_EQ(first.size(), 80u);
  EXPECT_EQ(row(14), " 3670618 3397376");
}

TEST_F(ResultDisplayTest, RedirectedLineGrowsPastColumn80ThenTheNextGroupStartsANewLine) {
  useStream();
  type("\r");
  showResult(twoTo300, Text("2"), 2, 300);

  const std::string& bytes = stream_.pending();
  const std::string tail =
      "\r\n\r\n 2037035 8608626 8445688 4093781 6105146 8393665 9362506 3614044 9354381 2997633 \r\n"
      "3670618 3397376 ";
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

// Records the result line each time the display waits for a key, keyed by
// the key that then ends the wait.
class WatchedKeys : public console::ScriptedKeySource {
 public:
  explicit WatchedKeys(std::function<std::string()> look) : look_(std::move(look)) {}
  std::optional<console::KeyEvent> next(console::Wait wait) override {
    const std::string seen = look_();
    std::optional<console::KeyEvent> event = ScriptedKeySource::next(wait);
    if (event && event->kind == console::KeyEvent::Kind::character) seenBefore[static_cast<char>(event->code)] = seen;
    return event;
  }
  std::map<char, std::string> seenBefore;

 private:
  std::function<std::string()> look_;
};

TEST_F(ResultDisplayTest, Answer123ShowsOneGroupPerKeyAfterTheTopGroup) {
  WatchedKeys keys([this] { return row(13); });
  for (char c : std::string("123\rabcd")) keys.push(console::KeyEvent::character(static_cast<std::uint8_t>(c)));
  useKeys(keys);
  showResult(twoTo100, Text("2"), 2, 100);

  EXPECT_EQ(row(9), "? 123");
  EXPECT_EQ(keys.seenBefore['a'], "     126");
  EXPECT_EQ(keys.seenBefore['b'], "     126 7650600");
  EXPECT_EQ(keys.seenBefore['c'], "     126 7650600 2282294");
  EXPECT_EQ(keys.seenBefore['d'], "     126 7650600 2282294 0149670");
  EXPECT_EQ(row(13), "     126 7650600 2282294 0149670 3205376");
}

TEST_F(ResultDisplayTest, OnlyTheExactAnswer123WaitsAndASingleLimbNeverWaits) {
  type("123\r");  // no key is left for a wait: one would end the program
  showResult(limbsFromTop({1024}), Text("2"), 2, 10);
  EXPECT_EQ(row(13), "    1024");

  for (const char* answer : {"1 2 3\r", "0123\r", "12\r"}) {
    type(answer);
    showResult(twoTo100, Text("2"), 2, 100);
    EXPECT_EQ(row(screen_.cursorRow()), "     126 7650600 2282294 0149670 3205376") << answer;  // no key needed
  }
}

TEST_F(ResultDisplayTest, HeaderShowsXAsTypedAndTheInstructionsItsValue) {
  type("\r");
  showResult(limbsFromTop({65536}), Text("0002"), 2, 16);
  EXPECT_EQ(row(2), " se si vuole vedere tutto in una volta il valore completo di 2 ^ 16");
  EXPECT_EQ(row(11), std::string(31, ' ') + "0002 ^ 16 =");
}

TEST(GroupTextTest, TopGroupIsBlankPaddedToEightAndLowerGroupsZeroPaddedToSeven) {
  struct Case {
    double limb;
    const char* top;
    const char* lower;
  };
  const Case cases[] = {
      {0, "       0", "0000000"},
      {7, "       7", "0000007"},
      {149670, "  149670", "0149670"},
      {1000000, " 1000000", "1000000"},
      {2037035, " 2037035", "2037035"},
      {9999999, " 9999999", "9999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatTopGroup(c.limb).view(), c.top) << c.limb;
    EXPECT_EQ(formatGroup(c.limb).view(), c.lower) << c.limb;
  }
}

// The display's text steps as its algorithm states them, the reference for
// the room that formatTopGroup and formatGroup take in the text store.
Text plainTopGroup(double limb) {
  const Text number = console::numberToText(limb);
  return console::concatText(console::repeatChar(std::max(0, 8 - console::textLength(number)), " "), number);
}

Text plainGroup(double limb) {
  const Text number = console::numberToText(limb);
  const Text digits = console::rightText(number, console::textLength(number) - 1);
  return console::concatText(console::repeatChar(std::max(0, 7 - console::textLength(digits)), "0"), digits);
}

// Fills the store's free room with one text and drops it: the texts held
// are moved together, so every run below starts from the same layout.
void settleTextStore() {
  const int free = console::TextStore::capacity - console::textStore().bytesInUse();
  if (free > 2) Text filler(std::string(static_cast<std::size_t>(free - 2), 'f'));
}

// After each group: the store's occupancy and where its two held texts lie,
// which a compaction at another moment would change. `remake` gives the
// group text the text of a limb.
template <typename Remake>
std::vector<std::uintptr_t> traceOf(Remake remake, int heldLength) {
  settleTextStore();
  const Text held(std::string(static_cast<std::size_t>(std::max(0, heldLength)), 'h'));
  Text group;
  std::vector<std::uintptr_t> trace;
  const double limbs[] = {0, 7, 42, 149670, 1000000, 9999999, 123, 45678, 5, 2037035};
  for (int round = 0; round < 40; ++round) {
    for (double limb : limbs) {
      remake(group, limb);
      trace.push_back(static_cast<std::uintptr_t>(console::textStore().bytesInUse()));
      trace.push_back(reinterpret_cast<std::uintptr_t>(held.view().data()));
      trace.push_back(reinterpret_cast<std::uintptr_t>(group.view().data()));
    }
  }
  return trace;
}

std::vector<std::uintptr_t> storeTrace(Text (*makeGroup)(double), int heldLength) {
  return traceOf([makeGroup](Text& group, double limb) { group = makeGroup(limb); }, heldLength);
}

// The group texts are made without the steps' temporaries, yet the store
// fills, compacts and empties at exactly the same moments.
TEST(GroupTextTest, TakeTheRoomOfTheTextStepsAtEveryMoment) {
  for (int heldLength : {1, 50, 300}) {
    EXPECT_EQ(storeTrace(formatTopGroup, heldLength), storeTrace(plainTopGroup, heldLength)) << heldLength;
    EXPECT_EQ(storeTrace(formatGroup, heldLength), storeTrace(plainGroup, heldLength)) << heldLength;
  }
}

// The group made in place of the one before, as the display makes them:
// the same texts, and the store at every moment as with the text steps.
TEST(GroupTextTest, MadeInPlaceTakeTheRoomOfTheTextStepsAtEveryMoment) {
  for (int heldLength : {1, 50, 300}) {
    std::vector<std::string> inPlace;
    std::vector<std::string> plain;
    const auto remakeInPlace = [&inPlace](Text& group, double limb) {
      formatGroupInto(group, limb);
      inPlace.emplace_back(group.view());
    };
    const auto remakePlainly = [&plain](Text& group, double limb) {
      group = plainGroup(limb);
      plain.emplace_back(group.view());
    };
    EXPECT_EQ(traceOf(remakeInPlace, heldLength), traceOf(remakePlainly, heldLength)) << heldLength;
    EXPECT_EQ(inPlace, plain) << heldLength;
  }
}

// With the store nearly full, "Out of string space" strikes for the same
// free room as in the text steps.
bool failsWithRoom(Text (*makeGroup)(double), int room) {
  settleTextStore();
  const int free = console::TextStore::capacity - console::textStore().bytesInUse();
  const Text filler(std::string(static_cast<std::size_t>(std::max(0, free - room - 2)), 'f'));
  try {
    makeGroup(149670);
  } catch (const console::Failure&) {
    return true;
  }
  return false;
}

TEST(GroupTextTest, RunOutOfStringSpaceWhereTheTextStepsDo) {
  for (int room = 0; room <= 40; room += 2) {
    EXPECT_EQ(failsWithRoom(formatTopGroup, room), failsWithRoom(plainTopGroup, room)) << room;
    EXPECT_EQ(failsWithRoom(formatGroup, room), failsWithRoom(plainGroup, room)) << room;
  }
  EXPECT_TRUE(failsWithRoom(formatGroup, 30));
  EXPECT_FALSE(failsWithRoom(formatGroup, 32));
}

}  // namespace
}  // namespace display
