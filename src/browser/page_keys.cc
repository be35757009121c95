/*
 * Hands out buffered keys in order of arrival, running the hand-over action before each turn of
 * the page.
 */
#include "browser/page_keys.h"

namespace browser {

std::optional<console::KeyEvent> PageKeySource::next(console::Wait wait) {
  if (wait == console::Wait::untilEvent) {
    // The page may return without having pushed a key.
    while (events_.empty()) {
      beforeHandOver_();
      waitForPage_();
    }
  }
  if (events_.empty()) return std::nullopt;
  const console::KeyEvent event = events_.front();
  events_.pop_front();
  return event;
}

void PageKeySource::pause(std::chrono::milliseconds duration) {
  beforeHandOver_();
  pauseOnPage_(duration);
}

}  // namespace browser
