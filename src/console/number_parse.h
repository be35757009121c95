// Reading the number written at the start of a text, the way the dialogue
// reads its operands: blanks skipped anywhere in a decimal number, "&H" and
// "&O" prefixes, exponent letters E and D, type marks # ! % &.
#pragma once

#include <cstdint>
#include <string>

#include "console/text.h"

namespace console {

// What scanNumber found, before any rounding to a double.
struct NumberScan {
  enum class Form { none, decimal, hexadecimal, octal };
  Form form = Form::none;
  bool negative = false;
  // Decimal: every mantissa digit in order, point removed, leading zeros
  // kept; the value is digits × 10^exponent.
  std::string digits;
  long long exponent = 0;  // saturates far beyond any double's range
  bool hasPointOrExponent = false;
  // Hexadecimal and octal: the digits' value, unchanged (at most 64 bits).
  std::uint64_t radixValue = 0;
  char typeMark = 0;  // '#', '!', '%', '&' or 0
};

// Scans at most the first 255 characters after the leading blanks. Makes no
// text and never fails.
NumberScan scanNumber(TextView text);

// The value of the number at the start of the text; 0 when there is none.
// Works on a copy of its argument in the text store. Fails with "Overflow"
// beyond the range of a double and "Type mismatch" for a type mark that the
// number does not fit.
double textToNumber(const Text& text);

}  // namespace console
