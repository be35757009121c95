#include "browser/page_run.h"

#include "console/console.h"
#include "console/console_installation.h"
#include "console/program_end.h"

namespace browser {

namespace {

// The console and its clock installed for the run, and the frames sent
// whenever the keys hand the thread to the page; all taken away again
// however the run ends.
class PageInstallation {
 public:
  PageInstallation(console::Console& console, console::Clock& clock, PageKeySource& keys, PageMonitor& monitor)
      : installation_(console, clock), keys_(keys) {
    keys.beforeHandOver([&monitor] { monitor.sendFrame(); });
  }
  ~PageInstallation() {
    keys_.beforeHandOver([] {});
  }
  PageInstallation(const PageInstallation&) = delete;
  PageInstallation& operator=(const PageInstallation&) = delete;

 private:
  const console::ConsoleInstallation installation_;
  PageKeySource& keys_;
};

}  // namespace

int runOnPage(void (*dialogue)(), Page& page, PageKeySource& keys, console::Clock& clock) {
  console::Screen screen;
  PageMonitor monitor(page);
  console::Console console(screen, keys, &monitor, nullptr);
  console.setInteractive(true);
  const PageInstallation installation(console, clock, keys, monitor);
  return console::runToExitStatus(dialogue);
}

}  // namespace browser
