#include "shown_result.h"

namespace hardening {

namespace {

constexpr std::string_view crlf = "\r\n";

// An empty line, then the 31 blanks that only the result header begins with.
const std::string headerStart = std::string("\r\n\r\n") + std::string(31, ' ');
constexpr std::string_view headerEnd = "=\r\n\r\n";
constexpr std::string_view countLine = "\r\n\r\n cifre di ";
// The instruction line that shows x as a number. It starts a line, which
// no echo of a typed entry does, so a typed text cannot be taken for it.
constexpr std::string_view valueStart = "\r\n se si vuole vedere tutto in una volta il valore completo di";

std::string withoutLineEnds(std::string_view text) {
  std::string joined;
  for (std::size_t at = 0; at < text.size();) {
    if (text.substr(at, 2) == crlf) {
      at += 2;
    } else {
      joined += text[at++];
    }
  }
  return joined;
}

// The number after "valore completo di" in the last instructions before
// `header`, without its blanks.
std::string valueBefore(std::string_view output, std::size_t header) {
  const std::size_t start = output.rfind(valueStart, header);
  if (start == std::string_view::npos) return {};
  const std::string rest = withoutLineEnds(output.substr(start + valueStart.size(), header - start));
  const std::size_t first = rest.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return rest.substr(first, rest.find(' ', first) - first);
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::vector<ShownResult> shownResults(std::string_view output) {
  std::vector<ShownResult> results;
  std::size_t at = 0;
  while ((at = output.find(headerStart, at)) != std::string_view::npos) {
    const std::string value = valueBefore(output, at);
    at += headerStart.size();
    const std::size_t end = output.find(headerEnd, at);
    if (end == std::string_view::npos) break;
    // A long x starts the next line: the header may hold line ends.
    const std::string header = withoutLineEnds(output.substr(at, end - at));
    const std::size_t power = header.rfind(" ^ ");
    const std::size_t groupsAt = end + headerEnd.size();
    const std::size_t groupsEnd = output.find(countLine, groupsAt);
    if (power == std::string::npos || groupsEnd == std::string_view::npos) break;
    std::string exponent = header.substr(power + 3);
    if (exponent.ends_with(' ')) exponent.pop_back();
    results.push_back(ShownResult{value, header.substr(0, power), exponent,
                                  withoutLineEnds(output.substr(groupsAt, groupsEnd - groupsAt))});
    at = groupsEnd;
  }
  return results;
}

std::string groupsProblem(std::string_view groups, std::string_view digits) {
  if (groups.size() < 9 || groups.size() % 8 != 1) return "the groups do not fill 9 + 8k characters";
  const std::string_view top = groups.substr(0, 8);
  const std::size_t topDigits = top.find_first_not_of(' ');
  if (topDigits == 0 || topDigits == std::string_view::npos || !allDigits(top.substr(topDigits))) {
    return "the top group is not blanks and 1 to 7 digits";
  }
  if (top.size() - topDigits > 1 && top[topDigits] == '0') return "the top group starts with a zero";
  std::string spelled(top.substr(topDigits));
  for (std::size_t at = 8; at < groups.size(); at += 8) {
    if (groups[at] != ' ') return "a group is not followed by one blank";
    const std::string_view group = groups.substr(at + 1, 7);
    if (at + 1 < groups.size() && (group.size() != 7 || !allDigits(group))) return "a lower group is not 7 digits";
    spelled += group;
  }
  const std::size_t first = spelled.find_first_not_of('0');
  const std::string_view number = first == std::string::npos ? "0" : std::string_view(spelled).substr(first);
  if (number != digits) return "the digits differ from x^q";
  return {};
}

}  // namespace hardening
