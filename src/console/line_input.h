// The line input of every entry: the prompt, the edit line and the one text
// item taken from it (inputText, declared with the other console operations
// in console.h). takeTextItem holds the item rules on their own, and
// takeEnteredText what an entry makes of a line.
#pragma once

#include <optional>
#include <string_view>
#include <variant>

#include "console/text.h"

namespace console {

// The one item of an entered line, or std::nullopt when the line is not
// acceptable. Blanks, tabs and line feeds at the start are skipped. An item
// that starts with a double quote runs to the next one (or to the end), and
// only blanks, tabs and line feeds may follow the closing quote. Any other
// item runs to the end of the line, without its trailing blanks; a comma
// in it would start a second item, so such a line is not acceptable.
std::optional<std::string_view> takeTextItem(std::string_view line);

// Why an entry takes a line again ("Redo from start"): it is not one item,
// or its item has no room in the text store.
enum class LineRefusal { notOneItem, outOfStringSpace };

// The text that an entry takes from an entered line, or why it refuses it.
std::variant<Text, LineRefusal> takeEnteredText(std::string_view line);

}  // namespace console
