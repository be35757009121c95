// The run of the dialogue on a page: one console over the page's screen,
// keys and clock, installed for the run and taken away however it ends.
#pragma once

#include "browser/page_keys.h"
#include "browser/page_monitor.h"
#include "console/clock.h"

namespace browser {

// Runs `dialogue` and returns its exit status. At a page both the keyboard
// and the screen are the user's: failures wait at the closing prompt.
int runOnPage(void (*dialogue)(), Page& page, PageKeySource& keys, console::Clock& clock);

}  // namespace browser
