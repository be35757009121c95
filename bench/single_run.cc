// Times one whole run of the program as a process, start-up and end
// included, as a script meets it (`printf '2\n46506\n\n\n' | powermod > out`),
// beside the small GMP program that computes and writes the same digits.
// The programs are started in turn, so that all see the same machine; each
// takes its input from a file and writes to /dev/null. Prints the median
// wall time of each over the runs and the ratio of each powermod to each
// GMP program.
//
// Usage: powermod_single_run POWERMOD[,POWERMOD...] GMP_POWER[,GMP_POWER...] [RUNS [X Q]...]
// (several builds of either, separated by commas: the GMP program linked
// statically beside the dynamic one, or powermod before and after a change).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Pair {
  std::string x;
  std::string q;
};

// A file that holds the answers of one cycle ending the program: x, q, all
// at once, and no further cycle. Returns its open descriptor.
int answersFile(const Pair& pair) {
  char name[] = "/tmp/powermod_single_run_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::perror("mkstemp"), std::exit(1);
  unlink(name);
  const std::string answers = pair.x + "\n" + pair.q + "\n\n\n";
  if (write(fd, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size())) std::exit(1);
  return fd;
}

// Runs the command with standard input read from `input` (from its start)
// and standard output to /dev/null, and gives the wall time in microseconds.
double timedRun(const std::vector<std::string>& command, int input, int devNull) {
  lseek(input, 0, SEEK_SET);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, devNull, 1);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(1);
  }
  int status;
  waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", argv[0], status);
    std::exit(1);
  }
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> items;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// The last part of a path, to name a program in the table.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (argc > 4 && (argc - 4) % 2 != 0)) {
    std::fprintf(stderr, "usage: %s POWERMOD[,POWERMOD...] GMP_POWER[,GMP_POWER...] [RUNS [X Q]...]\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> ours = commaList(argv[1]), theirs = commaList(argv[2]);
  const int runs = argc > 3 ? std::atoi(argv[3]) : 200;
  std::vector<Pair> pairs;
  for (int k = 4; k + 1 < argc; k += 2) pairs.push_back({argv[k], argv[k + 1]});
  if (pairs.empty()) pairs = {{"2", "46506"}, {"2", "332"}};
  const int devNull = open("/dev/null", O_WRONLY);
  std::printf("%-10s %6s %-28s %10s", "pair", "runs", "program", "time (us)");
  for (const std::string& gmp : theirs) std::printf("  /%-22s", baseName(gmp).c_str());
  std::printf("\n");
  for (const Pair& pair : pairs) {
    const int input = answersFile(pair);
    std::vector<std::vector<double>> times(ours.size() + theirs.size());
    for (int run = 0; run < runs; ++run) {
      for (std::size_t k = 0; k < ours.size(); ++k) times[k].push_back(timedRun({ours[k]}, input, devNull));
      for (std::size_t k = 0; k < theirs.size(); ++k) {
        times[ours.size() + k].push_back(timedRun({theirs[k], pair.x, pair.q}, input, devNull));
      }
    }
    close(input);
    std::vector<double> medians;
    for (const std::vector<double>& programTimes : times) medians.push_back(median(programTimes));
    const std::string name = pair.x + "^" + pair.q;
    for (std::size_t k = 0; k < times.size(); ++k) {
      const std::string& program = k < ours.size() ? ours[k] : theirs[k - ours.size()];
      std::printf("%-10s %6d %-28s %10.0f", name.c_str(), runs, baseName(program).c_str(), medians[k]);
      if (k < ours.size()) {
        for (std::size_t g = 0; g < theirs.size(); ++g) std::printf("  %23.2f", medians[k] / medians[ours.size() + g]);
      }
      std::printf("\n");
    }
  }
  return 0;
}
