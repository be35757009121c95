// The page letters the glyphs of code page 437 from a font that the build
// cuts down to the list in page/Page.cmake: that list holds exactly the
// glyphs the screen shows as letters, all but the blank ones and the box
// drawings and blocks, which the page draws itself (page/screen.js).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "console/cp437.h"

namespace browser {
namespace {

// The code points of Page.cmake's `lettered_glyphs`: "U+0021-007E,U+00A1,...".
std::set<char32_t> listedGlyphs() {
  std::ifstream file(POWERMOD_PAGE_CMAKE);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::string start = "set(lettered_glyphs \"";
  const std::size_t from = text.find(start);
  EXPECT_NE(from, std::string::npos) << "no lettered_glyphs in " << POWERMOD_PAGE_CMAKE;
  if (from == std::string::npos) return {};
  std::string list = text.substr(from + start.size(), text.find("\")", from) - from - start.size());
  for (std::size_t at; (at = list.find("\\\n")) != std::string::npos;) list.erase(at, 2);
  std::set<char32_t> glyphs;
  std::istringstream ranges(list);
  for (std::string range; std::getline(ranges, range, ',');) {
    EXPECT_EQ(range.substr(0, 2), "U+") << range;
    const std::size_t dash = range.find('-');
    const auto first = static_cast<char32_t>(std::stoul(range.substr(2, dash - 2), nullptr, 16));
    const auto last =
        dash == std::string::npos ? first : static_cast<char32_t>(std::stoul(range.substr(dash + 1), nullptr, 16));
    for (char32_t c = first; c <= last; ++c) glyphs.insert(c);
  }
  return glyphs;
}

bool drawnByThePage(char32_t c) { return c >= 0x2500 && c <= 0x259F; }  // box drawings and blocks
bool blank(char32_t c) { return c == 0 || c == U' ' || c == 0xA0; }

TEST(PageFont, TheCutDownFontHoldsEveryGlyphThePageLetters) {
  std::set<char32_t> lettered;
  for (int byte = 0; byte <= 255; ++byte) {
    const char32_t c = console::cp437ToUnicode(static_cast<std::uint8_t>(byte));
    if (!blank(c) && !drawnByThePage(c)) lettered.insert(c);
  }
  EXPECT_EQ(listedGlyphs(), lettered);
}

}  // namespace
}  // namespace browser
