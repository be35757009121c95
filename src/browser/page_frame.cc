#include "browser/page_frame.h"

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

}  // namespace

std::uint32_t packCell(const console::Cell& cell) {
  return glyphs[cell.character] | static_cast<std::uint32_t>(cell.attribute) << 16;
}

PackedRow packRow(const console::ScreenRow& row) {
  PackedRow packed{};
  for (std::size_t column = 0; column < row.size(); ++column) packed[column] = packCell(row[column]);
  return packed;
}

PackedScreen packScreen(const console::Screen& screen) {
  PackedScreen packed{};
  for (int row = 1; row <= console::Screen::rowCount; ++row) {
    const PackedRow cells = packRow(screen.row(row));
    std::copy(cells.begin(), cells.end(), packed.begin() + (row - 1) * console::screenColumns);
  }
  return packed;
}

}  // namespace browser
