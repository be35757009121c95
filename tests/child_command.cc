/*
 * Prepares a program's arguments and environment as null-ended pointer arrays in the constructor,
 * which allocates, so that execute() has only system calls left to make in the child. There it
 * resets the signal state inherited from the parent, then replaces the process.
 */
#include "child_command.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

extern char** environ;

namespace e2e {

namespace {

std::string variableName(const std::string& entry) { return entry.substr(0, entry.find('=')); }

std::vector<std::string> changedEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::string name = variableName(change);
    // Drops each entry of that name first: "TERM=dumb" then adds the new value, while a bare
    // "TERM" adds nothing and so removes it.
    std::erase_if(environment, [&](const std::string& entry) { return variableName(entry) == name; });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> result;
  for (std::string& s : strings) result.push_back(s.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildCommand::ChildCommand(std::vector<std::string> command, const std::vector<std::string>& environmentChanges,
                           std::vector<int> ignoredSignals)
    : command_(std::move(command)),
      environment_(changedEnvironment(environmentChanges)),
      ignoredSignals_(std::move(ignoredSignals)) {
  if (command_.empty()) throw std::invalid_argument("ChildCommand: no program given");
  // Taken from the members, not the parameters, since the pointers must stay valid until execve().
  argv_ = pointers(command_);
  envp_ = pointers(environment_);
}

void ChildCommand::execute() const {
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  // The calls for SIGKILL and SIGSTOP fail, which changes nothing.
  for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &defaultAction, nullptr);
  for (int signal : ignoredSignals_) ::signal(signal, SIG_IGN);
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  sigset_t none;
  sigemptyset(&none);
  // A blocked signal would stay blocked across execve().
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(argv_[0], argv_.data(), envp_.data());
  // Reached only when execve() fails; _exit() skips the exit handlers and stream buffers copied
  // from the parent.
  _exit(127);
}

}  // namespace e2e
