#include "css/nav_style.h"

#include "ui/control_names.h"

#include <cstddef>

namespace NavStyle {

namespace {

using enum NavSlot;

// In the order of the slots' controls; the entry of a slot sits at the slot's own index.
constexpr NavSlotBinding table[] = {
    {allCatsBackground, "allCatsBackground", ui::allCatsBackgroundPicker, true},
    {allCatsText, "allCatsText", ui::allCatsTextPicker, true},
    {level1Background, "level1Background", ui::level1BackgroundPicker, true},
    {level1Text, "level1Text", ui::level1TextPicker, true},
    {level3Background, "level3Background", ui::level3BackgroundPicker, true},
    {level1HoverBackground, "level1HoverBackground", ui::level1HoverBackgroundPicker, true},
    {level1HoverText, "level1HoverText", ui::level1HoverTextPicker, true},
    {allCatsHoverBackground, "allCatsHoverBackground", ui::allCatsHoverBackgroundPicker, true},
    {allCatsHoverText, "allCatsHoverText", ui::allCatsHoverTextPicker, true},
    {level2Background, "level2Background", ui::level2BackgroundPicker, true},
    {level2Text, "level2Text", ui::level2TextPicker, true},
    {level2HoverBackground, "level2HoverBackground", ui::level2HoverBackgroundPicker, true},
    {level2HoverText, "level2HoverText", ui::level2HoverTextPicker, true},
    {level3Text, "level3Text", ui::level3TextPicker, true},
    {level3HoverBackground, "level3HoverBackground", ui::level3HoverBackgroundPicker, true},
    {level3HoverText, "level3HoverText", ui::level3HoverTextPicker, true},
    {selectedBackground, "selectedBackground", ui::selectedBackgroundPicker, true},
    {selectedText, "selectedText", ui::selectedTextPicker, true},
    {allCatsIconUrl, "allCatsIconUrl", ui::allCatsIconAddressBox, false},
    {level1IconUrl, "level1IconUrl", ui::level1IconAddressBox, false},
    {menuSidePadding, "menuSidePadding", ui::menuSidePaddingBox, false},
    {level2BottomSpace, "level2BottomSpace", ui::level2BottomSpaceBox, false},
};

constexpr bool indexedBySlot() {
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (static_cast<std::size_t>(table[i].slot) != i) return false;
    return true;
}
static_assert(indexedBySlot(), "binding() looks a slot up by its index");

} // namespace

std::span<const NavSlotBinding> slots() { return table; }

const NavSlotBinding& binding(NavSlot slot) { return table[static_cast<std::size_t>(slot)]; }

Colour readColour(Form& form, NavSlot slot) { return form.colour(binding(slot).control); }

std::string readText(Form& form, NavSlot slot) { return form.text(binding(slot).control); }

} // namespace NavStyle
