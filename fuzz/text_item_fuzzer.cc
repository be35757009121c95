// The text item rules of the line input (takeTextItem) on any line: the
// item, or the refusal, is the one that a character-by-character reading of
// the rules gives; the item is a piece of the line itself; and taking the
// item again from a line that holds just that item quoted gives it back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_input.h"
#include "fuzz_support.h"

namespace {

bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The rules, read one character at a time.
std::optional<std::string> itemByTheRules(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size() && isLeadingSpace(line[at])) ++at;
  if (at == line.size()) return std::string();
  std::string item;
  if (line[at] == '"') {
    for (++at; at < line.size() && line[at] != '"'; ++at) item += line[at];
    if (at == line.size()) return item;  // no closing quote: to the end of the line
    for (++at; at < line.size(); ++at) {
      if (!isLeadingSpace(line[at])) return std::nullopt;  // something after the closing quote
    }
    return item;
  }
  for (; at < line.size(); ++at) {
    if (line[at] == ',') return std::nullopt;  // a second item would start
    item += line[at];
  }
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 255) return -1;  // the edit line holds at most 255 characters
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string_view> item = console::takeTextItem(line);
  const std::optional<std::string> expected = itemByTheRules(line);
  if (item.has_value() != expected.has_value()) fuzz::fault("the line was %s", item ? "taken" : "refused");
  if (!item) return 0;
  if (*item != *expected) fuzz::fault("item of %zu bytes, the rules give %zu", item->size(), expected->size());
  const bool inside =
      item->empty() || (item->data() >= line.data() && item->data() + item->size() <= line.data() + line.size());
  if (!inside) fuzz::fault("the item does not lie in the line");
  // An item without a double quote survives being quoted.
  if (item->find('"') == std::string_view::npos) {
    const std::string quoted = " \"" + std::string(*item) + "\" ";
    const std::optional<std::string_view> again = console::takeTextItem(quoted);
    if (!again || *again != *item) fuzz::fault("the quoted item did not come back");
  }
  return 0;
}
