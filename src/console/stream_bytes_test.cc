#include "console/stream_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

// The characters of every key the pieces stand for, added one by one.
std::string keysOf(const std::vector<std::string>& pieces) {
  StreamBytes bytes;
  std::string keys;
  for (const std::string& piece : pieces) {
    bytes.add(piece);
    while (const std::optional<KeyEvent> key = bytes.take()) keys += static_cast<char>(key->code);
  }
  return keys;
}

TEST(StreamBytes, EachLineEndIsOneEnterWhereverThePiecesBreak) {
  const struct {
    std::vector<std::string> pieces;
    std::string keys;
  } cases[] = {
      {{"2\n10"}, "2\r10"},       {{"\r\r\n\n"}, "\r\r\r"},            // CR, CR LF, LF: three lines
      {{"2\r", "\n3"}, "2\r3"},                                        // a CR LF across two reads
      {{"2\r", "", "\n"}, "2\r"}, {{"\x1b[A\t\xe8"}, "\x1b[A\t\xe8"},  // bytes as they are
  };
  for (const auto& c : cases) EXPECT_EQ(keysOf(c.pieces), c.keys) << c.keys;
}

TEST(StreamBytes, BytesAddedBeforeTheLastAreTakenAreKeptInOrder) {
  StreamBytes bytes;
  bytes.add("ab");
  EXPECT_EQ(bytes.take(), KeyEvent::character('a'));
  bytes.add("c");
  EXPECT_EQ(bytes.take(), KeyEvent::character('b'));
  EXPECT_EQ(bytes.take(), KeyEvent::character('c'));
  EXPECT_EQ(bytes.take(), std::nullopt);
}

}  // namespace
}  // namespace console
