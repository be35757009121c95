#include "dialogue_run.h"

#include <sys/mman.h>
#include <unistd.h>

#include "bignum/limb_stores.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/output.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "dialogue/driver.h"
#include "dialogue/operand_entry.h"
#include "fuzz_support.h"
#include "terminal/stream_keys.h"
#include "terminal/system_clock.h"
#include "terminal/terminal.h"

namespace fuzz {

namespace {

// A file holding the input, as with `powermod < file`.
int inputFile(std::string_view bytes) {
  const int fd = memfd_create("input", 0);
  if (fd < 0) fault("no memfd");
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fault("short write");
  lseek(fd, 0, SEEK_SET);
  return fd;
}

// The variables that a run of the program starts with: every limb store
// zero and the operands empty. (The dialogue's other texts are its own;
// each is assigned before it is read.)
void startAsTheProgramDoes() {
  bignum::clearLimbStores();
  dialogue::operands = {};
}

}  // namespace

DialogueRun runDialogue(std::string_view input, DialogueOutput output) {
  const int fd = inputFile(input);
  DialogueRun run;
  {
    terminal::Terminal terminal(fd, -1);
    terminal::StreamKeySource keys(terminal);
    console::Screen screen;
    console::StreamOutput stream;
    console::Console console(screen, keys, nullptr, output == DialogueOutput::stream ? &stream : nullptr);
    terminal::SystemClock clock;
    const console::ConsoleInstallation installation(console, clock);
    startAsTheProgramDoes();
    run.status = console::runToExitStatus(dialogue::runCalculator);
    run.output = stream.pending();
  }
  close(fd);
  return run;
}

}  // namespace fuzz
