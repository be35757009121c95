/*
 * Runs a table of TERM and NO_COLOR values through terminalProfile() and checks each resulting
 * field, without touching the process's environment.
 */
#include "terminal/terminal_profile.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(TerminalProfileTest, TermAndNoColor) {
  struct ProfileCase {
    const char* term;
    const char* noColour;
    bool drawsScreens, colour;
  };
  // The "dumb-ish" row pins a comparison of the whole string, not of a prefix.
  const ProfileCase cases[] = {
      {"xterm-256color", nullptr, true, true},
      {"linux", nullptr, true, true},
      {"screen", "", true, true},  // NO_COLOR empty: as if unset
      {"xterm", "1", true, false},
      {"xterm", "0", true, false},  // any value at all
      {"dumb", nullptr, false, true},
      {nullptr, nullptr, false, true},
      {"", nullptr, false, true},
      {"dumb", "yes", false, false},
      {"dumb-ish", nullptr, true, true},
  };
  for (const ProfileCase& c : cases) {
    // Latin-1 differs from the default, utf8, so a charset that was not passed on would show.
    const TerminalProfile profile = terminalProfile(c.term, c.noColour, Charset::latin1);
    const std::string name =
        std::string(c.term ? c.term : "(unset)") + ", NO_COLOR " + (c.noColour ? c.noColour : "(unset)");
    EXPECT_EQ(profile.drawsScreens, c.drawsScreens) << name;
    EXPECT_EQ(profile.colour, c.colour) << name;
    EXPECT_EQ(profile.charset, Charset::latin1) << name;
  }
}

}  // namespace
}  // namespace terminal
