#include "browser/page_run.h"

#include "console/console.h"
#include "console/program_end.h"

namespace browser {

namespace {

class ConsoleInstallation {
 public:
  ConsoleInstallation(console::Console& console, console::Clock& clock) {
    console::installConsole(&console);
    console::installClock(&clock);
  }
  ~ConsoleInstallation() {
    console::installClock(nullptr);
    console::installConsole(nullptr);
  }
  ConsoleInstallation(const ConsoleInstallation&) = delete;
  ConsoleInstallation& operator=(const ConsoleInstallation&) = delete;
};

}  // namespace

int runOnPage(void (*dialogue)(), Page& page, PageKeySource& keys, console::Clock& clock) {
  console::Screen screen;
  PageDisplay display(page);
  console::Console console(screen, keys, &display, nullptr);
  console.setInteractive(true);
  const ConsoleInstallation installation(console, clock);
  return console::runToExitStatus(dialogue);
}

}  // namespace browser
