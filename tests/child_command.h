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
  // it from the environment the tests run in.
  ChildCommand(std::vector<std::string> command, const std::vector<std::string>& environmentChanges);
  // The argument arrays point into the strings, so the object stays put.
  ChildCommand(const ChildCommand&) = delete;
  ChildCommand& operator=(const ChildCommand&) = delete;

  // In the child: every signal back to its default action and unblocked (the
  // test process may ignore SIGPIPE), then the program. Exit status 127 when
  // the program cannot be started.
  [[noreturn]] void execute() const;

 private:
  std::vector<std::string> command_;
  std::vector<std::string> environment_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

}  // namespace e2e
