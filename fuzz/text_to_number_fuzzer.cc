// textToNumber on any text: it gives a finite value or fails with
// "Overflow", "Type mismatch" or "Out of string space", never anything
// else; it releases its working copy whatever happens; and its value is the
// one that a plain reading of the number rules gives (below, written
// independently of the program's scanner: skip blanks anywhere, a sign,
// digits with one point, an exponent after E or D, a type mark, the first
// 18 significant digits rounded once by strtod; "&H" and "&O" numbers).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "console/number_parse.h"
#include "console/text.h"
#include "console/text_store.h"
#include "fuzz_support.h"

namespace {

using console::FailureCode;

// What the number rules say a text reads as.
struct Reading {
  // With overflowOrTypeMismatch either failure is right but a value is not; with unknown either
  // failure or any finite value passes.
  enum class Kind { value, overflow, typeMismatch, overflowOrTypeMismatch, unknown };
  Kind kind = Kind::value;
  double value = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Only % and & restrict the value; after any other character the reading stands as it is. The
// range is lopsided as in two's complement: -32768% fits, 32768% is a type mismatch.
Reading typeMarkVerdict(char mark, bool whole, double value, bool overflowed) {
  if (mark != '%' && mark != '&') {
    return overflowed ? Reading{Reading::Kind::overflow} : Reading{Reading::Kind::value, value};
  }
  const double limit = mark == '%' ? 32768.0 : 2147483648.0;
  const bool fits = whole && !overflowed && value >= -limit && value <= limit - 1;
  if (fits) return Reading{Reading::Kind::value, value};
  if (overflowed) return Reading{Reading::Kind::overflowOrTypeMismatch};
  return Reading{Reading::Kind::typeMismatch};
}

// "&" numbers: no blanks skipped; a 16-bit two's-complement value unless
// "&" follows. Values beyond 32 bits are the implementer's choice.
Reading readRadix(std::string_view text) {
  std::size_t at = 0;
  // Octal is the default, so &17 and &O17 both read as 15.
  int base = 8;
  if (at < text.size() && upper(text[at]) == 'H')
    base = 16, ++at;
  else if (at < text.size() && upper(text[at]) == 'O')
    ++at;
  std::uint64_t value = 0;
  bool digits = false;
  for (; at < text.size(); ++at) {
    const char c = upper(text[at]);
    // 99 is above both bases, so any character that is no digit ends the number, as an 8 does in
    // octal.
    int digit = isDigit(c) ? c - '0' : (c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99);
    if (digit >= base) break;
    value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    digits = true;
    // Testing after each digit keeps the value below 2^36, so the 64-bit arithmetic cannot wrap.
    if (value > 0xFFFFFFFFu) return Reading{Reading::Kind::unknown};
  }
  const char mark = at < text.size() ? text[at] : 0;
  double number = static_cast<double>(value);
  // &HFFFF becomes 65535 - 65536 = -1, while &HFFFF& stays 65535.
  if (mark != '&' && value >= 32768 && value <= 65535) number -= 65536;
  return typeMarkVerdict(mark, digits, number, false);
}

Reading readDecimal(std::string_view text) {
  std::size_t at = 0;
  auto skip = [&] {
    while (at < text.size() && isBlank(text[at])) ++at;
  };
  // The end of the text reads as a NUL, which matches no digit, sign, point or letter, so each
  // loop stops there without a bounds test of its own.
  auto peek = [&] { return at < text.size() ? text[at] : '\0'; };
  skip();
  const bool negative = peek() == '-';
  if (peek() == '-' || peek() == '+') ++at, skip();
  std::string mantissa;
  long long fraction = 0;
  bool point = false;
  for (;; skip()) {
    if (isDigit(peek())) {
      mantissa += peek();
      // Adds 1 for each digit after the point: 1.5 gives the mantissa 15 and a fraction of 1,
      // hence the literal 15e-1.
      fraction += point;
      ++at;
    } else if (peek() == '.' && !point) {
      point = true;
      ++at;
    } else {
      break;
    }
  }
  long long exponent = 0;
  const bool exponentLetter = upper(peek()) == 'E' || upper(peek()) == 'D';
  if (exponentLetter) {
    ++at, skip();
    const bool negativeExponent = peek() == '-';
    if (peek() == '-' || peek() == '+') ++at, skip();
    // The cap prevents integer overflow on long exponents and cannot alter the result: at most 255
    // characters are read, so digits shift the exponent by far less than 100000.
    for (; isDigit(peek()); ++at, skip()) exponent = std::min(exponent * 10 + (peek() - '0'), 100000LL);
    if (negativeExponent) exponent = -exponent;
  }
  const char mark = peek();
  // Judged by spelling, not by value: 5% is whole, but 5.% and 5E0% are type mismatches.
  const bool whole = !mantissa.empty() && !point && !exponentLetter;

  const std::size_t first = mantissa.find_first_not_of('0');
  // No digits, or only zeros, read as 0 whatever the exponent, so 0E99999 does not overflow.
  if (first == std::string::npos) return typeMarkVerdict(mark, whole, 0.0, false);
  std::string significant = mantissa.substr(first);
  // Digits past the 18th are cut, not rounded, and their count goes into the exponent:
  // 12345678901234567890 becomes 123456789012345678e2.
  const long long dropped = significant.size() > 18 ? static_cast<long long>(significant.size()) - 18 : 0;
  significant.resize(significant.size() - static_cast<std::size_t>(dropped));
  const std::string literal = significant + "e" + std::to_string(exponent - fraction + dropped);
  const double magnitude = std::strtod(literal.c_str(), nullptr);
  return typeMarkVerdict(mark, whole, negative ? -magnitude : magnitude, std::isinf(magnitude));
}

Reading readingOf(std::string_view text) {
  // A carriage return is not skipped here, though readDecimal skips it: after one, &H1 goes to
  // readDecimal, which finds no digits before the & and gives a type mismatch. The 255 characters
  // are counted from the first one kept.
  const std::size_t start = text.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return Reading{};
  const std::string_view looked = text.substr(start, 255);
  if (looked[0] == '&') return readRadix(looked.substr(1));
  return readDecimal(looked);
}

bool failureExpected(Reading::Kind kind, FailureCode code) {
  switch (kind) {
    case Reading::Kind::overflow: return code == FailureCode::overflow;
    case Reading::Kind::typeMismatch: return code == FailureCode::typeMismatch;
    case Reading::Kind::overflowOrTypeMismatch:
      return code == FailureCode::overflow || code == FailureCode::typeMismatch;
    case Reading::Kind::unknown: return code == FailureCode::overflow || code == FailureCode::typeMismatch;
    case Reading::Kind::value: return false;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Returning -1 keeps the input out of the corpus. Sizes from 256 to 300 still run, to exercise
  // the cut at 255 characters.
  if (size > 300) return -1;  // a line holds at most 255 characters
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  console::TextStore& store = console::textStore();
  const int storeAtStart = store.bytesInUse();
  const Reading expected = readingOf(text);
  // A text and its working copy must fit the store together.
  const bool fits =
      store.fits(static_cast<int>(size)) && storeAtStart + console::TextStore::footprint(static_cast<int>(size)) +
                                                    console::TextStore::footprint(static_cast<int>(size) + 1) <=
                                                console::TextStore::capacity;
  std::optional<double> value;
  std::optional<FailureCode> failure;
  try {
    // Built inside the try, so that running out of space here is caught as well, and gone at the
    // end of the block, before the store is measured again.
    const console::Text operand(text);
    const console::fixtures::ExceptionFlagsWatch flags;
    value = console::textToNumber(operand);
    fuzz::checkNoUncheckedException(flags);
  } catch (const console::Failure& f) {
    failure = f.code;
  }
  if (store.bytesInUse() != storeAtStart)
    fuzz::fault("the text store holds %d bytes after, %d before", store.bytesInUse(), storeAtStart);

  // Tested before the reading, because lack of space takes precedence over what the text says. An
  // empty failure also differs from the code, so an unexpected success faults too.
  if (!fits) {
    if (failure != FailureCode::outOfStringSpace)
      fuzz::fault("a text of %zu characters did not fail with Out of string space", size);
    return 0;
  }
  if (failure) {
    if (!failureExpected(expected.kind, *failure)) fuzz::fault("unexpected failure %d", static_cast<int>(*failure));
    return 0;
  }
  if (!std::isfinite(*value)) fuzz::fault("not a finite value: %g", *value);
  if (expected.kind == Reading::Kind::unknown) return 0;
  if (expected.kind != Reading::Kind::value) fuzz::fault("read %.17g where a failure was due", *value);
  // Compared exactly, with no tolerance; a negative zero still equals the 0 expected.
  if (*value != expected.value) fuzz::fault("read %.17g, the rules give %.17g", *value, expected.value);
  return 0;
}
