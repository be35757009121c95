#include "console/command_line.h"

namespace console {

namespace {

constexpr std::string_view help =
    "Usage: powermod [--help | --version]\n"
    "Compute x^q exactly, for a whole number x and a whole-number exponent q,\n"
    "and show every decimal digit of the result (up to 14000) on a 25 x 80\n"
    "text screen. The dialogue is in Italian.\n"
    "\n"
    "powermod takes no operands: x and q are typed at its prompts, or read\n"
    "line by line from standard input when that is redirected.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The manual: man powermod\n";

constexpr std::string_view usageHint = "Try 'powermod --help' for more information.\n";

// The argument as it can be shown on a terminal: each control byte as a
// backslash and three octal digits (ESC as \033), so that an argument
// cannot recolour or move anything.
std::string shown(std::string_view argument) {
  std::string text;
  for (char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) {
      text += c;
    } else {
      text += '\\';
      for (int shift = 6; shift >= 0; shift -= 3) text += static_cast<char>('0' + ((byte >> shift) & 7));
    }
  }
  return text;
}

std::string usageError(std::string_view argument) {
  const bool isOption = argument.starts_with('-') && argument != "-";
  std::string message = isOption ? "powermod: unrecognized option '" : "powermod: unexpected operand '";
  message += shown(argument);
  message += "'\n";
  message += usageHint;
  return message;
}

}  // namespace

CommandLine readCommandLine(const std::vector<std::string_view>& arguments) {
  for (std::string_view argument : arguments) {
    if (argument == "--help") return {CommandLine::Request::help, std::string(help)};
    if (argument == "--version") return {CommandLine::Request::version, "powermod " POWERMOD_VERSION "\n"};
    return {CommandLine::Request::usageError, usageError(argument)};
  }
  return {};
}

}  // namespace console
