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

  std::optional<console::KeyEvent> next(console::Wait wait) override;
  void discardTypeAhead() override { events_.clear(); }
  void pause(std::chrono::milliseconds duration) override { pauseOnPage_(duration); }

 private:
  std::function<void()> waitForPage_;
  std::function<void(std::chrono::milliseconds)> pauseOnPage_;
  std::deque<console::KeyEvent> events_;
};

}  // namespace browser
