// Colour codes as decorators paste them: the text that a colour picker takes
// from the clipboard.
#pragma once

#include "base/colour.h"

#include <string_view>

struct ColourCode {
    enum class Kind {
        Colour,      // `colour` holds it
        NotAColour,  // nothing in the text reads as a colour
        Transparent, // a colour with an alpha below full: the pickers have no transparency
    };
    Kind kind = Kind::NotAColour;
    Colour colour = 0;
};

// Reads one colour from UTF-8 text, blanks around it ignored, letters in
// either case: "#e4393c", "e4393c", "#e43", "rgb(228, 57, 60)", "228,57,60",
// and the same typed in full-width forms by a Chinese input method
// ("＃e4393c", "228，57，60"). With alpha ("#e4393cff", "#e43f", "rgba(228,
// 57, 60, 1)") the colour is taken only when fully opaque.
ColourCode parseColourCode(std::string_view text);
