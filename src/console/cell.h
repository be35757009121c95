// Cell: one character place of the PC text screen, a code page 437 byte and
// an attribute byte, and ScreenRow, the 80 cells of one row.
#pragma once

#include <array>
#include <cstdint>

namespace console {

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  bool operator==(const Cell&) const = default;

  // A blank glyph on black: the cell looks like an empty place.
  bool showsNothing() const {
    const bool blankGlyph = character == ' ' || character == 0 || character == 0xFF;
    return blankGlyph && (attribute & 0x70) == 0;
  }
};

inline constexpr int screenColumns = 80;
using ScreenRow = std::array<Cell, screenColumns>;

}  // namespace console
