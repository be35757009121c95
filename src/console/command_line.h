// The command line. powermod takes no operands: x and q are typed in the
// dialogue. --help and --version answer and end the program before the
// dialogue starts; any other argument is a usage error. Each platform hands
// the arguments over as bytes: the terminal as the system gives them,
// Windows turned from UTF-16 into code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace console {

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

}  // namespace console
