/*
 * Sets the global console and clock, then nulls them instead of restoring earlier ones, so
 * installations must not nest.
 */
#include "console/console_installation.h"

namespace console {

ConsoleInstallation::ConsoleInstallation(Console& console, Clock& clock) {
  installConsole(&console);
  installClock(&clock);
}

ConsoleInstallation::~ConsoleInstallation() {
  installClock(nullptr);
  installConsole(nullptr);
}

}  // namespace console
