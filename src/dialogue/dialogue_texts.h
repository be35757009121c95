// The dialogue's own words, in the order it shows them: the title, the
// operand prompts and their refusals, the estimate line and the size
// warning, the repeat question. "\x8A" is è and "\x97" ù in code page 437.
#pragma once

#include "console/text.h"

namespace dialogue::texts {

inline constexpr console::TextView title =
    " ---------------------------- CALCOLO DI x^q ----------------------------------";
static_assert(title.size() == 79, "the title must never wrap on an 80-column screen");

inline constexpr console::TextView basePrompt = "INTRODUCI IL NUMERO  x  E POI BATTI TASTO Invio : ";
inline constexpr console::TextView exponentPrompt = "  INTRODUCI L'ESPONRNTE  q  E POI BATTI TASTO Invio : ";
inline constexpr console::TextView baseNotWhole = "introdurre x intero";
inline constexpr console::TextView exponentNotWhole = "introdurre q intero";

inline constexpr console::TextView estimateHead = " cifre di";
inline constexpr console::TextView warningHead = " ATTENZIONE !";
inline constexpr console::TextView warningValue = " il valore";
inline constexpr console::TextView warningTooLarge = " \x8A troppo grande";
inline constexpr console::TextView warningLimit = " il valore x ^ q da introdurre deve avere al massimo 14000 cifre";
inline constexpr console::TextView warningSmaller = " introdurre pertanto valori pi\x97 piccoli o di x o di q";

inline constexpr console::TextView repeatQuestion =
    "SE VUOI UN ALTRO ELENCO DI NUMERI PREMI TASTO s E QUINDI TASTO Invio";
inline constexpr console::TextView endQuestion = "SE INVECE VUOI TERMINARE PREMI SOLO TASTO Invio ";

}  // namespace dialogue::texts
