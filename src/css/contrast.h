// How readable a text colour is on its background: the WCAG 2 contrast ratio,
// and the nine title and background pairs of the navigation module.
#pragma once

#include "base/colour.h"
#include "css/nav_style.h"

#include <array>
#include <vector>

// The relative luminance of a colour, 0 (black) to 1 (white).
double relativeLuminance(Colour colour);
// (L1 + 0.05) / (L2 + 0.05), the lighter colour's luminance as L1: 1 to 21.
double contrastRatio(Colour a, Colour b);

// Text below this ratio is hard to read for many people (WCAG 2, level AA).
inline constexpr double minimumContrast = 4.5;

struct ContrastPair {
    NavSlot text, background;
};

// Every place a title stands on a background of its own: all categories and
// the three levels, each normal and under the pointer, and the selected entry.
inline constexpr std::array<ContrastPair, 9> contrastPairs = {{
    {NavSlot::allCatsText, NavSlot::allCatsBackground},
    {NavSlot::allCatsHoverText, NavSlot::allCatsHoverBackground},
    {NavSlot::level1Text, NavSlot::level1Background},
    {NavSlot::level1HoverText, NavSlot::level1HoverBackground},
    {NavSlot::level2Text, NavSlot::level2Background},
    {NavSlot::level2HoverText, NavSlot::level2HoverBackground},
    {NavSlot::level3Text, NavSlot::level3Background},
    {NavSlot::level3HoverText, NavSlot::level3HoverBackground},
    {NavSlot::selectedText, NavSlot::selectedBackground},
}};

struct LowContrast {
    ContrastPair pair;
    double ratio;
};

// The pairs under the minimum, in the order above.
std::vector<LowContrast> lowContrastPairs(const NavStyle& style);
