// The display's own words: the instructions before the result and the
// closing summary after it.
#pragma once

#include "console/text.h"

namespace display::texts {

inline constexpr console::TextView allAtOnce = " se si vuole vedere tutto in una volta il valore completo di";
inline constexpr console::TextView enterOnly = " battere solo il tasto Invio";
inline constexpr console::TextView inGroups = " se invece si vuole vedere il valore di";
inline constexpr console::TextView successiveGroups = "a gruppi susseguentisi di";
inline constexpr console::TextView groupKeys =
    " di 7 cifre  alla volta battere sulla tastiera 123 e quindi ripetutamente";
inline constexpr console::TextView enterKey = " il tasto Invio ";

inline constexpr console::TextView countHead = " cifre di ";
inline constexpr console::TextView timeHead = "tempo effettivo di calcolo:";
inline constexpr console::TextView seconds = "secondi";

}  // namespace display::texts
