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
  *this = ofLength(static_cast<int>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), this->bytes());
}

Text::Text(const Text& other) : Text(partOf(other, 0, other.length())) {}

// The source's bytes are looked up after the allocation, which may have
// moved them.
Text Text::partOf(const Text& source, int offset, int count) {
  Text part = ofLength(count);
  const char* from = textStore().bytes(source.slot_) + offset;
  std::copy(from, from + count, part.bytes());
  return part;
}

Text& Text::operator=(const Text& other) {
  Text copy(other);
  return *this = std::move(copy);
}

int textLength(TextView text) { return static_cast<int>(text.size()); }

Text leftText(const Text& text, int count) {
  requireCount(count);
  return Text::partOf(text, 0, std::min(count, text.length()));
}

Text rightText(const Text& text, int count) {
  requireCount(count);
  const int kept = std::min(count, text.length());
  return Text::partOf(text, text.length() - kept, kept);
}

Text midText(const Text& text, int start, int count) {
  if (start < 1) raiseFailure(FailureCode::illegalFunctionCall);
  requireCount(count);
  if (start > text.length()) return Text();
  return Text::partOf(text, start - 1, std::min(count, text.length() - (start - 1)));
}

Text repeatChar(int count, TextView text) {
  requireCount(count);
  if (text.empty() || count > maxTextLength) raiseFailure(FailureCode::illegalFunctionCall);
  const char character = text.front();  // read before the allocation may move it
  Text repeated = Text::ofLength(count);
  std::fill_n(repeated.bytes(), count, character);
  return repeated;
}

// Both parts lie in the store, so the result is shorter than the store and
// never reaches the 32767-character limit.
Text concatText(const Text& first, const Text& second) {
  const int firstLength = first.length();
  const int secondLength = second.length();
  Text joined = Text::ofLength(firstLength + secondLength);
  TextStore& store = textStore();
  std::copy_n(store.bytes(first.slot_), firstLength, joined.bytes());
  std::copy_n(store.bytes(second.slot_), secondLength, joined.bytes() + firstLength);
  return joined;
}

bool textEquals(TextView first, TextView second) { return first == second; }

}  // namespace console
