// Padded numbers: the text of a whole number below 10^7 widened to a fixed
// width, blanks or zeros in front, made in one step, and a run of
// zero-padded numbers printed one after another as a result's groups are.
// Each stands for a sequence of the plain text operations and has exactly
// their effect on the text store: the same bytes taken and given back,
// "Out of string space" for the same free room, compactions at the same
// moments, so the texts lie where the plain steps would leave them. Only
// the temporaries in between are never written.
#pragma once

#include <cstdint>
#include <span>

#include "console/text.h"

namespace console {

// The digits a padded number has room for: its values are 0 to 9,999,999.
inline constexpr int paddedDigits = 7;

// The number of decimal digits of `value` (below 10^7), 0 counted as one.
int decimalDigits(std::uint32_t value);

// number = numberToText(value) (a blank and the n digits), then
// concatText(repeatChar(width − 1 − n, " "), number): the digits behind
// blanks, `width` characters in all. Precondition: width ≥ paddedDigits + 1.
Text blankPaddedNumber(std::uint32_t value, int width);

// number = numberToText(value), digits = rightText(number, n), then
// text = concatText(repeatChar(paddedDigits − n, "0"), digits): the seven
// digits of `value`, "0" in front where needed. The new text exists before
// the old value of `text` is released, as in an assignment.
void assignZeroPaddedDigits(Text& text, std::uint32_t value);

// For each of `values` (whole numbers from 0 to 9,999,999), from the last
// one down to the first: assignZeroPaddedDigits(text, value), then
// printText(text) and printBlanks(1). When the store has no room for one,
// the groups before it have been printed and it fails with "Out of string
// space", as those steps do.
void printZeroPaddedGroups(Text& text, std::span<const double> values);

}  // namespace console
