/*
 * Drives PageKeySource with lambdas in place of the page, which count their turns or push keys as
 * a real page would. The tests check when the page gets the thread, that the hand-over action runs
 * first, and the order in which keys come out.
 */
#include "browser/page_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace browser {
namespace {

using console::KeyEvent;
using console::Wait;

TEST(PageKeySource, AWaitGivesThePageTheThreadUntilAKeyIsPushed) {
  int pageRuns = 0;
  int handOvers = 0;
  // The lambdas need the source before it is constructed, so they reach it through a pointer set
  // just afterwards.
  PageKeySource* source = nullptr;
  PageKeySource keys(
      [&] {
        EXPECT_EQ(handOvers, pageRuns + 1) << "the frame goes out before each turn of the page";
        // The first turn of the page brings nothing, the second a key.
        if (++pageRuns == 2) source->push(KeyEvent::character('k'));
      },
      [](std::chrono::milliseconds) {});
  source = &keys;
  keys.beforeHandOver([&] { ++handOvers; });
  // A poll of an empty buffer must not run the page; otherwise pageRuns would not end at 2.
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('k'));
  EXPECT_EQ(pageRuns, 2);
  // A key already typed answers the wait without a turn of the page.
  keys.push(KeyEvent::character('t'));
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('t'));
  EXPECT_EQ(handOvers, 2);
}

TEST(PageKeySource, KeysTypedDuringThePauseWaitAndAreDiscardedInOrder) {
  PageKeySource* source = nullptr;
  std::vector<std::chrono::milliseconds> pauses;
  PageKeySource keys([] {},
                     [&](std::chrono::milliseconds duration) {
                       pauses.push_back(duration);
                       source->push(KeyEvent::character('x'));
                     });
  source = &keys;
  bool frameSent = false;
  keys.beforeHandOver([&] { frameSent = true; });
  keys.push(KeyEvent::character('a'));
  keys.pause(std::chrono::milliseconds(300));
  EXPECT_TRUE(frameSent);
  EXPECT_EQ(pauses, std::vector{std::chrono::milliseconds(300)});
  // The key typed before the pause comes out ahead of the one pushed during it.
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('x'));
  keys.push(KeyEvent::character('b'));
  keys.discardTypeAhead();
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
}

}  // namespace
}  // namespace browser
