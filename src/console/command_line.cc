/*
 * Sorts the program's arguments into one CommandLine value and writes nothing itself. The loop in
 * readCommandLine goes through them once, gathering operands; an answering option returns from
 * inside it, so operands are counted only when no option has answered. Text quoted from an
 * argument passes through the escaping before it enters a message.
 */
#include "console/command_line.h"

#include <utility>

namespace console {

namespace {

constexpr std::string_view help =
    "Usage: powermod [X Q]\n"
    "       powermod -h | --help | -V | --version\n"
    "Compute x^q exactly, for a whole number x and a whole-number exponent q,\n"
    "and show every decimal digit of the result (up to 14000) on a 25 x 80\n"
    "text screen. The dialogue is in Italian.\n"
    "\n"
    "Without operands, x and q are typed at the prompts, or read line by line\n"
    "from standard input when that is redirected. With the operands X and Q,\n"
    "x^q is computed without the dialogue and only its digits are written, on\n"
    "one line of standard output.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "  --             end the options (powermod -- -5 3)\n"
    "\n"
    "The manual: man powermod\n";

constexpr std::string_view usageHint = "Try 'powermod --help' for more information.\n";

// The argument as it can be shown on a terminal: each control byte as a
// backslash and three octal digits (ESC as \033), so that an argument
// cannot recolour or move anything.
std::string shown(std::string_view argument) {
  std::string text;
  for (char c : argument) {
    // Without the cast, a byte such as 0xC3 would be negative where char is signed and would be
    // escaped as a control byte.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      text += c;
    } else {
      text += '\\';
      // Shifts 6, 3 and 0 give the top two bits, then three and three: 0x1B becomes 0, 3, 3.
      for (int shift = 6; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((byte >> shift) & 7));
    }
  }
  return text;
}

std::string usageError(std::string_view problem, std::string_view argument) {
  return "powermod: " + std::string(problem) + " '" + shown(argument) + "'\n" + std::string(usageHint);
}

CommandLine answered(CommandLine::Request request, std::string answer) { return {request, std::move(answer), {}, {}}; }

// The empty argument is an operand too; "--" counts as an option here, so the loop must test for
// it before reporting an unknown one.
bool isOption(std::string_view argument) { return argument.starts_with('-') && argument != "-"; }

}  // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& arguments) {
  std::vector<std::string_view> operands;
  bool optionsEnded = false;
  for (std::string_view argument : arguments) {
    // After the first "--", a second one is an operand like any other.
    if (optionsEnded || !isOption(argument)) {
      operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      return answered(CommandLine::Request::help, std::string(help));
    } else if (argument == "--version" || argument == "-V") {
      return answered(CommandLine::Request::version, "powermod " POWERMOD_VERSION "\n");
    } else {
      return answered(CommandLine::Request::usageError, usageError("unrecognized option", argument));
    }
  }
  if (operands.empty()) return {};
  if (operands.size() == 1)
    return answered(CommandLine::Request::usageError, usageError("missing operand q after", operands[0]));
  // Names the first surplus operand: 1 2 3 4 reports '3'.
  if (operands.size() > 2) return answered(CommandLine::Request::usageError, usageError("extra operand", operands[2]));
  return {CommandLine::Request::oneLine, {}, std::string(operands[0]), std::string(operands[1])};
}

}  // namespace console
