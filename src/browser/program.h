// The run of the program on the page: the console with the page's screen,
// keys and clock installed, the dialogue, and the page told how it ended.
#pragma once

namespace browser {

// Runs `dialogue` on the page's console and returns its exit status. The
// dialogue ends the program through endProgram() or a failure.
int runPage(void (*dialogue)());

}  // namespace browser
