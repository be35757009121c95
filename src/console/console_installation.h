// ConsoleInstallation: the console and the clock that the console
// operations act on, installed for as long as it lives and taken away again
// however its scope ends (a return, a failure, the program's exit). The
// program and every harness that runs the dialogue install them through it.
#pragma once

#include "console/clock.h"
#include "console/console.h"

namespace console {

class ConsoleInstallation {
 public:
  // `console` and `clock` must outlive this.
  ConsoleInstallation(Console& console, Clock& clock);
  ~ConsoleInstallation();
  ConsoleInstallation(const ConsoleInstallation&) = delete;
  ConsoleInstallation& operator=(const ConsoleInstallation&) = delete;
};

}  // namespace console
