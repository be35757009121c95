// KeyDecoder: turns the bytes that a terminal sends for its keys into the
// PC keyboard's key events: a character, or for a key without one the scan
// code the PC gives it (console/pc_keys.h; the decoder reads only which key
// and which modifiers the bytes say). It reads the forms of xterm and its followers (VTE,
// Konsole, kitty, alacritty, Windows Terminal), tmux, screen, rxvt and the
// Linux console: CSI and SS3 sequences with and without modifier
// parameters, Alt as an ESC prefix, and the characters of the terminal's
// set: UTF-8 characters become their code page 437 byte or are dropped;
// ISO 8859-1 and ISO 8859-15 bytes become their code page 437 byte or a
// refused key (the editor beeps), as does every byte above ASCII in any
// other set. A sequence it does not know is consumed whole and reported as
// one unmapped key.
//
// The decoder is fed one byte at a time, so it gives the same events however
// the input is split. Only the pause after a byte tells a lone Esc from the
// start of a sequence; the caller says so with flush().
//
// A cursor position report (ESC [ row ; column R) has the form of Shift+F3
// and its kin (ESC [ 1 ; 2 R): it is taken as a report only while one is
// expected, once for each question asked, and kept apart from the keys.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "console/key_event.h"
#include "terminal/charset.h"
#include "terminal/cursor_report.h"

namespace terminal {

class KeyDecoder {
 public:
  // Decodes the characters a terminal in `charset` sends.
  explicit KeyDecoder(Charset charset = Charset::utf8) : charset_(charset) {}

  // Appends the events that `byte` completes to `events`.
  void feed(std::uint8_t byte, std::deque<console::KeyEvent>& events);

  // The input has paused. A pending ESC is the Esc key (ESC ESC two of
  // them); ESC O is Alt+O; ESC [ (Alt+[, which has no PC code) and any other
  // unfinished sequence is one unmapped key; an unfinished UTF-8 character
  // is dropped.
  void flush(std::deque<console::KeyEvent>& events);

  // True while bytes wait for the rest of their key.
  bool pending() const { return state_ != State::ground; }

  // Forgets pending bytes.
  void reset() { state_ = State::ground; }

  // One more cursor position report is on its way: the next one is not a key.
  void expectCursorReport() { ++reportsExpected_; }
  // The reports still expected.
  int reportsExpected() const { return reportsExpected_; }
  // The last report that arrived since the last call, if any.
  std::optional<CursorPosition> takeCursorReport() { return std::exchange(report_, std::nullopt); }

 private:
  enum class State { ground, escape, doubleEscape, csi, linuxFunction, ss3, utf8 };

  void ground(std::uint8_t byte, std::deque<console::KeyEvent>& events);
  void escape(std::uint8_t byte, std::deque<console::KeyEvent>& events);
  void doubleEscape(std::uint8_t byte, std::deque<console::KeyEvent>& events);
  void sequence(std::uint8_t byte, std::deque<console::KeyEvent>& events);
  void linuxFunction(std::uint8_t byte, std::deque<console::KeyEvent>& events);
  void utf8(std::uint8_t byte, std::deque<console::KeyEvent>& events);

  // What came before the sequence's [ or O: ESC, or ESC ESC (rxvt's Alt).
  enum class Introducer { escape, doubleEscape };
  void startSequence(State state, Introducer introducer);
  void startUtf8(std::uint8_t lead);
  // A byte that cannot continue the sequence: the sequence is one unmapped
  // key and the byte starts afresh.
  void abandonSequence(std::uint8_t byte, std::deque<console::KeyEvent>& events);

  // True when the sequence ending in `final` was an expected report.
  bool tookCursorReport(char final, std::deque<console::KeyEvent>& events);

  // A byte above ASCII in a single-byte set.
  void singleByteCharacter(std::uint8_t byte, std::deque<console::KeyEvent>& events) const;

  Charset charset_;
  State state_ = State::ground;
  bool altPrefix_ = false;  // the sequence came after ESC ESC (rxvt's Alt)
  std::string body_;        // parameter and intermediate bytes of CSI or SS3
  bool overlong_ = false;   // body_ overflowed: the sequence is unknown
  char32_t codePoint_ = 0;
  char32_t smallestCodePoint_ = 0;  // below it the encoding was overlong
  int continuationBytes_ = 0;
  int reportsExpected_ = 0;
  std::optional<CursorPosition> report_;
};

}  // namespace terminal
