#include "display/result_display.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/text_store.h"
#include "display/display_texts.h"

namespace display {

using console::endLine;
using console::printNumber;
using console::printText;
using console::Text;

namespace {

// The texts of this display live, like every variable of the program, for
// the whole run; each is assigned anew before it is read.
Text displayChoice;
Text topGroupText;
Text groupText;
Text keyText;

constexpr int groupDigits = 7;    // a lower group: the digits, "0" in front
constexpr int topGroupWidth = 8;  // the top group: a blank, the digits, blanks in front

void showInstructions(double baseValue, double exponentValue) {
  console::setForeground(14);
  printText(" ------------------------------------------------------------------------------", endLine);
  printText(texts::allAtOnce);
  printNumber(baseValue);
  printText("^");
  printNumber(exponentValue, endLine);
  printText(texts::enterOnly, endLine);
  console::setForeground(12);
  printText("", endLine);
  printText(texts::inGroups);
  printNumber(baseValue);
  printText("^");
  printNumber(exponentValue);
  printText(texts::successiveGroups, endLine);
  // The first text ends in column 73, so the next one starts a new line.
  printText(texts::groupKeys);
  printText(texts::enterKey, endLine);
  printText("", endLine);
}

void showHeader(const Text& baseText, double exponentValue) {
  printText("                               ");
  printText(baseText);
  printText(" ^");
  printNumber(exponentValue);
  printText("=", endLine);
  printText("", endLine);
}

// Each group is followed by one blank placed without the line-fit rule, so
// a group that fills a line to column 80 pushes its blank onto the next.
void showGroup(const Text& group) {
  printText(group);
  console::printBlanks(1);
}

void showGroups(std::span<const double> result, bool onePerKey) {
  const int top = static_cast<int>(result.size()) - 1;
  topGroupText = formatTopGroup(result[static_cast<std::size_t>(top)]);
  showGroup(topGroupText);
  for (int j = top - 1; j >= 0; --j) {
    // The wait sleeps until a key arrives; any key ends it, consumed and
    // not shown. The top group never waits.
    if (onePerKey) keyText = console::waitKey();
    formatGroupInto(groupText, result[static_cast<std::size_t>(j)]);
    showGroup(groupText);
  }
}

// The number of decimal digits of a limb, a whole number from 0 to
// 9,999,999.
int digitCount(std::uint32_t limb) {
  return 1 + (limb >= 10) + (limb >= 100) + (limb >= 1000) + (limb >= 10000) + (limb >= 100000) + (limb >= 1000000);
}

// The store bytes that the temporaries of a group's text steps take, by
// the digit count of its limb.
using RoomByDigitCount = std::array<int, groupDigits + 1>;

template <typename Footprints>
constexpr RoomByDigitCount roomByDigitCount(Footprints footprints) {
  RoomByDigitCount room{};
  for (int count = 1; count <= groupDigits; ++count) room[static_cast<std::size_t>(count)] = footprints(count);
  return room;
}

using console::TextStore;

// numberToText(limb), then repeatChar of the blanks.
constexpr RoomByDigitCount topGroupRoom = roomByDigitCount(
    [](int count) { return TextStore::footprint(1 + count) + TextStore::footprint(topGroupWidth - 1 - count); });
// numberToText(limb), rightText of its digits, then repeatChar of the zeros.
constexpr RoomByDigitCount groupRoom = roomByDigitCount([](int count) {
  return TextStore::footprint(1 + count) + TextStore::footprint(count) + TextStore::footprint(groupDigits - count);
});

// The 7 digits of a limb, "0" in front where needed, two at a time.
void placeSevenDigits(std::uint32_t limb, char* text) {
  static constexpr char pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  const std::uint32_t low = limb % 100000;
  std::memcpy(text, pairs + 2 * (limb / 100000), 2);
  std::memcpy(text + 2, pairs + 2 * (low / 1000), 2);
  std::memcpy(text + 4, pairs + 2 * (low % 1000 / 10), 2);
  text[6] = static_cast<char>('0' + low % 10);
}

}  // namespace

// The text steps are numberToText(limb), a blank and the digits, then
// repeatChar of the blanks in front and concatText of the two; one room
// takes the store bytes of the two temporaries before the result is made
// and gives them back after, as the steps do.
Text formatTopGroup(double limb) {
  const auto value = static_cast<std::uint32_t>(limb);
  const int count = digitCount(value);
  const console::TextRoom numberAndBlanks(console::TextRoom::Footprints{topGroupRoom[static_cast<std::size_t>(count)]});
  Text group = Text::ofLength(topGroupWidth);
  char* text = group.bytes();
  text[0] = ' ';
  placeSevenDigits(value, text + 1);
  std::fill_n(text + 1, groupDigits - count, ' ');
  return group;
}

// The text steps are numberToText(limb), rightText of its digits without
// the sign position, repeatChar of the zeros in front and concatText of the
// two.
void formatGroupInto(Text& group, double limb) {
  const auto value = static_cast<std::uint32_t>(limb);
  placeSevenDigits(value, group.replaceWithNew(groupDigits, groupRoom[static_cast<std::size_t>(digitCount(value))]));
}

Text formatGroup(double limb) {
  Text group;
  formatGroupInto(group, limb);
  return group;
}

void showResult(std::span<const double> result, const Text& baseText, double baseValue, double exponentValue) {
  showInstructions(baseValue, exponentValue);
  console::setForeground(15);
  displayChoice = console::inputText("", console::QuestionMark::shown, console::endLine);
  printText("", endLine);
  showHeader(baseText, exponentValue);
  showGroups(result, console::textEquals(displayChoice, groupModeAnswer));
}

}  // namespace display
