#include "console/text_store.h"

#include <cstring>
#include <functional>

#include "console/failure.h"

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

// The general steps until the text lies on top of the latest free block,
// then replaceOnTop for as long as it can go on.
int TextStore::replaceInTurn(std::uint16_t& slot, int length, std::span<const int> passingSizes) {
  const int size = footprint(length);
  std::size_t made = 0;
  const auto fits = [this, size, passingSizes, &made] {
    return made < passingSizes.size() && bytesInUse() + passingSizes[made] + size <= capacity;
  };
  while (fits()) {
    if (onTopOfLatestFree(slot, size)) made += replaceOnTop(slot, size, passingSizes.subspan(made));
    if (fits()) slot = replace(slot, passingSizes[made++], length);
  }
  return static_cast<int>(made);
}

// Replacements of the text of `slot` (onTopOfLatestFree) as long as each
// fits and any compaction would only slide the text down onto the free
// block; returns how many were made. The texts held stay the same, so the
// room left for the temporaries does; top_ is counted in a local and the
// two block headers are written once, at the end.
std::size_t TextStore::replaceOnTop(std::uint16_t slot, int size, std::span<const int> passingSizes) {
  const int mostPassing = capacity - bytesInUse() - size;
  const int freeStart = latestFreeBlock_;
  // Above packedEnd_ lie only the free block and the text, and no room of
  // the moment is kept: a compaction puts the text at freeStart.
  const bool compactionSlidesTheTextAlone = packedEnd_ == freeStart && roomBytes_ == 0;
  int top = top_;
  std::size_t made = 0;
  for (; made < passingSizes.size(); ++made) {
    const int passing = passingSizes[made];
    if (passing > mostPassing) break;
    const bool compacts = capacity - top < passing + size;
    if (compacts && !compactionSlidesTheTextAlone) break;
    top = (compacts ? freeStart + size : top) + passing + size;
  }
  const int offset = top - size;
  slots_[slot].offset = static_cast<std::uint16_t>(offset);
  setHeader(freeStart, static_cast<std::uint16_t>(freeMark | (offset - freeStart)));
  setHeader(offset, slot);
  top_ = top;
  return made;
}

}  // namespace console
