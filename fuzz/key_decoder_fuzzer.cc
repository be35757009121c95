// The key decoder on any byte stream. The events are the same however the
// stream is split: fed whole, fed one byte at a time into separate event
// lists, started afresh at any point where no key is pending, and read
// through the terminal's type-ahead buffer (TerminalKeySource) from a pipe
// that receives the stream in pieces. It never stalls: after flush()
// nothing is pending, and no byte yields more than one key. Bytes of plain
// ASCII outside ESC give their own character (DEL gives Backspace, NUL the
// PC's Ctrl+@).
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "console/key_event.h"
#include "fuzz_support.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/terminal_keys.h"

namespace {

using console::KeyEvent;
namespace scan = console::scan;
using Events = std::deque<KeyEvent>;

struct Decoding {
  Events events;
  // The number of events given before each byte at which no key was pending.
  std::vector<std::pair<std::size_t, std::size_t>> restartPoints;  // (byte, events so far)
};

Decoding decodeWhole(std::string_view bytes) {
  Decoding result;
  terminal::KeyDecoder decoder;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (!decoder.pending()) result.restartPoints.emplace_back(i, result.events.size());
    decoder.feed(static_cast<std::uint8_t>(bytes[i]), result.events);
  }
  decoder.flush(result.events);
  if (decoder.pending()) fuzz::fault("a key is still pending after flush()");
  return result;
}

Events decodeByteByByte(std::string_view bytes) {
  terminal::KeyDecoder decoder;
  Events all;
  for (char byte : bytes) {
    Events one;
    decoder.feed(static_cast<std::uint8_t>(byte), one);
    all.insert(all.end(), one.begin(), one.end());
  }
  Events last;
  decoder.flush(last);
  all.insert(all.end(), last.begin(), last.end());
  return all;
}

Events decodeFrom(std::string_view bytes) {
  terminal::KeyDecoder decoder;
  Events events;
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), events);
  decoder.flush(events);
  return events;
}

// The stream written into a pipe in pieces of 1 to 16 bytes, each piece
// taken in by the type-ahead buffer before the next is written; the pause
// that tells a lone Esc is longer than the run, so only the end of the
// input flushes the decoder.
Events decodeThroughPipe(std::string_view bytes, std::uint32_t seed) {
  int fds[2];
  if (pipe(fds) != 0) fuzz::fault("no pipe");
  Events events;
  {
    terminal::Terminal terminal(fds[0], -1);
    terminal::TerminalKeySource keys(terminal, terminal::Charset::utf8, std::chrono::hours(1));
    std::size_t at = 0;
    auto takeWaiting = [&] {
      while (std::optional<KeyEvent> event = keys.next(console::Wait::never)) {
        if (event->kind == KeyEvent::Kind::endOfInput) return false;
        events.push_back(*event);
      }
      return true;
    };
    while (at < bytes.size()) {
      seed = seed * 1103515245u + 12345u;
      const std::size_t piece = std::min<std::size_t>(bytes.size() - at, 1 + (seed >> 16) % 16);
      if (write(fds[1], bytes.data() + at, piece) != static_cast<ssize_t>(piece)) fuzz::fault("short write");
      at += piece;
      takeWaiting();
    }
    close(fds[1]);
    while (takeWaiting()) {
    }
  }
  close(fds[0]);
  return events;
}

void expectSame(const Events& expected, const Events& actual, const char* how) {
  if (expected == actual) return;
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  fuzz::fault("%s: %zu events instead of %zu, first difference at event %zu", how, actual.size(), expected.size(), i);
}

void checkPlainAscii(std::string_view bytes, const Events& events) {
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0x1B || byte >= 0x80) return;
  }
  Events expected;
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == 0x7F)
      expected.push_back(KeyEvent::character(8));
    else if (byte == 0)
      expected.push_back(KeyEvent::scan(scan::ctrlAt));
    else
      expected.push_back(KeyEvent::character(byte));
  }
  expectSame(expected, events, "plain ASCII");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Decoding whole = decodeWhole(bytes);
  if (whole.events.size() > size) fuzz::fault("%zu events from %zu bytes", whole.events.size(), size);
  for (const KeyEvent& event : whole.events) {
    const bool key = event.kind == KeyEvent::Kind::character || event.kind == KeyEvent::Kind::scanCode ||
                     event.kind == KeyEvent::Kind::unmapped;
    if (!key) fuzz::fault("the decoder gave an event that is not a key");
  }
  checkPlainAscii(bytes, whole.events);
  expectSame(whole.events, decodeByteByByte(bytes), "byte by byte");

  // Starting afresh where nothing is pending: at most 8 such points, spread out.
  const std::size_t points = whole.restartPoints.size();
  for (std::size_t k = 1; k <= 8 && k < points; ++k) {
    const auto [byte, before] = whole.restartPoints[k * points / 9];
    const Events tail(whole.events.begin() + static_cast<std::ptrdiff_t>(before), whole.events.end());
    expectSame(tail, decodeFrom(bytes.substr(byte)), "started afresh");
  }

  const std::uint32_t seed = size > 0 ? data[0] : 0;
  expectSame(whole.events, decodeThroughPipe(bytes, seed), "through the type-ahead buffer");
  return 0;
}
