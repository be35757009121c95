// The command line. powermod takes no operands: x and q are typed in the
// dialogue. --help and --version answer and end the program before the
// dialogue starts; any other argument is a usage error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terminal {

// Exit status after a usage error.
inline constexpr int usageErrorStatus = 2;

struct CommandLine {
  enum class Request { dialogue, help, version, usageError };
  Request request = Request::dialogue;
  // What standard output shows (help, version) or standard error
  // (usage error); empty for the dialogue.
  std::string answer;
};

// The arguments after the program's name, read from the left: the first
// --help or --version answers; an argument before it that is neither is the
// usage error.
CommandLine readCommandLine(const std::vector<std::string_view>& arguments);

}  // namespace terminal
