// TextStore: the 458-byte area that holds every text that exists at one
// moment. A text of n characters occupies n rounded up to even plus 2 bytes
// (its length word); the empty text occupies nothing. When the free bytes
// are split into pieces the stored texts are moved together first, so only
// the total counts.
#pragma once

#include <array>
#include <cstdint>

#include "console/text.h"

namespace console {

class TextStore {
 public:
  static constexpr int capacity = 458;

  // Bytes that a text of `length` characters occupies in the store.
  static constexpr int footprint(int length) { return length == 0 ? 0 : (length + 1) / 2 * 2 + 2; }

  int bytesInUse() const { return bytesInUse_; }
  bool fits(int length) const { return bytesInUse_ + footprint(length) <= capacity; }

  // Makes room for a text of `length` bytes and returns its slot, or fails
  // with "Out of string space". The bytes are uninitialised.
  std::uint16_t allocate(int length);
  void release(std::uint16_t slot);
  char* bytes(std::uint16_t slot);
  int length(std::uint16_t slot) const;

 private:
  // ... implementation state (arena, slot table)
  int bytesInUse_ = 0;
};

TextStore& textStore();

}  // namespace console
