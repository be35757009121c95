// Reading the number written at the start of a text, the way the dialogue
// reads its operands: blanks skipped anywhere in a decimal number, "&H" and
// "&O" prefixes, exponent letters E and D, type marks # ! % &.
#pragma once

#include <cstdint>
#include <string>

#include "console/text.h"

namespace console {

// What scanNumber found, before any rounding to a double. Enough to rebuild
// the exact number the text writes.
struct NumberScan {
  // none: no digits at all (the text reads 0, or −0 after a lone "-").
  enum class Form { none, decimal, hexadecimal, octal };
  Form form = Form::none;
  bool negative = false;  // a "-" before a decimal number
  // Decimal: every mantissa digit in order, point removed, leading zeros
  // kept; the value is digits × 10^exponent. Hexadecimal and octal: the
  // digits as written behind the prefix.
  std::string digits;
  long long exponent = 0;  // saturates far beyond any double's range
  bool hasPointOrExponent = false;
  // Hexadecimal and octal: the digits' value, unchanged (at most 64 bits;
  // radixOverflow tells that the digits went beyond, and the value is then
  // meaningless).
  std::uint64_t radixValue = 0;
  bool radixOverflow = false;
  char typeMark = 0;  // '#', '!', '%', '&' or 0
};

// Scans at most the first 255 characters after the leading blanks. Makes no
// text and never fails.
NumberScan scanNumber(TextView text);

// The 16-bit rule of a hexadecimal or octal number: true when its value
// 32768 to 65535 is read as a two's-complement number, radixValue − 65536
// (values up to 65535 without the mark "&" are 16-bit numbers).
bool radixReadsNegative(const NumberScan& scan);

// The value of the number at the start of the text; 0 when there is none.
// Works on a copy of its argument in the text store, one character longer
// than the argument. Fails with "Overflow" beyond the range of a double (or
// of 64 bits of hexadecimal or octal digits) and "Type mismatch" for a type
// mark that the number does not fit.
double textToNumber(const Text& text);

}  // namespace console
