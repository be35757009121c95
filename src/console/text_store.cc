#include "console/text_store.h"

#include <cstring>
#include <functional>

#include "console/failure.h"
#include "console/text.h"

namespace console {

static_assert(TextStore::footprint(1) == 4, "slotCount counts texts of 4 bytes");

void TextStore::refuse() { raiseFailure(FailureCode::outOfStringSpace); }

bool TextStore::holds(const char* address) const {
  const std::less<const char*> before;
  return !before(address, arena_.data()) && before(address, arena_.data() + capacity);
}

// Walks the blocks in address order from the first one out of place and
// slides every stored one down over the released ones and the rooms; the
// rooms' bytes follow as one free block, then all free bytes lie above
// top_.
void TextStore::compact() {
  int from = packedEnd_;
  int to = packedEnd_;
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
  packedEnd_ = to;
  latestFreeBlock_ = -1;
  freeBlockBelowTop_ = -1;
  if (roomBytes_ > 0) {
    freeBlockBelowTop_ = to;
    setHeader(to, static_cast<std::uint16_t>(freeMark | roomBytes_));
  }
  top_ = to + roomBytes_;
}

}  // namespace console
