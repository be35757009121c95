#include "dialogue/whole_number.h"

#include <algorithm>
#include <cstdint>

#include "console/number_parse.h"

namespace dialogue {

namespace {

bool isPlainDigitString(console::TextView text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// digits × 10^exponent, exactly; std::nullopt when the negative exponent
// cuts into digits that are not zero.
std::optional<std::string> decimalDigits(const console::NumberScan& scan) {
  const std::size_t first = scan.digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  std::string significant = scan.digits.substr(first);
  if (scan.exponent >= 0) return significant.append(static_cast<std::size_t>(scan.exponent), '0');
  const std::size_t trailingZeros = significant.size() - 1 - significant.find_last_not_of('0');
  // The exponent saturates far below −309, so its magnitude is a safe size.
  const auto dropped = static_cast<std::size_t>(-scan.exponent);
  if (dropped > trailingZeros) return std::nullopt;
  significant.resize(significant.size() - dropped);
  return significant;
}

// A hexadecimal or octal number is whole by its form; its 16-bit negative
// reading is radixValue − 65536.
std::string radixDigits(const console::NumberScan& scan) {
  const std::uint64_t magnitude = console::radixReadsNegative(scan) ? 65536 - scan.radixValue : scan.radixValue;
  return std::to_string(magnitude);
}

}  // namespace

std::optional<std::string> wholeNumberDigits(console::TextView text) {
  if (isPlainDigitString(text)) return std::string(text);
  const console::NumberScan scan = console::scanNumber(text);
  switch (scan.form) {
    case console::NumberScan::Form::hexadecimal:
    case console::NumberScan::Form::octal: return radixDigits(scan);
    case console::NumberScan::Form::decimal: return decimalDigits(scan);
    case console::NumberScan::Form::none: break;
  }
  return "0";
}

}  // namespace dialogue
