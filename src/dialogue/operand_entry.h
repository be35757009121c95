// Operand entry: asks for the base x and the exponent q, keeps each as the
// typed text, its numeric value and its length, and refuses a text with a
// decimal point anywhere but at its end, or one whose number is not whole.
#pragma once

#include <string>

#include "console/text.h"

namespace dialogue {

// The operands of a cycle, each as typed, as a number and as a length. A
// run starts with them empty; a new cycle keeps them until they are
// entered again.
struct Operands {
  console::Text baseText;  // x as typed
  double baseValue = 0;    // its value by textToNumber
  double baseLength = 0;   // its number of characters
  // The exact decimal digits of x that the limbs are cut from (see
  // wholeNumberDigits): the typed text itself when it is a plain digit string.
  std::string baseDigits;

  console::Text exponentText;  // q as typed
  double exponentValue = 0;
  double exponentLength = 0;
};

// The operands that readOperands enters and the rest of the cycle reads.
extern Operands operands;

// Reads x (asked again after each refusal) and then q (only q asked again
// after a refusal of q). Leaves the q prompt line open behind the typed
// text; the size check ends it.
void readOperands();

// The two steps of each entry after the typing, for whoever has an operand's
// text in hand (the one-line form). take: the text kept with its value
// (textToNumber, which may fail) and its length. accepted: true unless the
// text has a decimal point before its end or writes a number that is not
// whole; x's digits are then kept.
void takeBase(console::Text typed);
bool baseAccepted();
void takeExponent(console::Text typed);
bool exponentAccepted();

}  // namespace dialogue
