/*
 * Feeds KeyDecoder the byte strings that terminals send and compares the events it appends with
 * the expected ones. One table of cases serves two tests: first with a new decoder for each case,
 * then joined into a single stream, so a case in it must end with its key finished. Input that
 * stops partway is tested apart, with flush() called after the last byte. Further tests cover
 * single-byte character sets, the pending state and the cursor reports, which the decoder hands
 * out separately from the events. Most comparisons go through describe(), so that a mismatch
 * prints as readable text.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {
namespace {

using console::KeyEvent;
namespace scan = console::scan;

using namespace std::string_view_literals;

// Takes the character's code page 437 byte, not its Unicode value: è is ch(0x8A), though its code
// point is 0xE8.
KeyEvent ch(std::uint8_t c) { return KeyEvent::character(c); }
// The cases count up from the first key of a run: scan::f1 + 2 is F3 and scan::altDigit1 + 9 is
// Alt+0. F11 and F12 lie outside the F1 to F10 run and have constants of their own.
KeyEvent sc(std::uint8_t s) { return KeyEvent::scan(s); }

// One row of the table: bytes that start and end between keys, and the events they must give.
struct DecoderCase {
  // Used only in the failure message; it does not change how the bytes are decoded.
  std::string_view family;
  // A view of a string literal, which lives as long as the program. Made from a plain literal it
  // ends at the first NUL, so the row for byte 0 is written "\0"sv. A hex escape takes in all hex
  // digits that follow, so ESC and a are written as two adjoining literals: "\x1ba" would be a
  // single escape.
  std::string_view bytes;
  // In the order the decoder must append them. Empty means that the bytes are consumed without an
  // event, as for €, which has no code page 437 byte.
  std::vector<KeyEvent> events;
};

// Runs the bytes through a new decoder, so nothing pending carries over from an earlier call.
// There is no flush() here: bytes that end in a lone ESC would leave their key out of the result
// and fail the pending check.
std::vector<KeyEvent> decode(std::string_view bytes, Charset charset = Charset::utf8) {
  KeyDecoder decoder(charset);
  std::deque<KeyEvent> events;
  // char may be signed, in which case \xc3 is held as -61; the cast turns it back into the byte
  // 195.
  for (char byte : bytes) decoder.feed(static_cast<std::uint8_t>(byte), events);
  // A failure here is recorded but does not stop the function, so the caller still compares
  // whatever events came out.
  EXPECT_FALSE(decoder.pending()) << "bytes left waiting";
  return {events.begin(), events.end()};
}

// Gives one entry for each event, in order: Esc followed by Ctrl+C becomes "char 27, char 3, ".
// Two lists of different length therefore differ in their text too.
std::string describe(const std::vector<KeyEvent>& events) {
  std::string text;
  for (const KeyEvent& e : events) {
    // A character and a scan code may have the same number, so the kind is written before it.
    // Kinds other than these two share the last branch and get the same text; a test that must
    // tell them apart has to compare the events themselves.
    if (e.kind == KeyEvent::Kind::character)
      text += "char " + std::to_string(e.code) + ", ";
    else if (e.kind == KeyEvent::Kind::scanCode)
      text += "scan " + std::to_string(e.code) + ", ";
    else
      text += "KeyEvent::unmapped(), ";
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
    {"keys with a character", "\x7f", {ch(8)}},                           // Backspace as DEL
    {"keys with a character", "\b", {ch(8)}},                             // Backspace as BS
    {"keys with a character", "\0"sv, {sc(scan::ctrlAt)}},                // Ctrl+@: no character on the PC

    {"xterm", "\x1b[A", {sc(scan::up)}},
    {"xterm", "\x1b[B", {sc(scan::down)}},
    {"xterm", "\x1b[C", {sc(scan::right)}},
    {"xterm", "\x1b[D", {sc(scan::left)}},
    {"xterm", "\x1bOA", {sc(scan::up)}},  // application cursor keys
    {"xterm", "\x1bOD", {sc(scan::left)}},
    {"xterm", "\x1b[1;5D", {sc(scan::ctrlLeft)}},
    {"xterm", "\x1b[1;5C", {sc(scan::ctrlRight)}},
    {"xterm", "\x1b[1;5A", {sc(scan::ctrlUp)}},    // Ctrl+Up: a PC code that no program sees
    {"xterm", "\x1b[1;2A", {sc(scan::up)}},        // Shift leaves the cursor keys as they are
    {"xterm", "\x1b[1;3D", {sc(scan::altLeft)}},   // Alt+Left
    {"xterm", "\x1b[1;9D", {sc(scan::altLeft)}},   // Meta counts as Alt
    {"xterm", "\x1b[1;6D", {sc(scan::ctrlLeft)}},  // Ctrl+Shift+Left: Ctrl wins
    {"xterm", "\x1b[1;7D", {sc(scan::altLeft)}},   // Ctrl+Alt+Left: Alt wins
    {"xterm", "\x1b[H", {sc(scan::home)}},
    {"xterm", "\x1bOH", {sc(scan::home)}},
    {"xterm", "\x1b[F", {sc(scan::end)}},
    {"xterm", "\x1bOF", {sc(scan::end)}},
    {"xterm", "\x1b[1;5H", {sc(scan::ctrlHome)}},
    {"xterm", "\x1b[1;5F", {sc(scan::ctrlEnd)}},
    {"xterm", "\x1b[2~", {sc(scan::insert)}},
    {"xterm", "\x1b[3~", {sc(scan::del)}},
    {"xterm", "\x1b[5~", {sc(scan::pageUp)}},
    {"xterm", "\x1b[6~", {sc(scan::pageDown)}},
    {"xterm", "\x1b[5;5~", {sc(scan::ctrlPageUp)}},
    {"xterm", "\x1b[6;5~", {sc(scan::ctrlPageDown)}},
    {"xterm", "\x1b[3;5~", {sc(scan::ctrlDel)}},  // Ctrl+Del
    {"xterm", "\x1b[E", {sc(scan::centre)}},      // keypad 5
    {"xterm", "\x1b[Z", {sc(scan::shiftTab)}},
    {"xterm", "\x1bOP", {sc(scan::f1)}},
    {"xterm", "\x1bOQ", {sc(scan::f1 + 1)}},
    {"xterm", "\x1bOR", {sc(scan::f1 + 2)}},
    {"xterm", "\x1bOS", {sc(scan::f1 + 3)}},
    {"xterm", "\x1b[1;2P", {sc(scan::shiftF1)}},
    {"xterm", "\x1b[1;5Q", {sc(scan::ctrlF1 + 1)}},
    {"xterm", "\x1b[1;3S", {sc(scan::altF1 + 3)}},
    {"xterm", "\x1b[15~", {sc(scan::f1 + 4)}},
    {"xterm", "\x1b[17~", {sc(scan::f1 + 5)}},
    {"xterm", "\x1b[18~", {sc(scan::f1 + 6)}},
    {"xterm", "\x1b[19~", {sc(scan::f1 + 7)}},
    {"xterm", "\x1b[20~", {sc(scan::f1 + 8)}},
    {"xterm", "\x1b[21~", {sc(scan::f1 + 9)}},
    {"xterm", "\x1b[23~", {sc(scan::f11)}},
    {"xterm", "\x1b[24~", {sc(scan::f12)}},
    {"xterm", "\x1b[15;2~", {sc(scan::shiftF1 + 4)}},
    {"xterm", "\x1b[21;2~", {sc(scan::shiftF1 + 9)}},
    {"xterm", "\x1b[17;5~", {sc(scan::ctrlF1 + 5)}},
    {"xterm", "\x1b[21;5~", {sc(scan::ctrlF1 + 9)}},
    {"xterm", "\x1b[20;3~", {sc(scan::altF1 + 8)}},
    {"xterm", "\x1b[23;2~", {sc(scan::shiftF11)}},
    {"xterm", "\x1b[24;2~", {sc(scan::shiftF12)}},
    {"xterm", "\x1b[23;5~", {sc(scan::ctrlF11)}},
    {"xterm", "\x1b[24;5~", {sc(scan::ctrlF12)}},
    {"xterm", "\x1b[23;3~", {sc(scan::altF11)}},
    {"xterm", "\x1b[24;3~", {sc(scan::altF12)}},
    {"xterm", "\x1bq", {sc(scan::altLetter('Q'))}},  // Alt as an ESC prefix
    {"xterm", "\x1bp", {sc(scan::altLetter('P'))}},
    {"xterm",
     "\x1b"
     "a",
     {sc(scan::altLetter('A'))}},
    {"xterm", "\x1bl", {sc(scan::altLetter('L'))}},
    {"xterm", "\x1bz", {sc(scan::altLetter('Z'))}},
    {"xterm", "\x1bm", {sc(scan::altLetter('M'))}},
    {"xterm", "\x1bQ", {sc(scan::altLetter('Q'))}},  // Alt+Shift+Q
    {"xterm",
     "\x1b"
     "1",
     {sc(scan::altDigit1)}},
    {"xterm",
     "\x1b"
     "9",
     {sc(scan::altDigit1 + 8)}},
    {"xterm",
     "\x1b"
     "0",
     {sc(scan::altDigit1 + 9)}},
    {"xterm", "\x1b-", {KeyEvent::unmapped()}},
    {"xterm", "\x1b\x7f", {sc(scan::altBackspace)}},  // Alt+Backspace
    {"xterm", "\x1b\r", {sc(scan::altEnter)}},        // Alt+Enter
    {"xterm", "\x1b ", {KeyEvent::unmapped()}},       // Alt+Space: a PC key that no program sees, not Esc and a blank
    {"xterm", "\x1bOM", {ch(13)}},                    // keypad in application mode
    {"xterm", "\x1bOp", {ch('0')}},
    {"xterm", "\x1bOy", {ch('9')}},
    {"xterm", "\x1bOk", {ch('+')}},
    {"xterm", "\x1bO5D", {sc(scan::ctrlLeft)}},  // old xterm: modifier without the 1;
    {"xterm", "\x1b[5D", {sc(scan::ctrlLeft)}},

    {"VTE, Konsole", "\x1bO2P", {sc(scan::shiftF1)}},  // old Konsole Shift+F1
    {"VTE, Konsole", "\x1bO1;5P", {sc(scan::ctrlF1)}},
    {"kitty, alacritty, Windows Terminal", "\x1b[13~", {sc(scan::f1 + 2)}},  // kitty's F3
    {"kitty, alacritty, Windows Terminal", "\x1b[1;5P", {sc(scan::ctrlF1)}},
    {"kitty, alacritty, Windows Terminal", "\x1b[2;3~", {sc(scan::altInsert)}},  // Alt+Ins

    {"tmux, screen", "\x1b[1~", {sc(scan::home)}},
    {"tmux, screen", "\x1b[4~", {sc(scan::end)}},
    {"tmux, screen", "\x1b[1;5~", {sc(scan::ctrlHome)}},
    {"tmux, screen", "\x1b[4;5~", {sc(scan::ctrlEnd)}},

    {"rxvt", "\x1b[7~", {sc(scan::home)}},
    {"rxvt", "\x1b[8~", {sc(scan::end)}},
    {"rxvt", "\x1b[7^", {sc(scan::ctrlHome)}},
    {"rxvt", "\x1b[8^", {sc(scan::ctrlEnd)}},
    {"rxvt", "\x1b[5^", {sc(scan::ctrlPageUp)}},
    {"rxvt", "\x1b[6^", {sc(scan::ctrlPageDown)}},
    {"rxvt", "\x1b[2$", {sc(scan::insert)}},   // Shift+Ins
    {"rxvt", "\x1b[3^", {sc(scan::ctrlDel)}},  // Ctrl+Del
    {"rxvt", "\x1bOd", {sc(scan::ctrlLeft)}},
    {"rxvt", "\x1bOc", {sc(scan::ctrlRight)}},
    {"rxvt", "\x1bOa", {sc(scan::ctrlUp)}},
    {"rxvt", "\x1b[a", {sc(scan::up)}},    // Shift+Up
    {"rxvt", "\x1b[d", {sc(scan::left)}},  // Shift+Left
    {"rxvt", "\x1b[11~", {sc(scan::f1)}},
    {"rxvt", "\x1b[12~", {sc(scan::f1 + 1)}},
    {"rxvt", "\x1b[14~", {sc(scan::f1 + 3)}},
    {"rxvt", "\x1b[25~", {sc(scan::shiftF1 + 2)}},  // Shift+F3
    {"rxvt", "\x1b[26~", {sc(scan::shiftF1 + 3)}},
    {"rxvt", "\x1b[28~", {sc(scan::shiftF1 + 4)}},
    {"rxvt", "\x1b[29~", {sc(scan::shiftF1 + 5)}},
    {"rxvt", "\x1b[31~", {sc(scan::shiftF1 + 6)}},
    {"rxvt", "\x1b[34~", {sc(scan::shiftF1 + 9)}},  // Shift+F10
    {"rxvt", "\x1b[23$", {sc(scan::shiftF11)}},
    {"rxvt", "\x1b[24$", {sc(scan::shiftF12)}},
    {"rxvt", "\x1b[11^", {sc(scan::ctrlF1)}},
    {"rxvt", "\x1b[21^", {sc(scan::ctrlF1 + 9)}},
    {"rxvt", "\x1b[23^", {sc(scan::ctrlF11)}},
    {"rxvt", "\x1b[24^", {sc(scan::ctrlF12)}},
    {"rxvt", "\x1b[24@", {sc(scan::ctrlF12)}},       // Ctrl+Shift+F12: Ctrl wins
    {"rxvt", "\x1b\x1b[A", {sc(scan::altUp)}},       // Alt+Up as ESC and the key
    {"rxvt", "\x1b\x1b[5~", {sc(scan::altPageUp)}},  // Alt+PgUp
    {"rxvt", "\x1b\x1bOP", {sc(scan::altF1)}},       // Alt+F1

    {"Linux console", "\x1b[[A", {sc(scan::f1)}},
    {"Linux console", "\x1b[[B", {sc(scan::f1 + 1)}},
    {"Linux console", "\x1b[[C", {sc(scan::f1 + 2)}},
    {"Linux console", "\x1b[[D", {sc(scan::f1 + 3)}},
    {"Linux console", "\x1b[[E", {sc(scan::f1 + 4)}},
    {"Linux console", "\x1b[G", {sc(scan::centre)}},  // keypad 5
    {"Linux console", "\x1b[[Z", {KeyEvent::unmapped()}},

    {"UTF-8", "\xc3\xa8", {ch(0x8A)}},      // è
    {"UTF-8", "\xc3\xb9", {ch(0x97)}},      // ù
    {"UTF-8", "\xc3\x87", {ch(0x80)}},      // Ç
    {"UTF-8", "\xe2\x95\x94", {ch(0xC9)}},  // ╔
    {"UTF-8", "\xc2\xa0", {ch(0xFF)}},      // no-break space
    {"UTF-8", "\xe2\x82\xac", {}},          // € has no code page 437 byte
    {"UTF-8", "\xf0\x9f\x98\x80", {}},      // nor has an emoji
    {"UTF-8", "\xe2\x99\xa5", {}},          // ♥ is not taken back as Ctrl+C
    {"UTF-8",
     "\xc0\xaf"
     "x",
     {ch('x')}},                    // overlong
    {"UTF-8", "\xc3x", {ch('x')}},  // cut short
    {"UTF-8", "\xa8x", {ch('x')}},  // stray continuation byte
    {"UTF-8", "\xed\xa0\x80", {}},  // a surrogate

    {"unknown and broken sequences", "\x1b[200~x", {KeyEvent::unmapped(), ch('x')}},
    {"unknown and broken sequences", "\x1b[?1;2cx", {KeyEvent::unmapped(), ch('x')}},
    {"unknown and broken sequences", "\x1b[27;5;9~", {KeyEvent::unmapped()}},
    {"unknown and broken sequences", "\x1b[99~", {KeyEvent::unmapped()}},
    {"unknown and broken sequences", "\x1b[1;5X", {KeyEvent::unmapped()}},
    {"unknown and broken sequences", "\x1bOz", {KeyEvent::unmapped()}},
    {"unknown and broken sequences", "\x1b[12345678901234567890123456789A", {KeyEvent::unmapped()}},
    {"unknown and broken sequences", "\x1b[1;\x03", {KeyEvent::unmapped(), ch(3)}},  // Ctrl+C survives
    {"unknown and broken sequences", "\x1b\x03", {ch(27), ch(3)}},
    {"unknown and broken sequences", "\x1b\x1bx", {ch(27), sc(scan::altLetter('X'))}},
    {"unknown and broken sequences", "\x1b\x1b\x1b[A", {ch(27), sc(scan::altUp)}},
    {"unknown and broken sequences", "\x1b\xc3\xa8", {ch(27), ch(0x8A)}},
};

// Each row gets its own decoder through decode(), and EXPECT_EQ lets the loop go on after a
// mismatch, so one run lists all the rows that fail.
TEST(KeyDecoder, EachTerminalSequenceGivesItsPcKey) {
  for (const DecoderCase& c : decoderCases) {
    // PrintToString writes control bytes as escapes; sent raw, the ESC sequences in the message
    // could act on the terminal that shows it.
    EXPECT_EQ(describe(decode(c.bytes)), describe(c.events))
        << c.family << ": " << testing::PrintToString(std::string(c.bytes));
  }
}

// Joins the rows with nothing between them. A row that ended in a bare ESC would change the next
// one: before the row "a" it would make Alt+A.
std::string wholeTable() {
  std::string stream;
  for (const DecoderCase& c : decoderCases) stream += c.bytes;
  return stream;
}

// Must walk the table in the same order as wholeTable(), since the two results are matched event
// by event. A row without events adds nothing here, though its bytes are still in the stream.
std::vector<KeyEvent> wholeTableEvents() {
  std::vector<KeyEvent> events;
  for (const DecoderCase& c : decoderCases) events.insert(events.end(), c.events.begin(), c.events.end());
  return events;
}

// No key depends on what came before it.
TEST(KeyDecoder, TheWholeTableAsOneStreamGivesEveryKeyInTurn) {
  // The rows with broken sequences count most here: after "\x1b[99~" or a stray continuation byte
  // the decoder must be back at its start, or the next row's key would come out wrong. The pending
  // check in decode() covers the end of the last row.
  EXPECT_EQ(describe(decode(wholeTable())), describe(wholeTableEvents()));
}

// However the bytes arrive, and whenever the events are taken out, the keys
// are the same.
TEST(KeyDecoder, ASplitAnywhereGivesTheSameKeys) {
  // Mixes the forms that keep state between bytes: CSI with parameters, SS3, the Linux console's
  // ESC [ [, a two-byte UTF-8 character, Alt as a prefix, ESC ESC, and an unknown sequence. The
  // digits at both ends show a key lost or added at the edges.
  const std::string stream = "1\x1b[1;5D\x1bOP\x1b[[A\xc3\xa8\x1bq\x1b\x1b[5~\x1b[24$\x1b[200~9";
  // Comes from the decoder itself, so this test shows only that the split makes no difference;
  // that the keys are right is for the table to show.
  const std::vector<KeyEvent> expected = decode(stream);
  // The upper bound is included: with split equal to the size the inner test is not met, and all
  // events are taken at the end.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    KeyDecoder decoder;
    std::deque<KeyEvent> events;
    std::vector<KeyEvent> taken;
    for (std::size_t i = 0; i < stream.size(); ++i) {
      // Takes the events before byte number split is fed. With split 2, "1" and ESC are already
      // in: the event for 1 is taken out while ESC still waits, and "[1;5D" must then complete
      // Ctrl+Left.
      if (i == split) {
        taken.insert(taken.end(), events.begin(), events.end());
        // feed() appends, so events left in the deque would be collected a second time after the
        // loop.
        events.clear();
      }
      decoder.feed(static_cast<std::uint8_t>(stream[i]), events);
    }
    taken.insert(taken.end(), events.begin(), events.end());
    EXPECT_EQ(describe(taken), describe(expected)) << "split at " << split;
  }
}

// Like a table row, but the bytes may stop in the middle of a key, and the events include those
// that flush() adds.
struct FlushCase {
  std::string_view bytes;
  std::vector<KeyEvent> events;
};

// What has arrived decides the result. ESC ESC [ gives Esc and an unmapped key here, while the
// same bytes followed by A are the single key Alt+Up, so the decoder must not report the first ESC
// before it knows how the sequence ends.
TEST(KeyDecoder, APauseEndsWhatIsPending) {
  const FlushCase cases[] = {
      {"", {}},
      {"\x1b", {ch(27)}},  // a lone Esc
      {"a\x1b", {ch('a'), ch(27)}},
      {"\x1b\x1b", {ch(27), ch(27)}},
      {"\x1bO", {sc(scan::altLetter('O'))}},  // Alt+O
      {"\x1b[", {KeyEvent::unmapped()}},
      {"\x1b\x1b[", {ch(27), KeyEvent::unmapped()}},
      {"\x1b[1;5", {KeyEvent::unmapped()}},
      {"\x1b[[", {KeyEvent::unmapped()}},
      {"\xe2\x95", {}},  // half a character is dropped
  };
  for (const FlushCase& c : cases) {
    KeyDecoder decoder;
    std::deque<KeyEvent> events;
    for (char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte), events);
    // Comes after the last byte, in the place of the caller that notices the pause. For the empty
    // row nothing is pending, and the call must add nothing.
    decoder.flush(events);
    // Whatever was waiting, the next byte must start a new key; otherwise a key typed after the
    // pause would be read as part of the old sequence.
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(describe({events.begin(), events.end()}), describe(c.events))
        << testing::PrintToString(std::string(c.bytes));
  }
}

// A terminal in an ISO 8859 locale sends one byte per character: the code
// page 437 byte where there is one, else a key the editor refuses.
TEST(KeyDecoder, SingleByteSetsGiveTheirCharactersOrARefusal) {
  struct SetCase {
    // The same byte can have a different result in each set: \xbd is ch(0xAB) in Latin-1 but
    // refused in Latin-9, where it stands for œ.
    Charset charset;
    std::string_view bytes;
    // One event for each byte in these rows, since bytes above ASCII are not joined here:
    // \xc3\xa8, which is one è in UTF-8, gives two refusals.
    std::vector<KeyEvent> events;
  };
  const KeyEvent refused = KeyEvent::refused();
  const SetCase cases[] = {
      {Charset::latin1, "\xe8", {ch(0x8A)}},                              // è
      {Charset::latin1, "\xf9\xc7\xe0", {ch(0x97), ch(0x80), ch(0x85)}},  // ù Ç à
      {Charset::latin1, "\xbd\xa0", {ch(0xAB), ch(0xFF)}},                // ½, no-break space
      {Charset::latin1, "\xa4\xc3\xa8", {refused, refused, refused}},     // ¤ Ã ¨, not UTF-8 for è
      {Charset::latin1, "\xc4", {ch(0x8E)}},                              // Ä
      {Charset::latin1,
       "\x9b"
       "A",
       {refused, ch('A')}},  // a C1 control is no CSI
      {Charset::latin9, "\xe8", {ch(0x8A)}},
      {Charset::latin9, "\xbd\xa4", {refused, refused}},    // œ and € in place of ½ and ¤
      {Charset::latin9, "\xa3\xbf", {ch(0x9C), ch(0xA8)}},  // £ ¿ as in Latin-1
      {Charset::ascii,
       "\xe8"
       "a",
       {refused, ch('a')}},
      {Charset::latin1, "\x1b\xe8", {ch(0x1B), ch(0x8A)}},  // Esc, then è
  };
  for (const SetCase& c : cases) {
    // Compares the events and not their text, because describe() has no wording of its own for a
    // refused key and would print it as unmapped.
    EXPECT_EQ(decode(c.bytes, c.charset), c.events) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, PendingOnlyWhileAKeyIsUnfinished) {
  KeyDecoder decoder;
  std::deque<KeyEvent> events;
  // The sv suffix matters: a range-for over a plain literal also visits its closing NUL, and that
  // extra byte would reach the decoder in the middle of the sequence.
  for (char byte : "\x1b[1;5"sv) decoder.feed(static_cast<std::uint8_t>(byte), events);
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(events.empty());
  // The final byte completes ESC [ 1 ; 5 D, whose modifier 5 means Ctrl, so the one event is
  // Ctrl+Left.
  decoder.feed('D', events);
  EXPECT_FALSE(decoder.pending());
  // ASSERT and not EXPECT, because front() on an empty deque is undefined; the test has to stop
  // here if no event came.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front(), sc(scan::ctrlLeft));
}

// A cursor position report has Shift+F3's form: it is a report only while
// one is expected, once for each question, and never a key.
TEST(KeyDecoder, ACursorReportIsTakenApartOnlyWhenExpected) {
  const struct {
    const char* what;
    // How many questions are outstanding before the first byte arrives.
    int expected;
    std::string_view bytes;
    // The keys alone; a report that was recognised must leave no event among them.
    std::vector<KeyEvent> events;
    // Row first, then column, as in the sequence: ESC [ 24 ; 80 R is {24, 80}. It is nullopt where
    // the bytes must be read as keys only.
    std::optional<CursorPosition> report;
  } cases[] = {
      {"Shift+F3, no question asked", 0, "\x1b[1;2R", {sc(scan::shiftF1 + 2)}, std::nullopt},
      {"the report to a question", 1, "\x1b[1;2R", {}, CursorPosition{1, 2}},
      {"keys around it keep their order", 1, "a\x1b[24;80Rb", {ch('a'), ch('b')}, CursorPosition{24, 80}},
      {"one report for one question", 1, "\x1b[3;1R\x1b[1;2R", {sc(scan::shiftF1 + 2)}, CursorPosition{3, 1}},
      {"an Esc typed just before it", 1, "\x1b\x1b[7;9R", {ch(27)}, CursorPosition{7, 9}},
      {"F3 alone is no report", 1, "\x1bOR\x1b[R", {sc(scan::f1 + 2), sc(scan::f1 + 2)}, std::nullopt},
      {"Ctrl+F3's older form", 1, "\x1b[5R", {sc(scan::ctrlF1 + 2)}, std::nullopt},
      {"three numbers are no report", 1, "\x1b[1;5;7R", {sc(scan::ctrlF1 + 2)}, std::nullopt},
      {"a row 0 is no report", 1, "\x1b[0;5R", {sc(scan::ctrlF1 + 2)}, std::nullopt},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder;
    // Has to come before the bytes: ESC [ 1 ; 2 R read with no report expected is already Shift+F3
    // by the time a later call is made.
    for (int i = 0; i < c.expected; ++i) decoder.expectCursorReport();
    std::deque<KeyEvent> events;
    for (char byte : c.bytes) decoder.feed(static_cast<std::uint8_t>(byte), events);
    EXPECT_EQ(describe({events.begin(), events.end()}), describe(c.events)) << c.what;
    // Taking the report also empties it, so it is read once for each case.
    EXPECT_EQ(decoder.takeCursorReport(), c.report) << c.what;
    // A report uses up one expectation and a key uses none. After "\x1b[3;1R\x1b[1;2R" the count
    // has gone from 1 to 0 at the first sequence, which is why the second is a key; after
    // "\x1b[5R" it is still 1. The sum allows for at most one report in a case.
    EXPECT_EQ(decoder.reportsExpected(), c.report ? c.expected - 1 : c.expected) << c.what;
  }
}

}  // namespace
}  // namespace terminal
