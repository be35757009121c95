// The whole dialogue with redirected input, on any bytes: the input's
// first byte chooses where the output goes (bit 0: the screen model, or a
// redirected stream); the rest is the standard input, read from a file.
// Every run ends, through ProgramExit, with the normal end (0), a break
// (130) or a failure report whose exit status is its number; never with a
// crash, a hang or a sanitizer report, and a run that ends without a failure
// leaves no floating-point exception raised that no check caught. On a
// stream the output ends as the ending says: the failure report's line, or
// "*Break*", and every result it shows for a whole x and q that can be read
// from it has the digits of x^q (GMP) in the display's groups. Runs are kept
// small (at most 200 input bytes) so that each stays quick whatever cycles
// it asks for.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "bignum/testing/gmp_digits.h"
#include "console/failure.h"
#include "console/program_end.h"
#include "dialogue_run.h"
#include "fuzz_support.h"
#include "shown_result.h"

namespace {

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// "<message> in module POWERMOD at address SSSS:OOOO" and a line end, at the end.
void checkEndsWithReport(const std::string& output, int status) {
  const std::string head =
      std::string("\r\n") + std::string(console::failureMessage(status)) + " in module POWERMOD at address ";
  const std::size_t tail = 4 + 1 + 4 + 2;
  const std::size_t at = output.rfind(head);
  if (at == std::string::npos || at + head.size() + tail != output.size()) fuzz::fault("no failure report at the end");
  const std::string_view location(output.data() + at + head.size(), tail);
  for (int i : {0, 1, 2, 3, 5, 6, 7, 8}) {
    if (!isUpperHex(location[i])) fuzz::fault("the code location is not hexadecimal");
  }
  if (location[4] != ':' || location.substr(9) != "\r\n") fuzz::fault("the code location is malformed");
}

bool isPlainNumber(std::string_view text, std::size_t longest) {
  return !text.empty() && text.size() <= longest && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// x is the typed digits, or, for an x written otherwise (1E3, &H10, 12.),
// the value that the instructions show when it has at most 15 digits and
// so is exact.
void checkResults(const std::string& output) {
  for (const hardening::ShownResult& result : hardening::shownResults(output)) {
    const bool typedAsDigits = isPlainNumber(result.base, 300);
    if (!(typedAsDigits || isPlainNumber(result.value, 15)) || !isPlainNumber(result.exponent, 9)) continue;
    const std::string& x = typedAsDigits ? result.base : result.value;
    const std::string digits = bignum::gmpPowerDigits(x, std::stoul(result.exponent));
    const std::string problem = hardening::groupsProblem(result.groups, digits);
    if (!problem.empty()) fuzz::fault("%s ^ %s: %s", result.base.c_str(), result.exponent.c_str(), problem.c_str());
  }
}

void checkEnding(const std::string& output, int status) {
  if (status == 0) return;
  if (status == console::breakExitStatus) {
    if (!output.ends_with("*Break*")) fuzz::fault("a break without \"*Break*\" at the end");
    return;
  }
  checkEndsWithReport(output, status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 200) return -1;
  const bool toScreen = data[0] & 1;
  const console::fixtures::ExceptionFlagsWatch flags;
  const fuzz::DialogueRun run =
      fuzz::runDialogue(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1),
                        toScreen ? fuzz::DialogueOutput::screen : fuzz::DialogueOutput::stream);
  const int status = run.status;
  const std::string& output = run.output;
  const bool failed = status != 0 && status != console::breakExitStatus;
  if (!failed) fuzz::checkNoUncheckedException(flags);

  static const std::set<int> statuses = {0, 5, 6, 13, 14, 62, console::breakExitStatus};
  if (!statuses.contains(status)) fuzz::fault("exit status %d", status);
  if (!toScreen) {
    checkEnding(output, status);
    checkResults(output);
  }
  return 0;
}
