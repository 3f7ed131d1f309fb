// A Colour as CSS colour text.
#pragma once

#include "base/colour.h"

#include <string>

// "#" and two lower-case hexadecimal digits each for red, green and blue.
std::string cssColourText(Colour colour);
