// KeySource: the console's type-ahead buffer. Keys wait in it, in the order
// typed, until line input or the key poll takes them. A terminal, a
// redirected input stream and a test script each provide one.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "console/key_event.h"

namespace console {

// How long KeySource::next waits for an event.
enum class Wait { never, untilEvent };

class KeySource {
 public:
  virtual ~KeySource() = default;

  // The next event. Wait::never: std::nullopt at once when none is
  // waiting. Wait::untilEvent: sleeps until an event arrives (a key, a
  // break, the end of the input, or a redraw request).
  virtual std::optional<KeyEvent> next(Wait wait) = 0;

  // Drops every key typed so far.
  virtual void discardTypeAhead() = 0;

  // Waits for `duration`; keys typed meanwhile join the type-ahead. A
  // platform whose keys arrive on the program's own thread waits there.
  virtual void pause(std::chrono::milliseconds duration);

  // True when the keyboard's own terminal shows each line as it is typed
  // and goes to the next line at its Enter (a terminal read line by line):
  // an entry is then not written out again.
  virtual bool showsEntries() const { return false; }
};

// A fixed list of events, for tests and fuzzing. When the list is used up
// it reports the end of the input, so nothing waits for ever.
class ScriptedKeySource : public KeySource {
 public:
  ScriptedKeySource() = default;
  explicit ScriptedKeySource(std::deque<KeyEvent> events) : events_(std::move(events)) {}

  void push(KeyEvent event) { events_.push_back(event); }
  std::optional<KeyEvent> next(Wait wait) override;
  void discardTypeAhead() override { events_.clear(); }

 private:
  std::deque<KeyEvent> events_;
};

}  // namespace console
