// A colour as the program holds it everywhere: red in the low byte, then
// green, then blue (the layout Windows uses, so the runtime passes it through).
#pragma once

#include <cstdint>

using Colour = std::uint32_t;

// Red, green and blue alone: the high byte of a Windows colour value carries
// flags, never colour, and a colour taken from outside may have it set.
constexpr Colour colourOnly(Colour value) { return value & 0x00FFFFFF; }

constexpr Colour rgb(unsigned red, unsigned green, unsigned blue) {
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
