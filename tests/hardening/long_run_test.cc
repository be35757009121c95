// A long run: thousands of calculation cycles in one process, with the
// dialogue reading a redirected input and writing a redirected output, and
// no floating-point exception raised that a check did not catch. A
// simulated user reads what the program wrote and answers like a script
// would: random x of up to 40
// digits (leading zeros too), q within the limit (now and then one beyond
// it, which must be refused, or an x with a misplaced point), random
// answers at the display choice, a random key at each wait between groups,
// and a random form of "s" at the repeat question until the last cycle.
// After each cycle: every digit of x^q against GMP, the text store holding
// exactly the texts the program keeps from one cycle to the next, and the
// memory in use no larger than after the first cycles.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "bignum/limb_stores.h"
#include "bignum/testing/gmp_digits.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/console_installation.h"
#include "console/failure.h"
#include "console/key_source.h"
#include "console/line_input.h"
#include "console/number_format.h"
#include "console/output.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text_store.h"
#include "dialogue/driver.h"
#include "exception_flags.h"
#include "shown_result.h"
#include "terminal/descriptor_sink.h"
#include "terminal/system_clock.h"

#if defined(__SANITIZE_ADDRESS__)
#define HARDENING_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HARDENING_ASAN 1
#endif
#endif
#ifdef HARDENING_ASAN
// From the sanitizer runtime (declared by hand: g++ ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace hardening {
namespace {

using console::KeyEvent;

constexpr int cycleCount = 3000;

constexpr std::string_view basePrompt = "INTRODUCI IL NUMERO  x  E POI BATTI TASTO Invio : ";
constexpr std::string_view exponentPrompt = "INTRODUCI L'ESPONRNTE  q  E POI BATTI TASTO Invio : ";
constexpr std::string_view choicePrompt = "\r\n? ";
constexpr std::string_view repeatPrompt = "\r\n ? ";
constexpr std::string_view repeatQuestion = "SE INVECE VUOI TERMINARE PREMI SOLO TASTO Invio ";
constexpr std::string_view sizeWarning = " ATTENZIONE !";
constexpr std::string_view pointRefusal = "introdurre x intero";

// Bytes in use on the heap (under AddressSanitizer, its allocator's count).
std::size_t heapInUse() {
#ifdef HARDENING_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The program's redirected standard output: a file that the user reads
// and empties after each cycle, so nothing piles up.
class OutputFile {
 public:
  OutputFile() : fd_(memfd_create("output", 0)) {}
  ~OutputFile() { close(fd_); }
  int fd() const { return fd_; }

  // What was written since the last call.
  std::string takeNew() {
    const off_t end = lseek(fd_, 0, SEEK_CUR);
    std::string bytes(static_cast<std::size_t>(end - read_), '\0');
    if (pread(fd_, bytes.data(), bytes.size(), read_) != static_cast<ssize_t>(bytes.size()))
      ADD_FAILURE() << "short read";
    read_ = end;
    return bytes;
  }
  void empty() {
    if (ftruncate(fd_, 0) != 0) ADD_FAILURE() << "ftruncate";
    lseek(fd_, 0, SEEK_SET);
    read_ = 0;
  }

 private:
  int fd_;
  off_t read_ = 0;
};

// One calculation as the user typed it. The texts are the items the line
// input takes from the typed lines (what the program keeps).
struct Cycle {
  std::string base;
  std::string exponent;
  unsigned long exponentValue = 0;
  std::string choice;
  std::string answer;
  bool refusalDue = false;  // the pair just typed must get the size warning
};

int footprint(std::string_view text) { return console::TextStore::footprint(static_cast<int>(text.size())); }

// The simulated user: reads the output when a key is asked for, decides
// from its last line what is being asked, and types a whole answer.
class SimulatedUser : public console::KeySource {
 public:
  SimulatedUser(OutputFile& output, std::uint64_t seed) : output_(output), random_(seed) {
    transcript_.reserve(1 << 18);  // more than any cycle writes, so the heap stays as it is
  }

  // Answers when the program waits for a key, having read what it shows;
  // a look for a key already typed finds none.
  std::optional<KeyEvent> next(console::Wait wait) override {
    if (keys_.empty() && wait == console::Wait::never) return std::nullopt;
    if (keys_.empty()) answer();
    if (keys_.empty()) return KeyEvent::endOfInput();
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void discardTypeAhead() override {}  // a redirected input keeps what it holds

  int cyclesChecked() const { return cyclesChecked_; }
  long long heapGrowth() const { return static_cast<long long>(heapLast_) - static_cast<long long>(heapAfterWarmUp_); }
  const std::string& transcript() const { return transcript_; }

 private:
  static constexpr int warmUpCycles = 50;

  void answer() {
    transcript_ += output_.takeNew();
    if (transcript_.ends_with(basePrompt)) {
      if (transcript_.find(repeatQuestion) != std::string::npos) finishCycle();
      checkRefusals();
      typeBase();
    } else if (transcript_.ends_with(exponentPrompt)) {
      typeExponent();
    } else if (transcript_.ends_with(choicePrompt)) {
      typeChoice();
    } else if (transcript_.ends_with(repeatPrompt)) {
      typeRepeatAnswer();
    } else {
      waitBetweenGroups();
    }
  }

  void type(std::string_view line) {
    for (char c : line) keys_.push_back(KeyEvent::character(static_cast<std::uint8_t>(c)));
    keys_.push_back(KeyEvent::character('\r'));
  }
  // Sometimes a wrong character first, taken back with Backspace.
  void typeWithSlips(std::string_view line) {
    std::string keys;
    for (char c : line) {
      if (chance(0.02)) keys += std::string{static_cast<char>('0' + pick(0, 9)), '\b'};
      keys += c;
    }
    type(keys);
  }

  bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // The first cycle shows every kind of text the display keeps: a result
  // of several groups, shown one group per key.
  bool firstCycle() const { return cyclesChecked_ == 0; }

  void typeBase() {
    if (firstCycle()) {
      current_.base = "1234567890123456789012345678901234567890";
      type(current_.base);
      return;
    }
    if (chance(0.01)) {
      pointRefusalDue_ = true;
      type("1.5");
      return;
    }
    const int length = chance(0.2) ? pick(1, 2) : pick(1, 40);
    std::string digits;
    for (int i = 0; i < length; ++i) digits += static_cast<char>('0' + pick(0, 9));
    if (chance(0.3)) digits = std::string(pick(1, std::min(5, 41 - length)), '0') + digits.substr(0, 40 - 5);
    if (digits.find_first_not_of('0') == std::string::npos) digits.back() = static_cast<char>('0' + pick(1, 9));
    current_.base = digits;
    typeWithSlips(chance(0.1) ? "  " + digits + " " : digits);
  }

  void typeExponent() {
    const std::size_t first = current_.base.find_first_not_of('0');
    const long double log10x = std::log10(std::stold(current_.base.substr(first)));
    const unsigned long limit = log10x > 0 ? static_cast<unsigned long>(13999 / log10x) : 2'000'000'000UL;
    current_.refusalDue = log10x > 0 && !firstCycle() && chance(0.03);
    const unsigned long q =
        current_.refusalDue ? static_cast<unsigned long>(14001 / log10x) + 1 + static_cast<unsigned long>(pick(0, 100))
                            : std::uniform_int_distribution<unsigned long>(1, std::max(1UL, limit))(random_);
    current_.exponentValue = firstCycle() ? 3 : q;
    current_.exponent = (chance(0.1) ? "00" : "") + std::to_string(current_.exponentValue);
    typeWithSlips(current_.exponent);
  }

  void typeChoice() {
    static constexpr std::string_view typed[] = {"",   "",     "123",  " 123", "123 ", "\"123\"",
                                                 "12", "1234", "0123", "x",    "1 2 3"};
    const std::string_view line = firstCycle() ? "123" : typed[pick(0, static_cast<int>(std::size(typed)) - 1)];
    current_.choice = std::string(console::takeTextItem(line).value());
    type(line);
  }

  void typeRepeatAnswer() {
    static constexpr std::string_view again[] = {"s", "S", " s", "S ", "\"s\""};
    static constexpr std::string_view stop[] = {"", "n", "no", "ss"};
    const bool last = cyclesChecked_ + 1 == cycleCount;
    // The last cycle is checked here, while the store still holds the
    // answer of the one before, as at every x prompt.
    if (last) finishCycle();
    const std::string_view line = last ? stop[pick(0, static_cast<int>(std::size(stop)) - 1)]
                                       : again[pick(0, static_cast<int>(std::size(again)) - 1)];
    current_.answer = std::string(console::takeTextItem(line).value());
    type(line);
  }

  void waitBetweenGroups() {
    if (current_.choice != "123") {
      ADD_FAILURE() << "a key was awaited after the choice \"" << current_.choice << "\"\n" << tail();
      return;
    }
    keys_.push_back(KeyEvent::character(chance(0.7) ? '\r' : static_cast<char>(pick(32, 126))));
  }

  // A pair that had to be refused got the size warning, and only then; an
  // x with a misplaced point got its refusal.
  void checkRefusals() {
    const bool warned = transcript_.find(sizeWarning) != std::string::npos;
    if (warned != current_.refusalDue)
      ADD_FAILURE() << "size warning " << warned << " for the pair " << pair() << "\n" << tail();
    if (pointRefusalDue_ && transcript_.find(pointRefusal) == std::string::npos) ADD_FAILURE() << "no refusal of 1.5";
    current_.refusalDue = pointRefusalDue_ = false;
    const std::size_t lastPrompt = transcript_.rfind(basePrompt);
    transcript_.erase(0, lastPrompt);  // what is left: the new x prompt
  }

  // The cycle just ended: its result, the text store and the heap.
  void finishCycle() {
    const std::vector<ShownResult> results = shownResults(transcript_);
    if (results.size() != 1) {
      ADD_FAILURE() << results.size() << " results in the cycle of " << pair() << "\n" << tail();
    } else {
      EXPECT_EQ(results[0].base, current_.base) << pair();
      EXPECT_EQ(results[0].exponent, console::formatNumber(static_cast<double>(current_.exponentValue)).substr(1));
      const std::string problem =
          groupsProblem(results[0].groups, bignum::gmpPowerDigits(current_.base, current_.exponentValue));
      if (!problem.empty()) ADD_FAILURE() << problem << " for " << pair() << "\n" << tail();
    }
    ++cyclesChecked_;
    checkStore();
    checkHeap();
    transcript_.clear();
    output_.empty();
  }

  // At the next x prompt the store holds the texts kept from this cycle
  // (x, q, the choice and the answer as typed) and the display's own
  // texts, which have the same length in every cycle; the first cycle has
  // set each of them.
  void checkStore() {
    const int kept = footprint(current_.base) + footprint(current_.exponent) + footprint(current_.choice) +
                     footprint(current_.answer);
    const int displayTexts = console::textStore().bytesInUse() - kept;
    if (cyclesChecked_ == 1) displayTexts_ = displayTexts;
    if (displayTexts != displayTexts_) {
      ADD_FAILURE() << "cycle " << cyclesChecked_ << ": the store holds " << displayTexts - displayTexts_
                    << " bytes more than the kept texts take";
      displayTexts_ = displayTexts;
    }
  }

  void checkHeap() {
    heapLast_ = heapInUse();
    if (cyclesChecked_ == warmUpCycles) heapAfterWarmUp_ = heapLast_;
  }

  std::string pair() const { return current_.base + " ^ " + current_.exponent; }
  std::string tail() const {
    return transcript_.substr(transcript_.size() - std::min<std::size_t>(transcript_.size(), 600));
  }

  OutputFile& output_;
  std::mt19937_64 random_;
  std::deque<KeyEvent> keys_;
  std::string transcript_;
  Cycle current_;
  bool pointRefusalDue_ = false;
  int cyclesChecked_ = 0;
  int displayTexts_ = 0;
  std::size_t heapAfterWarmUp_ = 0;
  std::size_t heapLast_ = 0;
};

TEST(LongRun, ThousandsOfCyclesInOneProcess) {
  OutputFile output;
  SimulatedUser user(output, 20240517);
  console::Screen screen;
  terminal::DescriptorSink sink(output.fd());
  console::StreamOutput stream(&sink);
  console::Console console(screen, user, nullptr, &stream);
  terminal::SystemClock clock;
  const console::ConsoleInstallation installation(console, clock);
  bignum::clearLimbStores();

  std::optional<int> status;
  const console::fixtures::ExceptionFlagsWatch flags;
  try {
    dialogue::runCalculator();
  } catch (const console::ProgramExit& exit) {
    status = exit.status;
  } catch (const console::Failure& failure) {
    ADD_FAILURE() << "failure " << static_cast<int>(failure.code) << "\n" << user.transcript();
  }

  EXPECT_EQ(status, 0);
  EXPECT_EQ(flags.raised(), 0) << "a floating-point exception that no check caught";
  EXPECT_EQ(user.cyclesChecked(), cycleCount);
  EXPECT_LE(user.heapGrowth(), 64 * 1024) << "the heap grew after the first cycles";
}

}  // namespace
}  // namespace hardening
