// The one text form of every number the program shows: a sign position
// (blank or "-"), up to 16 significant digits with halves rounded up, no
// zero before the point, and exponent letter D beyond 16 digits.
#pragma once

#include <string>

#include "console/text.h"

namespace console {

// formatNumber(7) is " 7", formatNumber(1e16) is " 1D+16". Plain bytes, not
// held in the text store.
std::string formatNumber(double value);

// formatNumber as a Text (takes room in the text store).
Text numberToText(double value);

}  // namespace console
