#include "browser/page_frame.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "console/cp437.h"

namespace browser {

namespace {

// The glyph of every code page 437 byte, looked up for each cell of each
// frame (cp437ToUnicode's tables are constants, so this is made before any
// frame).
const std::array<std::uint32_t, 256> glyphs = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = static_cast<std::uint32_t>(console::cp437ToUnicode(static_cast<std::uint8_t>(byte)));
  }
  return table;
}();

// Printable ASCII, which code page 437 shows as itself.
bool showsAsItself(std::uint32_t byte) { return byte >= 0x20 && byte < 0x7F; }

}  // namespace

std::uint32_t packCell(const console::Cell& cell) {
  return glyphs[cell.character] | static_cast<std::uint32_t>(cell.attribute) << 16;
}

// Most rows (the digits, the texts) hold printable ASCII only. Where a
// cell's 16-bit word holds its character in the low byte, the words are
// packed in one pass that the compiler vectorises, and only a row with
// another byte looks its glyphs up.
void packRowInto(const console::ScreenRow& row, std::span<std::uint32_t, console::screenColumns> cells) {
  static_assert(sizeof(console::Cell) == 2 && offsetof(console::Cell, character) == 0);
  if constexpr (std::endian::native == std::endian::little) {
    bool allAsThemselves = true;
    for (std::size_t column = 0; column < row.size(); ++column) {
      std::uint16_t word;
      std::memcpy(&word, &row[column], sizeof word);
      cells[column] = (word & 0xFFu) | (word & 0xFF00u) << 8;
      allAsThemselves &= showsAsItself(word & 0xFFu);
    }
    if (allAsThemselves) return;
  }
  for (std::size_t column = 0; column < row.size(); ++column) cells[column] = packCell(row[column]);
}

PackedScreen packScreen(const console::Screen& screen) {
  PackedScreen packed;
  for (int row = 1; row <= console::Screen::rowCount; ++row) {
    packRowInto(screen.row(row),
                std::span<std::uint32_t, console::screenColumns>(packed.data() + (row - 1) * console::screenColumns,
                                                                 console::screenColumns));
  }
  return packed;
}

}  // namespace browser
