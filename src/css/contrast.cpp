#include "css/contrast.h"

#include <cmath>

namespace {

// One sRGB channel (0..255) made linear, with the threshold WCAG 2 gives.
double linear(unsigned channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(Colour colour) {
    const unsigned red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double contrastRatio(Colour a, Colour b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    const double lighter = la > lb ? la : lb, darker = la > lb ? lb : la;
    return (lighter + 0.05) / (darker + 0.05);
}

std::vector<LowContrast> lowContrastPairs(const NavStyle& style) {
    std::vector<LowContrast> low;
    for (const ContrastPair& pair : contrastPairs) {
        const double ratio = contrastRatio(style.colour(pair.text), style.colour(pair.background));
        if (ratio < minimumContrast) low.push_back({pair, ratio});
    }
    return low;
}
