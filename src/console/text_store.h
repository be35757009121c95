// TextStore: the 458-byte area that holds every text that exists at one
// moment. A text of n characters occupies n rounded up to even plus 2 bytes
// (a word that points back at its slot); the empty text occupies nothing
// and has no slot. When the free bytes are split into pieces the stored
// texts are moved together first, so only the total counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace console {

class TextStore {
 public:
  static constexpr int capacity = 458;
  // The slot of the empty text, which occupies nothing.
  static constexpr std::uint16_t emptySlot = 0xFFFF;

  // Bytes that a text of `length` characters occupies in the store.
  static constexpr int footprint(int length) { return length == 0 ? 0 : (length + 1) / 2 * 2 + 2; }

  int bytesInUse() const { return storedBytes_ + roomBytes_; }
  bool fits(int length) const { return bytesInUse() + footprint(length) <= capacity; }

  // Makes room for a text of `length` bytes and returns its slot, or fails
  // with "Out of string space". The bytes are uninitialised. A length of 0
  // gives the empty slot and takes nothing. Making room may move the
  // stored texts: pointers from bytes() taken before are then stale, the
  // slots stay valid.
  std::uint16_t allocate(int length) {
    if (length == 0) return emptySlot;
    const int size = footprint(length);
    if (bytesInUse() + size > capacity) refuse();
    if (capacity - top_ < size) compact();
    const std::uint16_t slot = unusedSlot();
    placeStored(slot, length, size);
    return slot;
  }
  // A new text of `length` (above 0) bytes, uninitialised, made after
  // temporaries whose footprints add up to `passingSize` have come and gone,
  // while the text of `slot` (which may be the empty slot) still exists;
  // then that text is released and the new one takes its slot, which is
  // returned. The store counts, fails, compacts and places the texts as
  // when the rooms of the temporaries are reserved, the new text
  // allocated, the rooms given back and `slot` released, in one step.
  std::uint16_t replace(std::uint16_t slot, int passingSize, int length) {
    const int size = footprint(length);
    if (bytesInUse() + passingSize + size > capacity) refuse();
    if (capacity - top_ < passingSize + size) compact();
    // Past the compaction the old text is not needed any more: freed first,
    // its block joins the room's below the new text, as it would after.
    std::uint16_t made = slot;
    if (slot == emptySlot) {
      made = unusedSlot();
    } else {
      const int oldSize = footprint(slots_[slot].length);
      freeBlock(slots_[slot].offset, oldSize);
      storedBytes_ -= oldSize;
    }
    placeRoom(passingSize);
    placeStored(made, length, size);
    return made;
  }
  // replace(slot, passingSizes[i], length) for each i in turn, `slot`
  // updated each time, stopping before the first one that would not fit;
  // returns how many were made. The store ends as after those calls,
  // except that no text's bytes are written: the last one made is left for
  // the caller to write.
  int replaceInTurn(std::uint16_t& slot, int length, std::span<const int> passingSizes);

  // The empty slot is ignored.
  void release(std::uint16_t slot) {
    if (slot == emptySlot) return;
    const Slot& released = slots_[slot];
    const int size = footprint(released.length);
    freeBlock(released.offset, size);
    storedBytes_ -= size;
    releasedSlots_[static_cast<std::size_t>(releasedCount_++)] = slot;
  }
  char* bytes(std::uint16_t slot) {
    return arena_.data() + (slot == emptySlot ? 0 : slots_[slot].offset + headerBytes);
  }
  int length(std::uint16_t slot) const { return slot == emptySlot ? 0 : slots_[slot].length; }

  // Room for a text of `length` characters whose bytes are never written
  // nor read (a temporary that only passes through): it counts and takes
  // its place at the top exactly as allocate() would, and fails the same
  // way, but has no slot; a compaction leaves the room of all such texts
  // as free bytes above the stored ones. Returns the bytes taken, which
  // releaseRoom() gives back.
  int reserveRoom(int length) { return reserveRoomBytes(footprint(length)); }
  // The room of texts that are made one after another and dropped together,
  // taken at once: `size` is the sum of their footprints. It fails, and
  // compacts, exactly when one of them would, and leaves the same layout:
  // a compaction keeps the rooms of the moment together above the stored
  // texts, and those made after it follow them.
  int reserveRoomBytes(int size) {
    if (size == 0) return 0;
    if (bytesInUse() + size > capacity) refuse();
    if (capacity - top_ < size) compact();
    placeRoom(size);
    roomBytes_ += size;
    return size;
  }
  void releaseRoom(int size) { roomBytes_ -= size; }

  // True when `address` lies inside the store, as a view of a stored text does.
  bool holds(const char* address) const;

 private:
  // Each block starts with a header word: the slot number of a stored text,
  // or freeMark plus the size of a released block.
  static constexpr int headerBytes = 2;
  static constexpr std::uint16_t freeMark = 0x8000;
  // The most texts that fit at once (each takes at least footprint(1) = 4
  // bytes), so a new text that fits always finds a slot.
  static constexpr int slotCount = capacity / 4;

  struct Slot {
    std::uint16_t offset = 0;  // of the block's header word
    std::uint16_t length = 0;
  };

  // True when the text of `slot` occupies `size` bytes, lies on top and
  // right above the latest free block: replacing it by a text of the same
  // size then joins it and the temporaries' room to that free block and
  // puts the new text on top, which moves nothing but top_.
  bool onTopOfLatestFree(std::uint16_t slot, int size) const {
    if (slot == emptySlot || footprint(slots_[slot].length) != size) return false;
    const int offset = slots_[slot].offset;
    return offset + size == top_ && latestFreeBlock_ >= 0 && latestFreeBlock_ + blockSize(latestFreeBlock_) == offset;
  }
  std::size_t replaceOnTop(std::uint16_t slot, int size, std::span<const int> passingSizes);

  std::uint16_t unusedSlot() {
    if (releasedCount_ > 0) return releasedSlots_[static_cast<std::size_t>(--releasedCount_)];
    return neverUsed_++;
  }
  [[noreturn]] static void refuse();  // "Out of string space"
  void compact();
  // A text at the top, in `slot`.
  void placeStored(std::uint16_t slot, int length, int size) {
    slots_[slot] = Slot{static_cast<std::uint16_t>(top_), static_cast<std::uint16_t>(length)};
    setHeader(top_, slot);
    freeBlockBelowTop_ = -1;
    if (packedEnd_ == top_) packedEnd_ += size;
    top_ += size;
    storedBytes_ += size;
  }
  // The bytes of a room at the top: a compaction passes over them as over
  // a released block, the one below them when that reaches up to here.
  void placeRoom(int size) {
    if (size == 0) return;
    if (freeBlockBelowTop_ < 0) {
      freeBlockBelowTop_ = top_;
      setHeader(top_, static_cast<std::uint16_t>(freeMark | size));
    } else {
      setHeader(freeBlockBelowTop_, static_cast<std::uint16_t>(header(freeBlockBelowTop_) + size));
    }
    top_ += size;
  }
  // Marks the block at `offset` free and joins it with the free block that
  // ends where it starts (the latest one freed) and with the free blocks
  // that follow it, so that a compaction passes over a run of released
  // texts in one step; a room taken next joins it too. Joining moves nothing and leaves top_ as it is:
  // where texts lie and when the store compacts stay as they were.
  void freeBlock(int offset, int size) {
    if (offset < packedEnd_) packedEnd_ = offset;
    int start = offset;
    if (latestFreeBlock_ >= 0 && latestFreeBlock_ + blockSize(latestFreeBlock_) == offset) start = latestFreeBlock_;
    int end = offset + size;
    while (end < top_ && (header(end) & freeMark)) {
      if (end == freeBlockBelowTop_) freeBlockBelowTop_ = start;
      end += blockSize(end);
    }
    setHeader(start, static_cast<std::uint16_t>(freeMark | (end - start)));
    latestFreeBlock_ = start;
    if (end == top_) freeBlockBelowTop_ = start;
  }
  int blockSize(int freeOffset) const { return header(freeOffset) & ~freeMark; }
  // A header is read as it was written, as one word, so reading one just
  // written costs no more than reading a variable.
  std::uint16_t header(int offset) const {
    std::uint16_t word;
    std::memcpy(&word, arena_.data() + offset, sizeof word);
    return word;
  }
  void setHeader(int offset, std::uint16_t word) { std::memcpy(arena_.data() + offset, &word, sizeof word); }

  std::array<char, capacity> arena_{};
  std::array<Slot, slotCount> slots_{};
  int top_ = 0;  // blocks, stored or released, lie below; the rest is free
  // Released slots, the latest on top, and the slots never used yet, from
  // neverUsed_ up. Which slot a text gets has no bearing on where it lies.
  std::array<std::uint16_t, slotCount> releasedSlots_{};
  int releasedCount_ = 0;
  std::uint16_t neverUsed_ = 0;
  int storedBytes_ = 0;         // of the stored texts
  int roomBytes_ = 0;           // of the rooms reserved and not released
  int freeBlockBelowTop_ = -1;  // the offset of a released block that ends at top_, or -1
  int latestFreeBlock_ = -1;    // the offset of the free block joined last, or -1
  // The stored texts below packedEnd_ lie one after another from offset 0,
  // where a compaction would leave them.
  int packedEnd_ = 0;
};

namespace detail {
// Constant-initialised and trivially destructible, so texts held in static
// variables can be released at any point of the program's exit.
inline constinit TextStore theStore;
}  // namespace detail

inline TextStore& textStore() { return detail::theStore; }

}  // namespace console
