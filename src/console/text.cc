#include "console/text.h"

#include <algorithm>
#include <string>

#include "console/failure.h"
#include "console/text_store.h"

namespace console {

namespace {

constexpr int maxTextLength = 32767;

void requireCount(int count) {
  if (count < 0) raiseFailure(FailureCode::illegalFunctionCall);
}

}  // namespace

Text::Text(TextView bytes) {
  if (bytes.empty()) return;
  TextStore& store = textStore();
  // Making room may move the stored texts, so bytes that lie in the store
  // are copied out before the allocation.
  std::string detached;
  if (store.holds(bytes.data())) {
    detached.assign(bytes);
    bytes = detached;
  }
  slot_ = store.allocate(static_cast<int>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), store.bytes(slot_));
}

Text::Text(const Text& other) : Text(other.view()) {}

Text::Text(Text&& other) noexcept : slot_(other.slot_) { other.slot_ = noSlot; }

Text& Text::operator=(const Text& other) {
  Text copy(other);
  return *this = std::move(copy);
}

Text& Text::operator=(Text&& other) noexcept {
  if (this != &other) {
    textStore().release(slot_);
    slot_ = other.slot_;
    other.slot_ = noSlot;
  }
  return *this;
}

Text::~Text() { textStore().release(slot_); }

TextView Text::view() const {
  if (slot_ == noSlot) return {};
  TextStore& store = textStore();
  return TextView(store.bytes(slot_), static_cast<std::size_t>(store.length(slot_)));
}

int Text::length() const { return textStore().length(slot_); }

int textLength(TextView text) { return static_cast<int>(text.size()); }

Text leftText(const Text& text, int count) {
  requireCount(count);
  return Text(text.view().substr(0, static_cast<std::size_t>(count)));
}

Text rightText(const Text& text, int count) {
  requireCount(count);
  const int kept = std::min(count, text.length());
  return Text(text.view().substr(static_cast<std::size_t>(text.length() - kept)));
}

Text midText(const Text& text, int start, int count) {
  if (start < 1) raiseFailure(FailureCode::illegalFunctionCall);
  requireCount(count);
  if (start > text.length()) return Text();
  return Text(text.view().substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count)));
}

Text repeatChar(int count, TextView text) {
  requireCount(count);
  if (text.empty() || count > maxTextLength) raiseFailure(FailureCode::illegalFunctionCall);
  return Text(std::string(static_cast<std::size_t>(count), text.front()));
}

// Both parts lie in the store, so the result is shorter than the store and
// never reaches the 32767-character limit.
Text concatText(const Text& first, const Text& second) {
  std::string joined(first.view());
  joined += second.view();
  return Text(joined);
}

bool textEquals(TextView first, TextView second) { return first == second; }

}  // namespace console
