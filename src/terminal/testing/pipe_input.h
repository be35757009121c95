// PipeInput: a test fixture whose pipe stands in for the program's input
// (a terminal or a redirected stream), with /dev/null as its output.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace terminal::fixtures {

class PipeInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(fds_), 0);
    output_ = open("/dev/null", O_WRONLY);
  }
  void TearDown() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
    close(output_);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Closes the writing end: the input has ended.
  void endInput() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  int input() const { return fds_[0]; }
  int output() const { return output_; }

 private:
  int fds_[2] = {-1, -1};
  int output_ = -1;
};

}  // namespace terminal::fixtures
