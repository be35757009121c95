// PageKeySource: the type-ahead buffer of the page. The page's key events
// are pushed into it as they arrive; a wait with nothing buffered hands
// control back to the page until the next key, since the program and the
// page share one thread.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "console/key_source.h"

namespace browser {

class PageKeySource : public console::KeySource {
 public:
  // `waitForPage` returns once the page has run, having pushed a key or
  // not; `pauseOnPage` returns after the given time, the page running
  // meanwhile.
  PageKeySource(std::function<void()> waitForPage, std::function<void(std::chrono::milliseconds)> pauseOnPage)
      : waitForPage_(std::move(waitForPage)), pauseOnPage_(std::move(pauseOnPage)) {}

  void push(console::KeyEvent event) { events_.push_back(event); }
  // Runs before each hand-over to the page (a wait with nothing buffered,
  // a pause): the page is shown what it should show meanwhile.
  void beforeHandOver(std::function<void()> action) { beforeHandOver_ = std::move(action); }

  std::optional<console::KeyEvent> next(console::Wait wait) override;
  void discardTypeAhead() override { events_.clear(); }
  void pause(std::chrono::milliseconds duration) override;

 private:
  std::function<void()> waitForPage_;
  std::function<void(std::chrono::milliseconds)> pauseOnPage_;
  std::function<void()> beforeHandOver_ = [] {};
  std::deque<console::KeyEvent> events_;
};

}  // namespace browser
