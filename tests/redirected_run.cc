/*
 * Runs a program with redirected standard streams and collects what it writes and how it ends.
 * runRedirected prepares the descriptors, forks, and then serves input, output and errors from one
 * poll loop, so a full pipe on one stream does not keep the others from moving. A descriptor of -1
 * means closed or unused throughout: closeDescriptor sets it, poll skips it and the loop's end
 * condition tests it. The descriptors are opened close-on-exec, so the program gets only the
 * copies made by dup2.
 */
#include "redirected_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "child_command.h"

namespace e2e {

void PrintTo(InputSource source, std::ostream* out) {
  // Indexed by the enumerator's value, so the names must keep the order of the enum.
  static constexpr const char* names[] = {"file", "pipe", "closed", "directory"};
  *out << names[static_cast<int>(source)];
}

namespace {

using SteadyClock = std::chrono::steady_clock;

// The longest wait in one round: the program's end need not wake poll, so the loop must come round
// to check it and the deadline.
constexpr int pollSliceMilliseconds = 10;
// How long the output is still read after a timeout killed the program.
constexpr std::chrono::seconds afterKill{1};

// Reads errno, so it must be called before anything else can change it.
[[noreturn]] void fail(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

// Writing into a pipe whose reader has ended must not end the test process.
void ignoreBrokenPipes() {
  static const bool done = [] { return signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();
  (void)done;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail("writing the input file");
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

// An unnamed temporary file holding `bytes`, positioned at its start.
int inputFile(std::string_view bytes) {
  std::string path = (std::filesystem::temp_directory_path() / "powermod-e2e-input-XXXXXX").string();
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) fail("creating the input file");
  // The file lives on without a name until its last descriptor is closed, so nothing is left
  // behind.
  unlink(path.c_str());
  writeAll(fd, bytes);
  // The program's copy shares this file offset; without the rewind it would start at the end of
  // the input.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe makePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) fail("pipe");
  return Pipe{fds[0], fds[1]};
}

void closeDescriptor(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Reads what is there; closes the descriptor at the end of the stream.
void collect(int& fd, std::string& into) {
  char buffer[4096];
  // One read per call, made after poll reported something. An interrupted read leaves the
  // descriptor open for the next round.
  const ssize_t count = read(fd, buffer, sizeof buffer);
  if (count > 0) {
    into.append(buffer, static_cast<size_t>(count));
  } else if (count == 0 || errno != EINTR) {
    closeDescriptor(fd);
  }
}

// Writes what the pipe takes; closes it when all is written or nobody reads.
void feed(int& fd, std::string_view& remaining) {
  // The writer is non-blocking, so a long input goes in piece by piece; EAGAIN keeps the rest for
  // a later round. Closing the writer is what shows the program the end of its input.
  const ssize_t written = write(fd, remaining.data(), remaining.size());
  if (written > 0) remaining.remove_prefix(static_cast<size_t>(written));
  if (remaining.empty() || (written < 0 && errno != EINTR && errno != EAGAIN)) closeDescriptor(fd);
}

}  // namespace

RedirectedResult runRedirected(std::vector<std::string> command, std::string_view input,
                               const RedirectedOptions& options) {
  ignoreBrokenPipes();
  const ChildCommand child(std::move(command), options.environment, options.ignoredSignals);

  int childInput = -1;
  int inputWriter = -1;
  if (options.input == InputSource::file) {
    childInput = inputFile(input);
  } else if (options.input == InputSource::pipe) {
    const Pipe inputPipe = makePipe();
    childInput = inputPipe.read;
    inputWriter = inputPipe.write;
    // A blocking write could wait for a program that is itself waiting for its full output pipe to
    // be read. The program's read end is not affected by this flag.
    fcntl(inputWriter, F_SETFL, fcntl(inputWriter, F_GETFL) | O_NONBLOCK);
  } else if (options.input == InputSource::directory) {
    childInput = open(std::filesystem::temp_directory_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (childInput < 0) fail("opening a directory");
  }
  Pipe outputPipe = makePipe();
  Pipe errorPipe = makePipe();
  if (options.nonBlockingOutputs) {
    // The dup2 copies share these flags, so the program itself sees non-blocking outputs.
    for (int fd : {outputPipe.write, errorPipe.write}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  int childOutput = outputPipe.write;
  if (options.output == OutputTarget::deviceFull) {
    childOutput = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (childOutput < 0) fail("opening /dev/full");
  } else if (options.output != OutputTarget::pipe) {
    closeDescriptor(outputPipe.read);  // nobody reads: a pipe whose reader is gone
  }

  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    // The new session makes the program the leader of a process group numbered pid, which the kill
    // of -pid on timeout relies on.
    setsid();
    // In order, as a shell does: a descriptor closed by the redirection
    // stays closed in the program.
    dup2(childInput, STDIN_FILENO);
    dup2(childOutput, STDOUT_FILENO);
    dup2(errorPipe.write, STDERR_FILENO);
    // dup2 fails for -1 and leaves the inherited input in place, so it has to be closed
    // explicitly.
    if (childInput < 0) close(STDIN_FILENO);
    if (options.output == OutputTarget::closed) close(STDOUT_FILENO);
    if (options.errorsClosed) close(STDERR_FILENO);
    child.execute();
  }
  closeDescriptor(childInput);
  if (childOutput != outputPipe.write) closeDescriptor(childOutput);
  // The read ends report the end of the stream only when no writer is left, including the parent's
  // own.
  closeDescriptor(outputPipe.write);
  closeDescriptor(errorPipe.write);
  if (inputWriter >= 0 && input.empty()) closeDescriptor(inputWriter);

  RedirectedResult result;
  std::string_view remainingInput = input;
  const auto deadline = SteadyClock::now() + options.timeout;
  const auto readingStarts = SteadyClock::now() + options.readerPause;
  bool ended = false;
  int waitStatus = 0;
  // Output can remain in the pipes after the program has ended, so the loop also waits for both
  // streams to finish.
  while (!ended || outputPipe.read >= 0 || errorPipe.read >= 0) {
    const auto now = SteadyClock::now();
    if (!result.timedOut && now >= deadline) {
      // After waitpid has reaped the program, its number may belong to another process.
      if (!ended) kill(pid, SIGKILL);
      kill(-pid, SIGKILL);  // anything it started in its own process group
      result.timedOut = true;
    }
    if (result.timedOut && now >= deadline + afterKill) break;  // something else holds the pipes
    const bool reading = now >= readingStarts;
    pollfd watched[3] = {{reading ? outputPipe.read : -1, POLLIN, 0},
                         {reading ? errorPipe.read : -1, POLLIN, 0},
                         {inputWriter, POLLOUT, 0}};
    poll(watched, 3, pollSliceMilliseconds);  // negative descriptors are not watched
    // Tests for any event, since a closed writer with nothing left to read may report only a
    // hang-up; collect then reads 0 bytes and closes.
    if (watched[0].revents != 0) collect(outputPipe.read, result.output);
    if (watched[1].revents != 0) collect(errorPipe.read, result.errors);
    if (watched[2].revents != 0) feed(inputWriter, remainingInput);
    if (!ended) ended = waitpid(pid, &waitStatus, WNOHANG) == pid;
  }
  if (!ended) waitpid(pid, &waitStatus, 0);
  closeDescriptor(outputPipe.read);
  closeDescriptor(errorPipe.read);
  closeDescriptor(inputWriter);
  result.status = ExitStatus::fromWaitStatus(waitStatus);
  return result;
}

}  // namespace e2e
