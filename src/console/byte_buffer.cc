/*
 * At least doubles the room, from 256 bytes up, so many small appends copy little.
 */
#include "console/byte_buffer.h"

#include <algorithm>

namespace console {

void ByteBuffer::grow(std::size_t count) {
  constexpr std::size_t smallest = 256;
  bytes_.resize(std::max({smallest, 2 * bytes_.size(), size_ + count}));
}

}  // namespace console
