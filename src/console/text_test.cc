/*
 * Checks the text functions by value: tables of named calls are run one after another, and each
 * result or failure code is compared with the expected one. Inputs may be stored texts or plain
 * literals, and the results draw on the same limited text store. A request that breaks an argument
 * rule must fail differently from a valid one the store has no room for.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/failure.h"

namespace console {
namespace {

TEST(TextOperations, Results) {
  const Text abc("abc");
  const Text blank5(" 5");
  const struct {
    const char* name;
    // Held as a callable so that a result exists only while its own case is checked: beside the 6
    // + 4 bytes of the two operands, the store carries one case's texts at a time.
    std::function<Text()> operation;
    std::string_view expected;
  } cases[] = {
      {"leftText 2", [&] { return leftText(abc, 2); }, "ab"},
      {"leftText 0", [&] { return leftText(abc, 0); }, ""},
      {"leftText beyond", [&] { return leftText(abc, 9); }, "abc"},
      {"rightText 1", [&] { return rightText(blank5, 1); }, "5"},
      {"rightText 0", [&] { return rightText(abc, 0); }, ""},
      {"rightText beyond", [&] { return rightText(abc, 5); }, "abc"},
      {"midText 2,1", [&] { return midText(abc, 2, 1); }, "b"},
      {"midText rest", [&] { return midText(abc, 2, 99); }, "bc"},
      {"midText from 1", [&] { return midText(abc, 1, 2); }, "ab"},
      {"midText at the last", [&] { return midText(abc, 3, 1); }, "c"},
      {"midText past end", [&] { return midText(abc, 4, 1); }, ""},
      {"midText count 0", [&] { return midText(abc, 2, 0); }, ""},
      {"repeatChar 3", [] { return repeatChar(3, "0"); }, "000"},
      {"repeatChar first byte", [&] { return repeatChar(2, abc); }, "aa"},
      {"repeatChar 0", [] { return repeatChar(0, "0"); }, ""},
      {"concatText", [&] { return concatText(abc, blank5); }, "abc 5"},
      {"concatText empty", [&] { return concatText(Text(), abc); }, "abc"},
  };
  // The temporary result lives until the comparison ends, so its view stays valid; keeping the
  // view past this statement would leave it dangling.
  for (const auto& c : cases) EXPECT_EQ(c.operation().view(), c.expected) << c.name;
}

// Arguments are judged even where the result would be empty anyway: start 9 of "abc" alone gives
// "", yet with count -1 it fails, and so does repeating an empty text 0 times.
TEST(TextOperations, IllegalFunctionCalls) {
  const Text abc("abc");
  const struct {
    const char* name;
    std::function<void()> operation;
  } cases[] = {
      {"leftText -1", [&] { leftText(abc, -1); }},
      {"rightText -1", [&] { rightText(abc, -1); }},
      {"midText start 0", [&] { midText(abc, 0, 1); }},
      {"midText count -1", [&] { midText(abc, 1, -1); }},
      {"midText start past end, count -1", [&] { midText(abc, 9, -1); }},
      {"repeatChar -1", [] { repeatChar(-1, "0"); }},
      {"repeatChar empty text", [] { repeatChar(1, ""); }},
      {"repeatChar 0 of an empty text", [] { repeatChar(0, ""); }},
      {"repeatChar over 32767", [] { repeatChar(32768, "0"); }},
  };
  for (const auto& c : cases) {
    // The try sits inside the loop so that one case's failure does not keep the later ones from
    // running.
    try {
      c.operation();
      ADD_FAILURE() << "no failure: " << c.name;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, FailureCode::illegalFunctionCall) << c.name;
    }
  }
}

TEST(TextOperations, EqualsComparesLengthAndCase) {
  EXPECT_TRUE(textEquals(Text("123"), "123"));
  EXPECT_FALSE(textEquals("123", "123 "));
  EXPECT_FALSE(textEquals("s", "S"));
  EXPECT_TRUE(textEquals(Text(), ""));
  // Length counts bytes, one per code page 437 character; the same two letters in UTF-8 would
  // count 4.
  EXPECT_EQ(textLength(Text("\x8A\x97")), 2);
}

// 32767 characters are within a text's length: such a repeat is asked of
// the store, which cannot hold it.
TEST(TextOperations, TheLongestRepeatFailsForWantOfStringSpace) {
  try {
    // By the footprint rule this needs 32768 + 2 = 32770 bytes against a capacity of 458; one
    // character more would be an illegal function call instead.
    repeatChar(32767, "0");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code, FailureCode::outOfStringSpace);
  }
}

}  // namespace
}  // namespace console
