// The failure path without floating-point traps, against the traps: the
// program raises its floating-point failures ("Overflow", "Division by
// zero") by explicit checks at the few places where an operation could give
// an infinity or a NaN. Each input is an x and a q text (split at the first
// line end) answered through the whole dialogue with redirected input,
// twice from the same start: once in a forked child with the invalid-
// operation, division-by-zero and overflow exceptions trapping, where the
// first such exception ends the run with the failure it stands for, and
// once here, as the program runs. The exit statuses must be the same: a
// place where an exception arises that no check covers ends the child with
// its trap and lets the program here go on with an infinity.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "dialogue_run.h"
#include "fuzz_support.h"

namespace {

using console::FailureCode;

// The failure that a SIGFPE with this si_code stands for: a division by
// zero is "Division by zero", an invalid operation, an overflow and
// anything else "Overflow".
FailureCode failureForTrap(int siCode) {
  return siCode == FPE_FLTDIV || siCode == FPE_INTDIV ? FailureCode::divisionByZero : FailureCode::overflow;
}

void onTrap(int, siginfo_t* info, void*) { _exit(static_cast<int>(failureForTrap(info->si_code))); }

// The exit status of the dialogue run in a child with the traps on; a trap
// ends the child with the number of its failure.
int statusWithTraps(std::string_view input) {
  const pid_t child = fork();
  if (child < 0) fuzz::fault("no fork");
  if (child == 0) {
    struct sigaction action {};
    action.sa_sigaction = onTrap;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, nullptr);
    std::feclearexcept(FE_ALL_EXCEPT);  // a flag left raised would trap at the next x87 instruction
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    _exit(fuzz::runDialogue(input, fuzz::DialogueOutput::stream).status);
  }
  int wait = 0;
  pid_t waited;
  while ((waited = waitpid(child, &wait, 0)) < 0 && errno == EINTR) {
  }
  if (waited != child) fuzz::fault("no child status");
  if (!WIFEXITED(wait)) fuzz::fault("the child with the traps on ended by signal %d", WTERMSIG(wait));
  return WEXITSTATUS(wait);
}

// x, a line end, q, then Enter for the display and for the repeat question.
std::string dialogueInput(std::string_view operands) {
  const std::size_t lineEnd = operands.find('\n');
  const std::string_view x = operands.substr(0, lineEnd);
  std::string_view q = lineEnd == std::string_view::npos ? std::string_view() : operands.substr(lineEnd + 1);
  q = q.substr(0, q.find_first_of("\r\n"));
  std::string input(x);
  input += '\n';
  input += q;
  return input + "\n\n\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 300) return -1;
  const std::string input = dialogueInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const int trapped = statusWithTraps(input);
  const int checked = fuzz::runDialogue(input, fuzz::DialogueOutput::stream).status;
  if (checked != trapped) fuzz::fault("exit status %d, with the traps on %d", checked, trapped);
  return 0;
}
