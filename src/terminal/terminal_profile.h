// TerminalProfile: what the terminal the program runs on can show, as the
// environment tells it. TERM unset, empty or "dumb" names a terminal that
// takes no control sequences: the program then writes the plain transcript
// of a redirected output and reads the keyboard line by line. NO_COLOR set
// and not empty turns the colours off and keeps everything else. The
// locale's character set is the one the glyphs outside ASCII go out in.
#pragma once

#include "terminal/charset.h"

namespace terminal {

struct TerminalProfile {
  bool drawsScreens = true;  // control sequences: a screen drawn in place
  bool colour = true;
  Charset charset = Charset::utf8;
};

// The profile for these values of TERM and NO_COLOR (null when unset).
TerminalProfile terminalProfile(const char* term, const char* noColour, Charset charset);

// The profile of this process's environment and locale.
TerminalProfile environmentProfile();

}  // namespace terminal
