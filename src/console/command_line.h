// The command line. Without operands powermod runs the dialogue, where x
// and q are typed; with the two operands X and Q it computes x^q on one
// line for a script. -h (--help) and -V (--version) answer and end the
// program before anything else; "--" ends the options, so that an operand
// may start with "-"; anything else is a usage error. Each platform hands
// the arguments over as bytes: the terminal as the system gives them,
// Windows turned from UTF-16 into code page 437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/output.h"

namespace console {

// Exit status after a usage error.
inline constexpr int usageErrorStatus = 2;

struct CommandLine {
  enum class Request { dialogue, oneLine, help, version, usageError };
  Request request = Request::dialogue;
  // What standard output shows (help, version) or standard error
  // (usage error); empty for the dialogue and the one-line form.
  std::string answer;
  // The one-line form's operands, as given.
  std::string base;
  std::string exponent;
};

// The arguments after the program's name, read from the left: the first
// option answers (help, version or a usage error for an unknown one), also
// after operands; after them all, none or two operands are the dialogue or
// the one-line form, one or more than two a usage error.
CommandLine readCommandLine(const std::vector<std::string_view>& arguments);

// What the program does for each form of its command line; the platform
// runs the one that readCommandLine asks for.
struct ProgramForms {
  // The dialogue, on the installed console. It ends the program through
  // endProgram() or a failure; it never returns.
  void (*dialogue)() = nullptr;
  // `powermod X Q`: writes x^q's digits to `digits`, or a message to
  // `messages` (code page 437), and returns the exit status. It needs no
  // console and leaves the terminal alone.
  int (*oneLine)(std::string_view x, std::string_view q, ByteSink& digits, ByteSink& messages) = nullptr;
};

}  // namespace console
