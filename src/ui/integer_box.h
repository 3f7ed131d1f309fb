// The rule of the integer boxes ("编辑框4", "编辑框5").
#pragma once

#include <string>
#include <string_view>

namespace integerBox {

// Typing: characters below 32 pass (Backspace, Ctrl shortcuts); of the others
// only the digits and "-".
bool acceptsTypedCharacter(char32_t c);

// Leaving: the whole number at the text's start (leading white space, an
// optional sign, digits; none gives 0), read as a signed 64-bit integer,
// clamped to the 32-bit range, written in decimal; 0 becomes the empty text.
// Clamped rather than refused: the user is at the box and sees what it makes
// of their typing. Reading a kept code back (boxNumber in css/reading.cpp)
// refuses such a number instead, since nobody sees a number change there.
std::string normalised(std::string_view text);

} // namespace integerBox
