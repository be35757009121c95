// Operand entry: asks for the base x and the exponent q, keeps each as the
// typed text, its numeric value and its length, and refuses a text with a
// decimal point anywhere but at its end, or one whose number is not whole.
#pragma once

#include <string>

#include "console/text.h"

namespace dialogue {

// x as typed, its value by textToNumber, and its number of characters.
extern console::Text baseText;
extern double baseValue;
extern double baseLength;
// The exact decimal digits of x that the limbs are cut from (see
// wholeNumberDigits): the typed text itself when it is a plain digit string.
extern std::string baseDigits;

// q as typed, its value and its number of characters.
extern console::Text exponentText;
extern double exponentValue;
extern double exponentLength;

// Reads x (asked again after each refusal) and then q (only q asked again
// after a refusal of q). Leaves the q prompt line open behind the typed
// text; the size check ends it.
void readOperands();

}  // namespace dialogue
