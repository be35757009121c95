// A program to start in a child process, with its arguments and environment
// prepared before fork(), so that the child only calls functions that are safe
// between fork() and exec().
#pragma once

#include <string>
#include <vector>

namespace e2e {

class ChildCommand {
 public:
  // `command` is the program's path and its arguments. Each entry of
  // `environmentChanges` is "NAME=value" to set a variable or "NAME" to remove
  // it from the environment the tests run in. The `ignoredSignals` are
  // handed to the program set to be ignored, as a shell's `trap ''` does.
  ChildCommand(std::vector<std::string> command, const std::vector<std::string>& environmentChanges,
               std::vector<int> ignoredSignals = {});
  // The argument arrays point into the strings, so the object stays put.
  ChildCommand(const ChildCommand&) = delete;
  ChildCommand& operator=(const ChildCommand&) = delete;

  // In the child: every signal back to its default action (the test
  // process may ignore SIGPIPE) but the ignored ones, all unblocked, no core
  // files from signals that end the program, then the program. Exit status
  // 127 when the program cannot be started.
  [[noreturn]] void execute() const;

 private:
  std::vector<std::string> command_;
  std::vector<std::string> environment_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
  std::vector<int> ignoredSignals_;
};

}  // namespace e2e
