#include "terminal/descriptor_sink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/standard_streams.h"
#include "terminal/system_calls.h"

namespace terminal {
namespace {

// A descriptor whose writes follow a script: each step writes at most
// `accepted` bytes, or fails with `error`. The bytes written are kept.
struct WriteStep {
  ssize_t accepted;
  int error = 0;
};
std::vector<WriteStep> script;
std::string written;
int calls = 0;

ssize_t scriptedWrite(int, const void* bytes, size_t size) {
  const WriteStep step =
      calls < static_cast<int>(script.size()) ? script[calls] : WriteStep{static_cast<ssize_t>(size)};
  ++calls;
  if (step.error != 0) {
    errno = step.error;
    return -1;
  }
  const auto count = std::min(static_cast<size_t>(step.accepted), size);
  written.append(static_cast<const char*>(bytes), count);
  return static_cast<ssize_t>(count);
}

class DescriptorSinkTest : public testing::Test {
 protected:
  void SetUp() override {
    script.clear();
    written.clear();
    calls = 0;
  }
  const ReplacedSystemCall<ssize_t (*)(int, const void*, size_t)> scripted{&SystemCalls::write, scriptedWrite};
  DescriptorSink sink{1};
};

TEST_F(DescriptorSinkTest, ShortWritesAndInterruptionsLoseNoByte) {
  script = {{3}, {-1, EINTR}, {0 + 1}, {-1, EINTR}, {100}};
  sink.write("123456789");
  EXPECT_EQ(written, "123456789");
}

TEST_F(DescriptorSinkTest, EveryWriteErrorIsAStreamErrorOfStandardOutput) {
  for (const int error : {EPIPE, ENOSPC, EBADF, EIO, EFBIG, EDQUOT}) {
    SetUp();
    DescriptorSink failing(1);
    script = {{2}, {-1, error}};
    try {
      failing.write("12345");
      ADD_FAILURE() << "no error for " << std::strerror(error);
    } catch (const StreamError& failure) {
      EXPECT_EQ(failure.stream, StandardStream::output);
      EXPECT_EQ(failure.error, error) << std::strerror(error);
    }
    EXPECT_EQ(written, "12");
  }
}

// A write that takes no byte is not retried for ever.
TEST_F(DescriptorSinkTest, AWriteOfNothingIsAnError) {
  script = {{0}};
  EXPECT_THROW(sink.write("1"), StreamError);
}

// The bytes still held while the program ends after the failure are
// dropped without a second report.
TEST_F(DescriptorSinkTest, AfterAFailureNothingMoreIsWritten) {
  script = {{-1, ENOSPC}};
  EXPECT_THROW(sink.write("lost"), StreamError);
  EXPECT_NO_THROW(sink.write("dropped"));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(written, "");
}

TEST_F(DescriptorSinkTest, CodePage437IntoAFileAndTheGlyphsOnATerminal) {
  sink.write("pi\x97\r\n");
  EXPECT_EQ(written, "pi\x97\r\n");
  written.clear();
  DescriptorSink latin1Terminal(1, Charset::latin1);
  latin1Terminal.write("pi\x97\r\n");
  EXPECT_EQ(written, "pi\xF9\r\n");
  written.clear();
  DescriptorSink utf8Terminal(1, Charset::utf8);
  utf8Terminal.write("pi\x97");
  EXPECT_EQ(written, "pi\u00F9");
}

}  // namespace
}  // namespace terminal
