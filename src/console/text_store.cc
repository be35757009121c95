#include "console/text_store.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "console/failure.h"
#include "console/text.h"

namespace console {

static_assert(TextStore::footprint(1) == 4, "slotCount counts texts of 4 bytes");

std::uint16_t TextStore::allocate(int length) {
  if (length == 0) return emptySlot;
  if (!fits(length)) raiseFailure(FailureCode::outOfStringSpace);
  const int size = footprint(length);
  if (capacity - top_ < size) compact();
  const std::uint16_t slot = unusedSlot();
  slots_[slot] = Slot{static_cast<std::uint16_t>(top_), static_cast<std::uint16_t>(length), true};
  setHeader(top_, slot);
  top_ += size;
  bytesInUse_ += size;
  return slot;
}

void TextStore::release(std::uint16_t slot) {
  if (slot == emptySlot) return;
  Slot& released = slots_[slot];
  const int size = footprint(released.length);
  setHeader(released.offset, static_cast<std::uint16_t>(freeMark | size));
  released.inUse = false;
  bytesInUse_ -= size;
  firstFreeSlot_ = std::min(firstFreeSlot_, slot);
}

bool TextStore::holds(const char* address) const {
  const std::less<const char*> before;
  return !before(address, arena_.data()) && before(address, arena_.data() + capacity);
}

// The lowest free slot.
std::uint16_t TextStore::unusedSlot() {
  std::uint16_t slot = firstFreeSlot_;
  while (slots_[slot].inUse) ++slot;
  firstFreeSlot_ = static_cast<std::uint16_t>(slot + 1);
  return slot;
}

// Walks the blocks in address order and slides every stored one down over
// the released ones, so all free bytes end up above top_.
void TextStore::compact() {
  int from = 0;
  int to = 0;
  while (from < top_) {
    const std::uint16_t word = header(from);
    if (word & freeMark) {
      from += word & ~freeMark;
      continue;
    }
    Slot& moved = slots_[word];
    const int size = footprint(moved.length);
    std::memmove(arena_.data() + to, arena_.data() + from, size);
    moved.offset = static_cast<std::uint16_t>(to);
    from += size;
    to += size;
  }
  top_ = to;
}

std::uint16_t TextStore::header(int offset) const {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(arena_[offset]) |
                                    static_cast<std::uint8_t>(arena_[offset + 1]) << 8);
}

void TextStore::setHeader(int offset, std::uint16_t word) {
  arena_[offset] = static_cast<char>(word & 0xFF);
  arena_[offset + 1] = static_cast<char>(word >> 8);
}

}  // namespace console
