// ByteBuffer: bytes gathered to be handed on together, such as a
// redirected stream's output. Printing appends a few bytes per item, so
// appending copies short texts inline, without a library call.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace console {

class ByteBuffer {
 public:
  std::size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(bytes_.data(), size_); }
  void clear() { size_ = 0; }

  void append(char byte) { *room(1) = byte; }
  void append(std::string_view bytes) { copy(room(bytes.size()), bytes.data(), bytes.size()); }

 private:
  // Up to 16 bytes by two moves of a fixed size, which may overlap.
  static void copy(char* to, const char* from, std::size_t count) {
    if (count > 16) {
      std::memcpy(to, from, count);
    } else if (count >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + count - 8, from + count - 8, 8);
    } else if (count >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + count - 4, from + count - 4, 4);
    } else if (count > 0) {
      to[0] = from[0];
      to[count / 2] = from[count / 2];
      to[count - 1] = from[count - 1];
    }
  }
  // The next `count` bytes, now counted in.
  char* room(std::size_t count) {
    if (bytes_.size() - size_ < count) grow(count);
    char* at = bytes_.data() + size_;
    size_ += count;
    return at;
  }
  void grow(std::size_t count);

  std::vector<char> bytes_;  // its size is the room; the bytes held are the first size_
  std::size_t size_ = 0;
};

}  // namespace console
