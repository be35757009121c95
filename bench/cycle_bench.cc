// Times whole calculation cycles as the program runs them, in this process:
// the dialogue reading its answers as a script types them, the computation,
// every digit of the result and the closing summary.
//
// cycle/X^Q: the redirected transcript written into a memory sink, beside
// gmp-print/X^Q, GMP computing the power and writing its decimal digits
// into the same sink. frames/X^Q: the same cycle on a 25 x 80 terminal,
// its frames written into memory, with the keys coming as a person types
// them at a terminal: none is waiting when the console looks for one, so
// it waits for every key, and presents a frame before each wait; the
// counters give the frame bytes per byte of the transcript (the text
// shown), the frames and the writes per cycle.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/clock.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/key_source.h"
#include "console/monitor.h"
#include "console/output.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "dialogue/driver.h"
#include "terminal/renderer.h"

namespace {

struct Pair {
  const char* x;
  const char* q;
  std::string name() const { return std::string(x) + "^" + q; }
};

// The pairs of 14000 digits, the most the program shows.
const Pair pairs[] = {{"2", "46506"}, {"3", "29342"}, {"5", "20029"},
                      {"7", "16566"}, {"99", "7015"}, {"12345", "3421"}};

// Keeps the bytes of the latest writes in one buffer, as a pipe's reader
// would take them, and counts them.
class MemorySink : public console::ByteSink {
 public:
  void write(std::string_view bytes) override {
    buffer_.assign(bytes);
    total_ += bytes.size();
    ++writes_;
  }
  std::size_t total() const { return total_; }
  std::size_t writes() const { return writes_; }

 private:
  std::string buffer_;
  std::size_t total_ = 0;
  std::size_t writes_ = 0;
};

// A terminal of 25 x 80 in memory: each frame goes into the sink.
class MemoryMonitor : public console::Monitor {
 public:
  explicit MemoryMonitor(MemorySink& sink) : sink_(sink) {}
  void present(const console::Screen& screen) override {
    ++presented_;
    draw(screen);
  }
  std::size_t presented() const { return presented_; }
  void invalidate() override { renderer_.invalidate(); }
  void bell() override {}
  void finish(const console::Screen& screen) override { draw(screen); }

 private:
  void draw(const console::Screen& screen) {
    frame_.clear();
    renderer_.render(screen, terminal::TerminalSize{25, 80}, frame_);
    if (!frame_.empty()) sink_.write(frame_);
  }

  MemorySink& sink_;
  terminal::Renderer renderer_;
  std::string frame_;
  std::size_t presented_ = 0;  // the frames the console presented
};

// How the keys of CycleKeys arrive: all typed ahead, as a script gives
// them, or one at a time, each only when the console waits for it, as a
// person types them at a terminal.
enum class Typing { ahead, asAtATerminal };

// Types one cycle's answers each time the previous ones are used up, as
// long as the benchmark wants another cycle; then ends the dialogue.
class CycleKeys : public console::KeySource {
 public:
  CycleKeys(benchmark::State& state, const Pair& pair, Typing typing = Typing::ahead)
      : state_(state), pair_(pair), typing_(typing) {}

  std::optional<console::KeyEvent> next(console::Wait wait) override {
    if (typing_ == Typing::asAtATerminal && wait == console::Wait::never) return std::nullopt;
    if (keys_.empty()) typeNextCycle();
    const console::KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void discardTypeAhead() override {}

 private:
  void typeNextCycle() {
    if (!state_.KeepRunning()) {
      type("");  // the repeat question answered with Enter: the end
      return;
    }
    if (started_) type("s");
    started_ = true;
    type(pair_.x);
    type(pair_.q);
    type("");  // every digit at once
  }

  void type(std::string_view line) {
    for (char c : line) keys_.push_back(console::KeyEvent::character(static_cast<std::uint8_t>(c)));
    keys_.push_back(console::KeyEvent::character('\r'));
  }

  benchmark::State& state_;
  const Pair& pair_;
  const Typing typing_;
  std::deque<console::KeyEvent> keys_;
  bool started_ = false;
};

// Runs the dialogue on `monitor` (frames) or into `sink` (redirected)
// until it ends; the clock stands still.
void runDialogue(console::KeySource& keys, console::Monitor* monitor, MemorySink& sink) {
  console::Screen screen;
  console::StreamOutput stream(&sink);
  console::Console console(screen, keys, monitor, monitor ? nullptr : &stream);
  console::StoppedClock clock;
  const console::ConsoleInstallation installation(console, clock);
  try {
    dialogue::runCalculator();
  } catch (const console::ProgramExit&) {
  }
}

// The bytes of one cycle's transcript.
std::size_t transcriptBytes(const Pair& pair) {
  console::ScriptedKeySource script;
  for (char c : std::string(pair.x) + "\r" + pair.q + "\r\r\r") {
    script.push(console::KeyEvent::character(static_cast<std::uint8_t>(c)));
  }
  MemorySink sink;
  runDialogue(script, nullptr, sink);
  return sink.total();
}

void timeCycle(benchmark::State& state, Pair pair) {
  MemorySink sink;
  CycleKeys keys(state, pair);
  runDialogue(keys, nullptr, sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.total()));
}

void timeGmpPrint(benchmark::State& state, Pair pair) {
  MemorySink sink;
  mpz_t power;
  mpz_init(power);
  const unsigned long x = std::stoul(pair.x);
  const unsigned long q = std::stoul(pair.q);
  mpz_ui_pow_ui(power, x, q);
  std::vector<char> digits(mpz_sizeinbase(power, 10) + 2);
  for (auto _ : state) {
    mpz_ui_pow_ui(power, x, q);
    mpz_get_str(digits.data(), 10, power);
    sink.write(digits.data());
  }
  mpz_clear(power);
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.total()));
}

void timeFrames(benchmark::State& state, Pair pair) {
  MemorySink sink;
  MemoryMonitor monitor(sink);
  CycleKeys keys(state, pair, Typing::asAtATerminal);
  runDialogue(keys, &monitor, sink);
  const double cycles = static_cast<double>(state.iterations());
  state.counters["frame_bytes_per_text_byte"] =
      static_cast<double>(sink.total()) / cycles / static_cast<double>(transcriptBytes(pair));
  state.counters["frames_per_cycle"] = static_cast<double>(monitor.presented()) / cycles;
  state.counters["writes_per_cycle"] = static_cast<double>(sink.writes()) / cycles;
}

// Registered with the benchmark program's own benchmarks, before its main
// runs them.
const bool registered = [] {
  for (const Pair& pair : pairs) {
    benchmark::RegisterBenchmark(("cycle/" + pair.name()).c_str(), timeCycle, pair)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("gmp-print/" + pair.name()).c_str(), timeGmpPrint, pair)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("frames/2^46506", timeFrames, pairs[0])->Unit(benchmark::kMicrosecond);
  return true;
}();

}  // namespace
