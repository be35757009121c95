/*
 * Resolves a tape row number to a logged or on-screen row.
 */
#include "terminal/frame_strategy.h"

namespace terminal {

const console::ScreenRow& tapeRow(const console::Screen& screen, std::uint64_t number) {
  const console::ScrollLog& log = screen.scrolledOff();
  if (number <= log.count()) return log.row(number);
  // With count() at 100, number 103 gives screen row 3.
  return screen.row(static_cast<int>(number - log.count()));
}

}  // namespace terminal
