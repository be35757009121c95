#include "console/byte_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

// Every length a text may have up to past the short copies, each appended
// behind bytes of every alignment: the bytes come out as they went in.
TEST(ByteBuffer, KeepsTheBytesOfTextsOfEveryLength) {
  std::string expected;
  ByteBuffer buffer;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t lead = 0; lead < 3; ++lead) {
      std::string text;
      for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('A' + (i + length) % 26);
      buffer.append('a' + static_cast<char>(lead));
      buffer.append(text);
      expected += static_cast<char>('a' + lead) + text;
    }
  }
  EXPECT_EQ(buffer.view(), expected);
  EXPECT_EQ(buffer.size(), expected.size());
}

TEST(ByteBuffer, GrowsPastItsRoomAndStartsAgainWhenCleared) {
  ByteBuffer buffer;
  const std::string large(100000, 'x');
  buffer.append(large);
  buffer.append('y');
  EXPECT_EQ(buffer.view(), large + "y");
  buffer.clear();
  EXPECT_EQ(buffer.size(), 0u);
  buffer.append("z");
  EXPECT_EQ(buffer.view(), "z");
}

}  // namespace
}  // namespace console
