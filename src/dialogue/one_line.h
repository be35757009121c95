// The one-line form, `powermod X Q`: x^q without the dialogue, for scripts.
// X and Q are taken as an entry takes a typed line and read as the operand
// entry reads it, the pair meets the size limit, and the digits go out on
// one line. What the dialogue answers by asking again ("Redo from start",
// "introdurre x intero", the size warning) is a message and a status here.
#pragma once

#include <string_view>

#include "console/output.h"

namespace dialogue {

// The one-line form's exit statuses besides 0 and a failure's number.
inline constexpr int refusedOperandStatus = 2;  // X or Q is not an operand the entry takes
inline constexpr int overLimitStatus = 3;       // x^q would have more than 14000 digits

// Computes x^q from the texts `x` and `q`, writes its digits and "\n" to
// `digits` and returns 0. Otherwise writes one line to `messages` (code
// page 437, as the dialogue's words are), "powermod: " and what went
// wrong, and returns refusedOperandStatus, overLimitStatus or the number of
// the failure that the dialogue would report ("Overflow" for a number
// beyond a double, "Illegal function call" for an x or q of 0 or below, ...).
int computeOnOneLine(std::string_view x, std::string_view q, console::ByteSink& digits, console::ByteSink& messages);

}  // namespace dialogue
