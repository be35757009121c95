// The screen as the page draws it: each cell one 32-bit word, the Unicode
// glyph of its code page 437 character in the low 16 bits and its
// attribute above them, so that the page needs no character table of its
// own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "console/cell.h"
#include "console/screen.h"

namespace browser {

using PackedRow = std::array<std::uint32_t, console::screenColumns>;
using PackedScreen = std::array<std::uint32_t, console::Screen::rowCount * console::screenColumns>;

std::uint32_t packCell(const console::Cell& cell);
void packRowInto(const console::ScreenRow& row, std::span<std::uint32_t, console::screenColumns> cells);
PackedScreen packScreen(const console::Screen& screen);

}  // namespace browser
