/*
 * Turns the bytes a terminal sends into key events, one byte at a time, keeping its place between
 * bytes in a state machine. feed() hands the byte to the handler of the current state, which
 * queues events, changes the state, or goes back a step and hands the byte on to be read afresh.
 * Escape sequences collect in body_ until a final byte, then free functions translate body and
 * final byte into a key. The bytes alone cannot tell a lone Esc from the start of a sequence, so
 * the caller settles what is pending with flush(). Cursor position reports, which arrive among the
 * keys, are taken out on the way when one is expected.
 */
#include "terminal/key_decoder.h"

#include <optional>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace terminal {

using console::altCharacterEvent;
using console::functionKey;
using console::KeyEvent;
using console::Modifiers;
using console::PcKey;
using console::pcKeyEvent;
namespace scan = console::scan;

namespace {

constexpr std::uint8_t esc = 0x1B;
// Body bytes past this are not stored, so an endless sequence cannot grow body_; it is still read
// to its final byte and then gives one unmapped event.
constexpr std::size_t longestBody = 16;
constexpr KeyEvent escKey = KeyEvent::character(esc);

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifiers modifiersFrom(int parameter) {
  // 6 gives bits 5, Shift and Ctrl; 9 gives bits 8, Meta, which counts as Alt. 0 and 1 both mean
  // no modifier.
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & (2 | 8)) != 0};
}

// Alt with Backspace (DEL or BS), Tab or Enter, which xterm and VTE send as
// ESC and the key's byte: the key's character.
std::optional<std::uint8_t> altControlKey(std::uint8_t byte) {
  // DEL and BS both become 8, as ground() does for Backspace without Alt.
  switch (byte) {
    case 8:
    case 0x7F: return 8;
    case 9:
    case 13: return byte;
    default: return std::nullopt;
  }
}

// The numbers of "CSI n ; m ..." (an empty one counts as 0), or nothing when
// the body holds other bytes (private markers, intermediates, ':').
std::optional<std::vector<int>> parametersOf(std::string_view body) {
  // Starts with one number so that a digit or ';' always has a last element to work on: "1;5"
  // gives {1, 5} and ";5" gives {0, 5}.
  std::vector<int> parameters{0};
  for (char c : body) {
    if (c == ';') {
      parameters.push_back(0);
    } else if (c >= '0' && c <= '9') {
      // A number that has reached 1000 takes no more digits, so the largest is 9999 and the int
      // cannot overflow: "12345" reads as 1234.
      if (parameters.back() < 1000) parameters.back() = parameters.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  // No body at all is told apart from an explicit 0: csiSequence() takes rxvt's arrows only
  // without parameters, and tildeSequence() needs at least one.
  if (body.empty()) parameters.clear();
  return parameters;
}

// A parameter left out and one given as 0 both take the fallback.
int parameterOr(const std::vector<int>& parameters, std::size_t index, int fallback) {
  return index < parameters.size() && parameters[index] != 0 ? parameters[index] : fallback;
}

// The final letters that CSI and SS3 share: cursor keys, Home, End, the
// keypad centre and F1..F4.
std::optional<PcKey> letterKey(char final) {
  switch (final) {
    case 'A': return PcKey::up;
    case 'B': return PcKey::down;
    case 'C': return PcKey::right;
    case 'D': return PcKey::left;
    case 'E':
    case 'G': return PcKey::centre;
    case 'F': return PcKey::end;
    case 'H': return PcKey::home;
    case 'P':
    case 'Q':
    case 'R':
    // 'P' gives F1 and 'S' F4. 'R' also ends a cursor report, which sequence() looks for before it
    // comes here.
    case 'S': return functionKey(final - 'P' + 1);
    default: return std::nullopt;
  }
}

// rxvt's lowercase finals: Shift with the cursor keys after CSI, Ctrl with
// them after SS3.
std::optional<PcKey> rxvtArrow(char final) {
  switch (final) {
    case 'a': return PcKey::up;
    case 'b': return PcKey::down;
    case 'c': return PcKey::right;
    case 'd': return PcKey::left;
    default: return std::nullopt;
  }
}

// Letters and modifiers: "CSI 1 ; m A", and the older "CSI m A" and "SS3 m A".
KeyEvent letterSequence(PcKey key, const std::vector<int>& parameters, bool altPrefix) {
  // With two numbers the second is the modifier, with one the first: "1;5" and "5" both give Ctrl,
  // and an empty body gives none.
  Modifiers modifiers =
      modifiersFrom(parameters.size() >= 2 ? parameterOr(parameters, 1, 1) : parameterOr(parameters, 0, 1));
  modifiers.alt = modifiers.alt || altPrefix;
  return pcKeyEvent(key, modifiers);
}

// "CSI n ~" and rxvt's "CSI n $" (Shift), "CSI n ^" (Ctrl), "CSI n @"
// (Ctrl+Shift). 25..34 are F3..F10 with Shift on rxvt and the Linux console,
// whose Shift+F1 and Shift+F2 are 23 and 24 and so read as F11 and F12.
std::optional<PcKey> tildeKey(int number, Modifiers& modifiers) {
  // The numbering skips 16, 22, 27 and 30, so the distance from number to function key grows by
  // one after each gap: 15 is F5 and 17 is F6, 26 is Shift+F4 and 28 is Shift+F5.
  switch (number) {
    case 1:
    case 7: return PcKey::home;
    case 2: return PcKey::insert;
    case 3: return PcKey::del;
    case 4:
    case 8: return PcKey::end;
    case 5: return PcKey::pageUp;
    case 6: return PcKey::pageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return functionKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return functionKey(number - 11);
    case 23:
    case 24: return functionKey(number - 12);
    case 25:
    case 26: modifiers.shift = true; return functionKey(number - 22);
    case 28:
    case 29: modifiers.shift = true; return functionKey(number - 23);
    case 31:
    case 32:
    case 33:
    case 34: modifiers.shift = true; return functionKey(number - 24);
    default: return std::nullopt;
  }
}

KeyEvent tildeSequence(const std::vector<int>& parameters, char final, bool altPrefix) {
  // Guards parameters[0] below.
  if (parameters.empty()) return KeyEvent::unmapped();
  Modifiers modifiers = modifiersFrom(parameterOr(parameters, 1, 1));
  modifiers.shift = modifiers.shift || final == '$' || final == '@';
  modifiers.ctrl = modifiers.ctrl || final == '^' || final == '@';
  modifiers.alt = modifiers.alt || altPrefix;
  // tildeKey() may add Shift to the modifiers, so the event is built after it: 25 turns into F3
  // with Shift.
  const std::optional<PcKey> key = tildeKey(parameters[0], modifiers);
  return key ? pcKeyEvent(*key, modifiers) : KeyEvent::unmapped();
}

KeyEvent csiSequence(std::string_view body, char final, bool altPrefix) {
  const std::optional<std::vector<int>> parameters = parametersOf(body);
  if (!parameters) return KeyEvent::unmapped();
  if (final == '~' || final == '$' || final == '^' || final == '@') return tildeSequence(*parameters, final, altPrefix);
  if (final == 'Z') return KeyEvent::scan(scan::shiftTab);
  // Must be without parameters; a lowercase final after numbers falls through and ends up
  // unmapped.
  if (const std::optional<PcKey> key = rxvtArrow(final); key && parameters->empty()) {
    return pcKeyEvent(*key, {.shift = true, .alt = altPrefix});
  }
  if (const std::optional<PcKey> key = letterKey(final)) return letterSequence(*key, *parameters, altPrefix);
  return KeyEvent::unmapped();
}

// The keypad in application mode: SS3 with M (Enter), X (=) and j..y.
std::optional<std::uint8_t> keypadCharacter(char final) {
  static constexpr std::string_view keypad = "*+,-./0123456789";  // j..y
  if (final == 'M') return '\r';
  if (final == 'X') return '=';
  // 'j' is index 0, '*'; 'p' is index 6, '0'; 'y' is index 15, '9'. The string must keep its 16
  // characters in this order.
  if (final >= 'j' && final <= 'y') return static_cast<std::uint8_t>(keypad[final - 'j']);
  return std::nullopt;
}

KeyEvent ss3Sequence(std::string_view body, char final, bool altPrefix) {
  const std::optional<std::vector<int>> parameters = parametersOf(body);
  if (!parameters) return KeyEvent::unmapped();
  if (const std::optional<PcKey> key = rxvtArrow(final)) return pcKeyEvent(*key, {.ctrl = true, .alt = altPrefix});
  if (const std::optional<PcKey> key = letterKey(final)) return letterSequence(*key, *parameters, altPrefix);
  if (const std::optional<std::uint8_t> c = keypadCharacter(final)) return KeyEvent::character(*c);
  return KeyEvent::unmapped();
}

// '[' lies in this range and '$' in the body range below, so sequence() has to treat both
// specially before it asks these two.
bool isFinalByte(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isBodyByte(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

// One byte may queue no event, one or several: after ESC ESC, the byte 'a' gives Esc and then
// Alt+a.
void KeyDecoder::feed(std::uint8_t byte, std::deque<KeyEvent>& events) {
  switch (state_) {
    case State::ground: ground(byte, events); break;
    case State::escape: escape(byte, events); break;
    case State::doubleEscape: doubleEscape(byte, events); break;
    case State::csi:
    case State::ss3: sequence(byte, events); break;
    case State::linuxFunction: linuxFunction(byte, events); break;
    case State::utf8: utf8(byte, events); break;
  }
}

// For the moment when no more bytes are expected to follow: what is pending is read as it stands,
// and the decoder is back in the ground state. An unfinished UTF-8 character is dropped without an
// event.
void KeyDecoder::flush(std::deque<KeyEvent>& events) {
  const bool introducerOnly = body_.empty() && !overlong_;
  const bool inSequence = state_ == State::csi || state_ == State::ss3 || state_ == State::linuxFunction;
  // After ESC ESC the first one counts as an Esc key of its own when the sequence stays
  // unfinished.
  if (altPrefix_ && inSequence) events.push_back(escKey);
  switch (state_) {
    case State::ground:
    case State::utf8: break;
    case State::escape: events.push_back(escKey); break;
    case State::doubleEscape:
      events.push_back(escKey);
      events.push_back(escKey);
      break;
    // ESC O with nothing after it is also what Alt+O sends; escape() took the 'O' for the start of
    // a sequence, and this undoes it.
    case State::ss3: events.push_back(introducerOnly ? altCharacterEvent('O') : KeyEvent::unmapped()); break;
    case State::csi:
    case State::linuxFunction: events.push_back(KeyEvent::unmapped()); break;
  }
  state_ = State::ground;
}

void KeyDecoder::ground(std::uint8_t byte, std::deque<KeyEvent>& events) {
  if (byte == esc) {
    state_ = State::escape;
  } else if (byte == 0x7F) {
    events.push_back(KeyEvent::character(8));  // Backspace as 127 or as 8
  } else if (byte == 0) {
    events.push_back(KeyEvent::scan(scan::ctrlAt));  // Ctrl+@: the PC gives no character
  } else if (byte < 0x80) {
    // Control bytes pass as their own character too, among them Tab, Enter and Ctrl with a letter.
    events.push_back(KeyEvent::character(byte));
  } else if (charset_ == Charset::utf8) {
    startUtf8(byte);
  } else {
    singleByteCharacter(byte, events);
  }
}

// Goes through Unicode: the charset gives the code point, and that its CP437 character. If either
// step finds nothing, a refused event is queued, so the keystroke still shows.
void KeyDecoder::singleByteCharacter(std::uint8_t byte, std::deque<KeyEvent>& events) const {
  const std::optional<char32_t> codePoint = latinCodePoint(charset_, byte);
  const std::optional<std::uint8_t> c = codePoint ? console::unicodeToCp437(*codePoint) : std::nullopt;
  events.push_back(c ? KeyEvent::character(*c) : KeyEvent::refused());
}

void KeyDecoder::escape(std::uint8_t byte, std::deque<KeyEvent>& events) {
  // '[' and 'O' are printable, so they must be tested before the Alt range below, which would
  // otherwise read every sequence as Alt with a character.
  if (byte == '[') {
    startSequence(State::csi, Introducer::escape);
  } else if (byte == 'O') {
    startSequence(State::ss3, Introducer::escape);
  } else if (byte == esc) {
    state_ = State::doubleEscape;
  } else if (byte >= 0x20 && byte <= 0x7E) {
    events.push_back(altCharacterEvent(byte));
    state_ = State::ground;
  } else if (const std::optional<std::uint8_t> key = altControlKey(byte)) {
    events.push_back(altCharacterEvent(*key));
    state_ = State::ground;
  } else {
    // Esc followed by another control key (Ctrl+C above all) or a UTF-8
    // character: two keys.
    events.push_back(escKey);
    state_ = State::ground;
    // Called after the state is reset, because ground() may itself set a new one, as for a UTF-8
    // lead byte.
    ground(byte, events);
  }
}

void KeyDecoder::doubleEscape(std::uint8_t byte, std::deque<KeyEvent>& events) {
  if (byte == '[') {
    startSequence(State::csi, Introducer::doubleEscape);
  } else if (byte == 'O') {
    startSequence(State::ss3, Introducer::doubleEscape);
  } else {
    // Only the first Esc is settled here; the second stays pending and joins this byte. A third
    // ESC therefore gives one Esc key and leaves two pending.
    events.push_back(escKey);
    state_ = State::escape;
    escape(byte, events);
  }
}

void KeyDecoder::sequence(std::uint8_t byte, std::deque<KeyEvent>& events) {
  // Comes before the test for a final byte, which '[' would pass, ending the sequence one byte
  // early.
  if (state_ == State::csi && byte == '[' && body_.empty()) {
    state_ = State::linuxFunction;
  } else if (isFinalByte(byte) || (state_ == State::csi && byte == '$')) {
    const char final = static_cast<char>(byte);
    // The final byte is consumed along with the rest, so no tail of the long sequence appears as
    // typed characters.
    if (overlong_) {
      events.push_back(KeyEvent::unmapped());
    } else if (state_ == State::ss3) {
      events.push_back(ss3Sequence(body_, final, altPrefix_));
    } else if (!tookCursorReport(final, events)) {
      events.push_back(csiSequence(body_, final, altPrefix_));
    }
    state_ = State::ground;
  } else if (isBodyByte(byte)) {
    if (body_.size() < longestBody) {
      body_ += static_cast<char>(byte);
    } else {
      overlong_ = true;
    }
  } else {
    abandonSequence(byte, events);
  }
}

// "CSI row ; column R", both numbers from 1, while a report is expected. A
// report after ESC (the Esc key typed just before it) leaves that Esc.
bool KeyDecoder::tookCursorReport(char final, std::deque<KeyEvent>& events) {
  // A modified F3 has the same form: "CSI 1;5R" is Ctrl+F3 when no report is expected, but row 1,
  // column 5 while one is. On false, the caller decodes the sequence as a key.
  if (final != 'R' || reportsExpected_ == 0) return false;
  const std::optional<std::vector<int>> parameters = parametersOf(body_);
  if (!parameters || parameters->size() != 2 || (*parameters)[0] < 1 || (*parameters)[1] < 1) return false;
  if (altPrefix_) events.push_back(escKey);
  --reportsExpected_;
  report_ = CursorPosition{(*parameters)[0], (*parameters)[1]};
  return true;
}

// The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
void KeyDecoder::linuxFunction(std::uint8_t byte, std::deque<KeyEvent>& events) {
  if (!isFinalByte(byte)) {
    abandonSequence(byte, events);
    return;
  }
  const bool known = byte >= 'A' && byte <= 'E';
  events.push_back(known ? pcKeyEvent(functionKey(byte - 'A' + 1), {.alt = altPrefix_}) : KeyEvent::unmapped());
  state_ = State::ground;
}

void KeyDecoder::utf8(std::uint8_t byte, std::deque<KeyEvent>& events) {
  // A byte that does not continue the character is read anew: C3 41 loses the C3 and still gives
  // 'A'.
  if ((byte & 0xC0) != 0x80) {
    state_ = State::ground;  // the broken character is dropped
    ground(byte, events);
    return;
  }
  // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
  codePoint_ = codePoint_ << 6 | (byte & 0x3F);
  if (--continuationBytes_ > 0) return;
  state_ = State::ground;
  // Refuses a character written in more bytes than it needs, and the surrogates: E0 80 AF comes to
  // 0x2F, below the 0x800 that three bytes start from.
  const bool wellFormed = codePoint_ >= smallestCodePoint_ && !(codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF);
  if (!wellFormed) return;
  if (const std::optional<std::uint8_t> c = console::unicodeToCp437(codePoint_))
    events.push_back(KeyEvent::character(*c));
}

// The one place where the fields of a sequence are reset; they keep old values after a sequence
// ends, so each new one has to start here.
void KeyDecoder::startSequence(State state, Introducer introducer) {
  state_ = state;
  altPrefix_ = introducer == Introducer::doubleEscape;
  body_.clear();
  overlong_ = false;
}

// Lead bytes of 2, 3 and 4 byte characters; any other byte is dropped.
void KeyDecoder::startUtf8(std::uint8_t lead) {
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    codePoint_ = lead & 0x1F;
    continuationBytes_ = 1;
    smallestCodePoint_ = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    codePoint_ = lead & 0x0F;
    continuationBytes_ = 2;
    smallestCodePoint_ = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    codePoint_ = lead & 0x07;
    continuationBytes_ = 3;
    smallestCodePoint_ = 0x10000;
  } else {
    return;
  }
  state_ = State::utf8;
}

// Ends a sequence at a byte that cannot belong to it, such as a control byte. That byte then
// counts on its own: in ESC [ 1 ESC [ A the first part is unmapped and the Up key survives.
void KeyDecoder::abandonSequence(std::uint8_t byte, std::deque<KeyEvent>& events) {
  if (altPrefix_) events.push_back(escKey);
  events.push_back(KeyEvent::unmapped());
  state_ = State::ground;
  ground(byte, events);
}

}  // namespace terminal
