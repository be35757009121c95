#include "browser/page_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace browser {
namespace {

using console::KeyEvent;
using console::Wait;

TEST(PageKeySource, AWaitGivesThePageTheThreadUntilAKeyIsPushed) {
  int pageRuns = 0;
  PageKeySource* source = nullptr;
  PageKeySource keys(
      [&] {
        // The first turn of the page brings nothing, the second a key.
        if (++pageRuns == 2) source->push(KeyEvent::character('k'));
      },
      [](std::chrono::milliseconds) {});
  source = &keys;
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
  EXPECT_EQ(pageRuns, 0);
  EXPECT_EQ(keys.next(Wait::untilEvent), KeyEvent::character('k'));
  EXPECT_EQ(pageRuns, 2);
}

TEST(PageKeySource, KeysTypedDuringThePauseWaitAndAreDiscardedInOrder) {
  PageKeySource* source = nullptr;
  std::vector<std::chrono::milliseconds> pauses;
  PageKeySource keys([] {}, [&](std::chrono::milliseconds duration) {
    pauses.push_back(duration);
    source->push(KeyEvent::character('x'));
  });
  source = &keys;
  keys.push(KeyEvent::character('a'));
  keys.pause(std::chrono::milliseconds(300));
  EXPECT_EQ(pauses, std::vector{std::chrono::milliseconds(300)});
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('a'));
  EXPECT_EQ(keys.next(Wait::never), KeyEvent::character('x'));
  keys.push(KeyEvent::character('b'));
  keys.discardTypeAhead();
  EXPECT_EQ(keys.next(Wait::never), std::nullopt);
}

}  // namespace
}  // namespace browser
