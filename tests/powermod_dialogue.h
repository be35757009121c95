// What the end-to-end cases share about powermod: how to start it and the
// fixed lines of its dialogue as the screen shows them (UTF-8), with the
// places where its entries wait on an 80 x 25 screen.
#pragma once

#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

inline std::vector<std::string> powermodCommand() { return {POWERMOD_PATH}; }

inline const std::string titleLine = " ---------------------------- CALCOLO DI x^q ----------------------------------";
// The x prompt with the two blanks printed before it; x is typed from column 53.
inline const std::string basePrompt = "  INTRODUCI IL NUMERO  x  E POI BATTI TASTO Invio : ";
// The q prompt; q is typed from column 55.
inline const std::string exponentPrompt = "  INTRODUCI L'ESPONRNTE  q  E POI BATTI TASTO Invio : ";
inline const std::string repeatQuestion = "SE VUOI UN ALTRO ELENCO DI NUMERI PREMI TASTO s E QUINDI TASTO Invio";
inline const std::string endQuestion = "SE INVECE VUOI TERMINARE PREMI SOLO TASTO Invio ";

// The closing prompt after a failure or a break at the terminal.
inline const std::string closingPrompt = "Hit any key to return to system";

// A failure report line: the message, the module and a code location whose
// digits vary from build to build.
inline std::string reportPattern(std::string_view message) {
  return std::string(message) + " in module POWERMOD at address [0-9A-F]{4}:[0-9A-F]{4}";
}

// Redirected output split at its CR LF line ends; the part after the last one
// is the last element ("" when the output ends with a line end).
inline std::vector<std::string> outputLines(const std::string& output) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = output.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(output.substr(start, end - start));
  }
  lines.push_back(output.substr(start));
  return lines;
}

// The time line: its number, in the program's number format, varies.
inline constexpr const char* timeLinePattern =
    "tempo effettivo di calcolo:[ -][0-9]*\\.?[0-9]+(D[+-][0-9]{2,3})? secondi";

// A transcript with the number of each time line taken out, so that two runs
// of one dialogue compare equal whether or not a clock tick fell inside the
// calculation.
inline std::string withoutTimes(const std::string& output) {
  return std::regex_replace(output, std::regex(timeLinePattern), "tempo effettivo di calcolo: T secondi");
}

// A first cycle whose result fits on one line leaves the screen scrolled by
// ten rows when the repeat answer is asked; these are its entries' places.
inline constexpr int baseEntryRow = 4, baseEntryColumn = 53;
inline constexpr int exponentEntryRow = 6, exponentEntryColumn = 55;
inline constexpr int choiceEntryRow = 19, choiceEntryColumn = 3;
inline constexpr int repeatEntryRow = 24, repeatEntryColumn = 4;

// The colours of the dialogue as the terminal's palette indices: the PC
// colour numbers order red and blue the other way round from ANSI.
inline constexpr int black = 0;          // PC 0, ANSI 40 as background
inline constexpr int lightRed = 9;       // PC 12, ANSI 91
inline constexpr int lightGreen = 10;    // PC 10, ANSI 92
inline constexpr int yellow = 11;        // PC 14, ANSI 93
inline constexpr int lightMagenta = 13;  // PC 13, ANSI 95
inline constexpr int brightWhite = 15;   // PC 15, ANSI 97

}  // namespace e2e
