#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace terminal {
namespace {

using console::KeyEvent;

using namespace std::string_view_literals;

constexpr KeyEvent unmapped{KeyEvent::Kind::unmapped, 0};
KeyEvent ch(std::uint8_t c) { return KeyEvent::character(c); }
KeyEvent sc(std::uint8_t s) { return KeyEvent::scan(s); }

struct DecoderCase {
  std::string_view family;
  std::string_view bytes;
  std::vector<KeyEvent> events;
};

std::vector<KeyEvent> decode(std::string_view bytes) {
  KeyDecoder decoder;
  std::deque<KeyEvent> events;
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), events);
  EXPECT_FALSE(decoder.pending()) << "bytes left waiting";
  return {events.begin(), events.end()};
}

std::string describe(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const KeyEvent& e : events) {
    if (e.kind == KeyEvent::Kind::character) text += "char " + std::to_string(e.code) + ", ";
    else if (e.kind == KeyEvent::Kind::scanCode) text += "scan " + std::to_string(e.code) + ", ";
    else text += "unmapped, ";
  }
  return text;
}

// What the terminal families send for their keys, and the PC key each one
// is. Where several families send the same bytes the case stands under the
// first of them.
const std::vector<DecoderCase> decoderCases = {
    {"keys with a character", "a", {ch('a')}},
    {"keys with a character", "\r", {ch(13)}},
    {"keys with a character", "\t", {ch(9)}},
    {"keys with a character", "\x03", {ch(3)}},
    {"keys with a character", "\x1a\x11\x13", {ch(26), ch(17), ch(19)}},  // Ctrl+Z, Ctrl+Q, Ctrl+S
    {"keys with a character", "\x7f", {ch(8)}},  // Backspace as DEL
    {"keys with a character", "\b", {ch(8)}},    // Backspace as BS
    {"keys with a character", "\0"sv, {sc(3)}},   // Ctrl+@: no character on the PC

    {"xterm", "\x1b[A", {sc(72)}},
    {"xterm", "\x1b[B", {sc(80)}},
    {"xterm", "\x1b[C", {sc(77)}},
    {"xterm", "\x1b[D", {sc(75)}},
    {"xterm", "\x1bOA", {sc(72)}},  // application cursor keys
    {"xterm", "\x1bOD", {sc(75)}},
    {"xterm", "\x1b[1;5D", {sc(115)}},
    {"xterm", "\x1b[1;5C", {sc(116)}},
    {"xterm", "\x1b[1;5A", {sc(141)}},  // Ctrl+Up: a PC code that no program sees
    {"xterm", "\x1b[1;2A", {sc(72)}},   // Shift leaves the cursor keys as they are
    {"xterm", "\x1b[1;3D", {sc(155)}},  // Alt+Left
    {"xterm", "\x1b[1;9D", {sc(155)}},  // Meta counts as Alt
    {"xterm", "\x1b[1;6D", {sc(115)}},  // Ctrl+Shift+Left: Ctrl wins
    {"xterm", "\x1b[1;7D", {sc(155)}},  // Ctrl+Alt+Left: Alt wins
    {"xterm", "\x1b[H", {sc(71)}},
    {"xterm", "\x1bOH", {sc(71)}},
    {"xterm", "\x1b[F", {sc(79)}},
    {"xterm", "\x1bOF", {sc(79)}},
    {"xterm", "\x1b[1;5H", {sc(119)}},
    {"xterm", "\x1b[1;5F", {sc(117)}},
    {"xterm", "\x1b[2~", {sc(82)}},
    {"xterm", "\x1b[3~", {sc(83)}},
    {"xterm", "\x1b[5~", {sc(73)}},
    {"xterm", "\x1b[6~", {sc(81)}},
    {"xterm", "\x1b[5;5~", {sc(132)}},
    {"xterm", "\x1b[6;5~", {sc(118)}},
    {"xterm", "\x1b[3;5~", {sc(147)}},  // Ctrl+Del
    {"xterm", "\x1b[E", {sc(76)}},      // keypad 5
    {"xterm", "\x1b[Z", {sc(15)}},
    {"xterm", "\x1bOP", {sc(59)}},
    {"xterm", "\x1bOQ", {sc(60)}},
    {"xterm", "\x1bOR", {sc(61)}},
    {"xterm", "\x1bOS", {sc(62)}},
    {"xterm", "\x1b[1;2P", {sc(84)}},
    {"xterm", "\x1b[1;5Q", {sc(95)}},
    {"xterm", "\x1b[1;3S", {sc(107)}},
    {"xterm", "\x1b[15~", {sc(63)}},
    {"xterm", "\x1b[17~", {sc(64)}},
    {"xterm", "\x1b[18~", {sc(65)}},
    {"xterm", "\x1b[19~", {sc(66)}},
    {"xterm", "\x1b[20~", {sc(67)}},
    {"xterm", "\x1b[21~", {sc(68)}},
    {"xterm", "\x1b[23~", {sc(133)}},
    {"xterm", "\x1b[24~", {sc(134)}},
    {"xterm", "\x1b[15;2~", {sc(88)}},
    {"xterm", "\x1b[21;2~", {sc(93)}},
    {"xterm", "\x1b[17;5~", {sc(99)}},
    {"xterm", "\x1b[21;5~", {sc(103)}},
    {"xterm", "\x1b[20;3~", {sc(112)}},
    {"xterm", "\x1b[23;2~", {sc(135)}},
    {"xterm", "\x1b[24;2~", {sc(136)}},
    {"xterm", "\x1b[23;5~", {sc(137)}},
    {"xterm", "\x1b[24;5~", {sc(138)}},
    {"xterm", "\x1b[23;3~", {sc(139)}},
    {"xterm", "\x1b[24;3~", {sc(140)}},
    {"xterm", "\x1bq", {sc(16)}},  // Alt as an ESC prefix
    {"xterm", "\x1bp", {sc(25)}},
    {"xterm", "\x1b" "a", {sc(30)}},
    {"xterm", "\x1bl", {sc(38)}},
    {"xterm", "\x1bz", {sc(44)}},
    {"xterm", "\x1bm", {sc(50)}},
    {"xterm", "\x1bQ", {sc(16)}},  // Alt+Shift+Q
    {"xterm", "\x1b" "1", {sc(120)}},
    {"xterm", "\x1b" "9", {sc(128)}},
    {"xterm", "\x1b" "0", {sc(129)}},
    {"xterm", "\x1b-", {unmapped}},
    {"xterm", "\x1b\x7f", {sc(14)}},  // Alt+Backspace
    {"xterm", "\x1b\r", {sc(28)}},    // Alt+Enter
    {"xterm", "\x1bOM", {ch(13)}},    // keypad in application mode
    {"xterm", "\x1bOp", {ch('0')}},
    {"xterm", "\x1bOy", {ch('9')}},
    {"xterm", "\x1bOk", {ch('+')}},
    {"xterm", "\x1bO5D", {sc(115)}},  // old xterm: modifier without the 1;
    {"xterm", "\x1b[5D", {sc(115)}},

    {"VTE, Konsole", "\x1bO2P", {sc(84)}},  // old Konsole Shift+F1
    {"VTE, Konsole", "\x1bO1;5P", {sc(94)}},
    {"kitty, alacritty, Windows Terminal", "\x1b[13~", {sc(61)}},  // kitty's F3
    {"kitty, alacritty, Windows Terminal", "\x1b[1;5P", {sc(94)}},
    {"kitty, alacritty, Windows Terminal", "\x1b[2;3~", {sc(162)}},  // Alt+Ins

    {"tmux, screen", "\x1b[1~", {sc(71)}},
    {"tmux, screen", "\x1b[4~", {sc(79)}},
    {"tmux, screen", "\x1b[1;5~", {sc(119)}},
    {"tmux, screen", "\x1b[4;5~", {sc(117)}},

    {"rxvt", "\x1b[7~", {sc(71)}},
    {"rxvt", "\x1b[8~", {sc(79)}},
    {"rxvt", "\x1b[7^", {sc(119)}},
    {"rxvt", "\x1b[8^", {sc(117)}},
    {"rxvt", "\x1b[5^", {sc(132)}},
    {"rxvt", "\x1b[6^", {sc(118)}},
    {"rxvt", "\x1b[2$", {sc(82)}},   // Shift+Ins
    {"rxvt", "\x1b[3^", {sc(147)}},  // Ctrl+Del
    {"rxvt", "\x1bOd", {sc(115)}},
    {"rxvt", "\x1bOc", {sc(116)}},
    {"rxvt", "\x1bOa", {sc(141)}},
    {"rxvt", "\x1b[a", {sc(72)}},  // Shift+Up
    {"rxvt", "\x1b[d", {sc(75)}},  // Shift+Left
    {"rxvt", "\x1b[11~", {sc(59)}},
    {"rxvt", "\x1b[12~", {sc(60)}},
    {"rxvt", "\x1b[14~", {sc(62)}},
    {"rxvt", "\x1b[25~", {sc(86)}},  // Shift+F3
    {"rxvt", "\x1b[26~", {sc(87)}},
    {"rxvt", "\x1b[28~", {sc(88)}},
    {"rxvt", "\x1b[29~", {sc(89)}},
    {"rxvt", "\x1b[31~", {sc(90)}},
    {"rxvt", "\x1b[34~", {sc(93)}},  // Shift+F10
    {"rxvt", "\x1b[23$", {sc(135)}},
    {"rxvt", "\x1b[24$", {sc(136)}},
    {"rxvt", "\x1b[11^", {sc(94)}},
    {"rxvt", "\x1b[21^", {sc(103)}},
    {"rxvt", "\x1b[23^", {sc(137)}},
    {"rxvt", "\x1b[24^", {sc(138)}},
    {"rxvt", "\x1b[24@", {sc(138)}},       // Ctrl+Shift+F12: Ctrl wins
    {"rxvt", "\x1b\x1b[A", {sc(152)}},     // Alt+Up as ESC and the key
    {"rxvt", "\x1b\x1b[5~", {sc(153)}},    // Alt+PgUp
    {"rxvt", "\x1b\x1bOP", {sc(104)}},     // Alt+F1

    {"Linux console", "\x1b[[A", {sc(59)}},
    {"Linux console", "\x1b[[B", {sc(60)}},
    {"Linux console", "\x1b[[C", {sc(61)}},
    {"Linux console", "\x1b[[D", {sc(62)}},
    {"Linux console", "\x1b[[E", {sc(63)}},
    {"Linux console", "\x1b[G", {sc(76)}},  // keypad 5
    {"Linux console", "\x1b[[Z", {unmapped}},

    {"UTF-8", "\xc3\xa8", {ch(0x8A)}},           // è
    {"UTF-8", "\xc3\xb9", {ch(0x97)}},           // ù
    {"UTF-8", "\xc3\x87", {ch(0x80)}},           // Ç
    {"UTF-8", "\xe2\x95\x94", {ch(0xC9)}},       // ╔
    {"UTF-8", "\xc2\xa0", {ch(0xFF)}},           // no-break space
    {"UTF-8", "\xe2\x82\xac", {}},               // € has no code page 437 byte
    {"UTF-8", "\xf0\x9f\x98\x80", {}},           // nor has an emoji
    {"UTF-8", "\xe2\x99\xa5", {}},               // ♥ is not taken back as Ctrl+C
    {"UTF-8", "\xc0\xaf" "x", {ch('x')}},        // overlong
    {"UTF-8", "\xc3x", {ch('x')}},               // cut short
    {"UTF-8", "\xa8x", {ch('x')}},               // stray continuation byte
    {"UTF-8", "\xed\xa0\x80", {}},               // a surrogate

    {"unknown and broken sequences", "\x1b[200~x", {unmapped, ch('x')}},
    {"unknown and broken sequences", "\x1b[?1;2cx", {unmapped, ch('x')}},
    {"unknown and broken sequences", "\x1b[27;5;9~", {unmapped}},
    {"unknown and broken sequences", "\x1b[99~", {unmapped}},
    {"unknown and broken sequences", "\x1b[1;5X", {unmapped}},
    {"unknown and broken sequences", "\x1bOz", {unmapped}},
    {"unknown and broken sequences", "\x1b[12345678901234567890123456789A", {unmapped}},
    {"unknown and broken sequences", "\x1b[1;\x03", {unmapped, ch(3)}},  // Ctrl+C survives
    {"unknown and broken sequences", "\x1b\x03", {ch(27), ch(3)}},
    {"unknown and broken sequences", "\x1b\x1bx", {ch(27), sc(45)}},
    {"unknown and broken sequences", "\x1b\x1b\x1b[A", {ch(27), sc(152)}},
    {"unknown and broken sequences", "\x1b\xc3\xa8", {ch(27), ch(0x8A)}},
};

TEST(KeyDecoder, EachTerminalSequenceGivesItsPcKey) {
  for (const DecoderCase& c : decoderCases) {
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.events)) << c.family << ": " << testing::PrintToString(std::string(c.bytes));
  }
}

std::string wholeTable() {
  std::string stream;
  for (const DecoderCase& c : decoderCases) stream += c.bytes;
  return stream;
}

std::vector<KeyEvent> wholeTableEvents() {
  std::vector<KeyEvent> events;
  for (const DecoderCase& c : decoderCases) events.insert(events.end(), c.events.begin(), c.events.end());
  return events;
}

// No key depends on what came before it.
TEST(KeyDecoder, TheWholeTableAsOneStreamGivesEveryKeyInTurn) {
  EXPECT_EQ(describe(decode(wholeTable())), describe(wholeTableEvents()));
}

// However the bytes arrive, and whenever the events are taken out, the keys
// are the same.
TEST(KeyDecoder, ASplitAnywhereGivesTheSameKeys) {
  const std::string stream = "1\x1b[1;5D\x1bOP\x1b[[A\xc3\xa8\x1bq\x1b\x1b[5~\x1b[24$\x1b[200~9";
  const std::vector<KeyEvent> expected = decode(stream);
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    KeyDecoder decoder;
    std::deque<KeyEvent> events;
    std::vector<KeyEvent> taken;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      if (i == split) {
        taken.insert(taken.end(), events.begin(), events.end());
        events.clear();
      }
      decoder.feed(static_cast<std::uint8_t>(stream[i]), events);
    }
    taken.insert(taken.end(), events.begin(), events.end());
    EXPECT_EQ(describe(taken), describe(expected)) << "split at " << split;
  }
}

struct FlushCase {
  std::string_view bytes;
  std::vector<KeyEvent> events;
};

TEST(KeyDecoder, APauseEndsWhatIsPending) {
  const FlushCase cases[] = {
      {"", {}},
      {"\x1b", {ch(27)}},  // a lone Esc
      {"a\x1b", {ch('a'), ch(27)}},
      {"\x1b\x1b", {ch(27), ch(27)}},
      {"\x1bO", {sc(24)}},  // Alt+O
      {"\x1b[", {unmapped}},
      {"\x1b\x1b[", {ch(27), unmapped}},
      {"\x1b[1;5", {unmapped}},
      {"\x1b[[", {unmapped}},
      {"\xe2\x95", {}},  // half a character is dropped
  };
  for (const FlushCase& c : cases) {
    KeyDecoder decoder;
    std::deque<KeyEvent> events;
    for (char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte), events);
    decoder.flush(events);
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(describe({events.begin(), events.end()}), describe(c.events)) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(KeyDecoder, PendingOnlyWhileAKeyIsUnfinished) {
  KeyDecoder decoder;
  std::deque<KeyEvent> events;
  for (char byte : "\x1b[1;5"sv) decoder.feed(static_cast<std::uint8_t>(byte), events);
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(events.empty());
  decoder.feed('D', events);
  EXPECT_FALSE(decoder.pending());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front(), sc(115));
}

}  // namespace
}  // namespace terminal
