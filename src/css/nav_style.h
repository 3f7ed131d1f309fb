// The navigation style as a value: eighteen colour slots and four text slots.
#pragma once

#include "base/colour.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

// The colour slots first, then the text slots.
enum class NavSlot {
    allCatsBackground, allCatsText, level1Background, level1Text, level3Background,
    level1HoverBackground, level1HoverText, allCatsHoverBackground, allCatsHoverText,
    level2Background, level2Text, level2HoverBackground, level2HoverText, level3Text,
    level3HoverBackground, level3HoverText, selectedBackground, selectedText,
    allCatsIconUrl, level1IconUrl, menuSidePadding, level2BottomSpace,
};

inline constexpr std::size_t navColourSlotCount = static_cast<std::size_t>(NavSlot::allCatsIconUrl);
inline constexpr std::size_t navSlotCount = static_cast<std::size_t>(NavSlot::level2BottomSpace) + 1;

constexpr bool isColourSlot(NavSlot slot) { return static_cast<std::size_t>(slot) < navColourSlotCount; }

// Every slot starts black or empty. Asking a slot of the other kind is a
// programming fault; the index still stays inside its own array.
class NavStyle {
public:
    Colour colour(NavSlot slot) const { return colours_[colourIndex(slot)]; }
    void setColour(NavSlot slot, Colour colour) { colours_[colourIndex(slot)] = colour; }
    const std::string& text(NavSlot slot) const { return texts_[textIndex(slot)]; }
    void setText(NavSlot slot, std::string text) { texts_[textIndex(slot)] = std::move(text); }

private:
    static std::size_t colourIndex(NavSlot slot) { return static_cast<std::size_t>(slot) % navColourSlotCount; }
    static std::size_t textIndex(NavSlot slot) {
        return (static_cast<std::size_t>(slot) - navColourSlotCount) % (navSlotCount - navColourSlotCount);
    }

    std::array<Colour, navColourSlotCount> colours_{};
    std::array<std::string, navSlotCount - navColourSlotCount> texts_;
};
