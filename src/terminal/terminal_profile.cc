/*
 * Applies the TERM and NO_COLOR rules to plain arguments, apart from the one function that reads
 * the environment.
 */
#include "terminal/terminal_profile.h"

#include <cstdlib>
#include <string_view>

namespace terminal {

namespace {

bool setAndNotEmpty(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

TerminalProfile terminalProfile(const char* term, const char* noColour, Charset charset) {
  // The null check comes first: a string_view cannot be built from null.
  return TerminalProfile{
      .drawsScreens = setAndNotEmpty(term) && std::string_view(term) != "dumb",
      .colour = !setAndNotEmpty(noColour),
      .charset = charset,
  };
}

TerminalProfile environmentProfile() {
  return terminalProfile(std::getenv("TERM"), std::getenv("NO_COLOR"), localeCharset());
}

}  // namespace terminal
