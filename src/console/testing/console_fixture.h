// ConsoleFixture: a test fixture that installs a console over the screen
// model (or, after useStream, over a redirected output stream) with keys
// from a script and a clock stopped at midnight, and reads the screen back
// as rows of text and colours.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/clock.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/key_source.h"
#include "console/output.h"
#include "console/screen.h"

namespace console::fixtures {

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override { install(); }
  void TearDown() override { installation_.reset(); }

  // Printed characters go to `stream_` as bytes from now on.
  void useStream() {
    redirected_ = &stream_;
    install();
  }
  // Keys come from `keys` from now on.
  void useKeys(KeySource& keys) {
    source_ = &keys;
    install();
  }

  // Characters as typed; "\r" is Enter.
  void type(std::string_view keys) {
    for (char c : keys) keys_.push(KeyEvent::character(static_cast<std::uint8_t>(c)));
  }

  // Row r of the screen without its trailing blanks.
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= Screen::columnCount; ++c) text += static_cast<char>(screen_.cell(r, c).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  int colour(int r, int c) const { return screen_.cell(r, c).attribute; }

  Console& installed() { return *console_; }

  Screen screen_;
  ScriptedKeySource keys_;
  StreamOutput stream_;

 private:
  void install() {
    installation_.reset();
    console_.emplace(screen_, *source_, nullptr, redirected_);
    installation_.emplace(*console_, clock_);
  }

  StoppedClock clock_;
  KeySource* source_ = &keys_;
  StreamOutput* redirected_ = nullptr;
  std::optional<Console> console_;
  std::optional<ConsoleInstallation> installation_;
};

}  // namespace console::fixtures
