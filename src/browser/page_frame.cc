/*
 * Packs a screen row by row and each row cell by cell.
 */
#include "browser/page_frame.h"

#include "console/cp437.h"

namespace browser {

// An 'A' with attribute 7 gives 0x00070041; the halves cannot overlap, as code page 437's glyphs
// all lie below 0x10000.
std::uint32_t packCell(const console::Cell& cell) {
  return static_cast<std::uint32_t>(console::cp437ToUnicode(cell.character)) |
         static_cast<std::uint32_t>(cell.attribute) << 16;
}

PackedRow packRow(const console::ScreenRow& row) {
  PackedRow packed{};
  for (std::size_t column = 0; column < row.size(); ++column) packed[column] = packCell(row[column]);
  return packed;
}

PackedScreen packScreen(const console::Screen& screen) {
  PackedScreen packed{};
  // Screen rows count from 1 but the packed array from 0.
  for (int row = 1; row <= console::Screen::rowCount; ++row) {
    const PackedRow cells = packRow(screen.row(row));
    std::copy(cells.begin(), cells.end(), packed.begin() + (row - 1) * console::screenColumns);
  }
  return packed;
}

}  // namespace browser
