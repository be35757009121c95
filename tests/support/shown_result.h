// The results that a dialogue with redirected output shows, read back from
// the bytes it wrote: x's value in the instructions ("... valore completo
// di x ^ q"), the header "<31 blanks>x ^ q =" and the groups below it, up to
// the closing count line. Used by the long run and the dialogue
// fuzz target to check every digit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hardening {

struct ShownResult {
  std::string value;     // x as the instructions show it, in the number format
  std::string base;      // x as the header shows it (as typed)
  std::string exponent;  // q as the header shows it, in the number format
  std::string groups;    // the groups with their blanks, line ends removed
};

// Every result in `output` whose groups are followed by the closing count
// line, in order.
std::vector<ShownResult> shownResults(std::string_view output);

// Empty when `groups` spell the number `digits` (no leading zeros) in the
// display's form: the top group of 1 to 7 digits behind blanks that make it
// 8 characters, then groups of exactly 7 digits, each group followed by one
// blank. Zero groups may stand above the number (an x typed with leading
// zeros keeps zero limbs at the top). Otherwise a description of the fault.
std::string groupsProblem(std::string_view groups, std::string_view digits);

}  // namespace hardening
