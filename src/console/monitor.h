// Monitor: where the console's screen model is shown. The console tells it
// when the screen may have changed, when the bell rings and when the run
// ends; a monitor on a terminal draws, other monitors may ignore it all.
#pragma once

#include "console/screen.h"

namespace console {

class Monitor {
 public:
  virtual ~Monitor() = default;

  // Shows what changed in `screen` since the last call, with any bell rung
  // since.
  virtual void present(const Screen& screen) = 0;

  // What the monitor shows is unknown (resize, resume): the next present()
  // shows it all anew.
  virtual void invalidate() = 0;

  // The bell sounds with the next present().
  virtual void bell() = 0;

  // The last frame, then the monitor given back as it was found.
  virtual void finish(const Screen& screen) = 0;
};

}  // namespace console
