/*
 * Asks for one text item until a line yields it. inputText shows the prompt, has a line edited and
 * hands it to takeEnteredText, which applies the item rules and then checks the text store; a
 * refusal prints its reason and loops. Items are views into the line, which must outlive them.
 */
#include "console/line_input.h"

#include <string>
#include <utility>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/text_store.h"

namespace console {

namespace {

constexpr std::string_view leadingSpace = " \t\n";

std::optional<std::string_view> takeQuotedItem(std::string_view rest) {
  const std::size_t closing = rest.find('"');
  if (closing == std::string_view::npos) return rest;
  // A quote as the last character passes, as the search then starts at the end and finds nothing;
  // 12"3 is refused for its 3.
  if (rest.find_first_not_of(leadingSpace, closing + 1) != std::string_view::npos) return std::nullopt;
  return rest.substr(0, closing);
}

std::optional<std::string_view> takePlainItem(std::string_view rest) {
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  const std::size_t last = rest.find_last_not_of(' ');
  return rest.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// Tells why a line was not taken and that the entry starts again.
void redoFromStart(Output& output) {
  output.lineEnd();
  printText("Redo from start", endLine);
}

}  // namespace

std::optional<std::string_view> takeTextItem(std::string_view line) {
  const std::size_t first = line.find_first_not_of(leadingSpace);
  if (first == std::string_view::npos) return std::string_view();
  if (line[first] == '"') return takeQuotedItem(line.substr(first + 1));
  return takePlainItem(line.substr(first));
}

std::variant<Text, LineRefusal> takeEnteredText(std::string_view line) {
  const std::optional<std::string_view> item = takeTextItem(line);
  if (!item) return LineRefusal::notOneItem;
  // Room is checked for the trimmed item, before the Text is built, so a full store becomes a
  // refusal.
  if (!textStore().fits(static_cast<int>(item->size()))) return LineRefusal::outOfStringSpace;
  return Text(*item);
}

Text inputText(TextView prompt, QuestionMark questionMark, LineEnding afterEntry) {
  Console& con = console();
  for (;;) {
    con.output().placeText(prompt);
    if (questionMark == QuestionMark::shown) con.output().placeText("? ");
    const std::string line = editLine(con);
    // Runs before the line is judged, so a refused line gets its line end too.
    if (afterEntry == endLine) con.output().lineEnd();
    std::variant<Text, LineRefusal> entered = takeEnteredText(line);
    if (Text* text = std::get_if<Text>(&entered)) return std::move(*text);
    if (std::get<LineRefusal>(entered) == LineRefusal::outOfStringSpace) {
      // Leaves the typed line; redoFromStart then ends the message's own line.
      con.output().lineEnd();
      printText("Out of string space");
    }
    redoFromStart(con.output());
  }
}

}  // namespace console
