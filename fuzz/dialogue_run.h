// The whole dialogue in this process, as the program runs it with its
// standard input redirected from a file: the variables as a run starts
// them, the output on the screen model or on a redirected stream, and the
// run's end as the program's exit status.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

enum class DialogueOutput { screen, stream };

struct DialogueRun {
  int status = 0;
  std::string output;  // what a redirected stream received; empty on the screen
};

DialogueRun runDialogue(std::string_view input, DialogueOutput output);

}  // namespace fuzz
