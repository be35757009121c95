// Text: the program's string value. A sequence of 0 to 32767 code page 437
// bytes held by value (assignment copies). Every Text lives in the one
// TextStore, so making a text can fail with "Out of string space".
//
// TextView is a read-only view of bytes (a literal, or a Text's current
// bytes). A view of a Text is valid only until the next text is made: the
// store may move its texts together to make room.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/text_store.h"

namespace console {

using TextView = std::string_view;

class Text {
 public:
  Text() = default;               // the empty text, which occupies nothing
  explicit Text(TextView bytes);  // bytes may be a view of a stored text
  Text(const Text& other);
  Text(Text&& other) noexcept : slot_(other.slot_) { other.slot_ = noSlot; }
  Text& operator=(const Text& other);  // the new value exists before the old is released
  // A temporary is taken over without a copy.
  Text& operator=(Text&& other) noexcept {
    if (this != &other) {
      textStore().release(slot_);
      slot_ = other.slot_;
      other.slot_ = noSlot;
    }
    return *this;
  }
  ~Text() { textStore().release(slot_); }

  TextView view() const {
    TextStore& store = textStore();
    return TextView(store.bytes(slot_), static_cast<std::size_t>(store.length(slot_)));
  }
  operator TextView() const { return view(); }
  int length() const { return textStore().length(slot_); }

  // A new text of `length` bytes for its maker to write, or the failure
  // "Out of string space". Making it may move the stored texts, so views
  // taken before are stale afterwards; the bytes stay put until the next
  // text is made.
  static Text ofLength(int length) {
    Text text;
    text.slot_ = textStore().allocate(length);
    return text;
  }
  char* bytes() { return textStore().bytes(slot_); }
  // `*this = made` in one step, where `made` is a new text of `length`
  // (above 0) bytes, made after temporaries whose footprints add up to
  // `passingSize` came and went: the new value exists before the old one
  // is released, and the store counts, fails and compacts as it would for
  // those steps. Returns the new bytes for the caller to write; like
  // ofLength, it may move the stored texts.
  char* replaceWithNew(int length, int passingSize) {
    slot_ = textStore().replace(slot_, passingSize, length);
    return bytes();
  }
  // replaceWithNew(length, passingSizes[i]) for each i in turn, stopping
  // before the first one for which the store has no room; returns how many
  // were made. Only the bytes of the last one made are left to write, at
  // bytes(): the ones before it are never read.
  int replaceInTurn(int length, std::span<const int> passingSizes) {
    return textStore().replaceInTurn(slot_, length, passingSizes);
  }

 private:
  friend class TextStore;
  friend Text leftText(const Text&, int);
  friend Text rightText(const Text&, int);
  friend Text midText(const Text&, int, int);
  friend Text repeatChar(int, TextView);
  friend Text concatText(const Text&, const Text&);
  static constexpr std::uint16_t noSlot = TextStore::emptySlot;

  static Text partOf(const Text& source, int offset, int count);

  std::uint16_t slot_ = noSlot;
};

// Room in the text store for a text that is made and dropped without ever
// being read: it takes, and at its end gives back, exactly the bytes that a
// Text of `length` characters would, so the store's occupancy and its
// compactions stay those of the text steps it stands for, without their
// copying. It fails like a Text with "Out of string space".
class TextRoom {
 public:
  explicit TextRoom(int length) : bytes_(textStore().reserveRoom(length)) {}
  // The room of texts made one after another and dropped together, whose
  // footprints add up to `size`.
  struct Footprints {
    int size;
  };
  explicit TextRoom(Footprints footprints) : bytes_(textStore().reserveRoomBytes(footprints.size)) {}
  ~TextRoom() { textStore().releaseRoom(bytes_); }
  TextRoom(const TextRoom&) = delete;
  TextRoom& operator=(const TextRoom&) = delete;

 private:
  int bytes_;
};

// The text operations of the dialogue. Counts and positions are 16-bit
// signed values; a negative count or a start below 1 fails with
// "Illegal function call", as does a result longer than 32767 characters.
int textLength(TextView text);
Text leftText(const Text& text, int count);
Text rightText(const Text& text, int count);
Text midText(const Text& text, int start, int count);  // start is 1-based
Text repeatChar(int count, TextView text);             // copies of text's first byte
Text concatText(const Text& first, const Text& second);
bool textEquals(TextView first, TextView second);

}  // namespace console
