/*
 * Maps each navigation slot to the control that holds it. It moves a style between those controls
 * and a NavStyle slot by slot: a colour slot through the control's colour, and any other slot
 * through its text.
 */
#include "app/navigation.h"

#include "ui/control_names.h"

#include <iterator>

namespace {

// Indexed by slot.
constexpr const char* slotControls[] = {
    ui::allCatsBackgroundPicker, ui::allCatsTextPicker, ui::level1BackgroundPicker,
    ui::level1TextPicker, ui::level3BackgroundPicker, ui::level1HoverBackgroundPicker,
    ui::level1HoverTextPicker, ui::allCatsHoverBackgroundPicker, ui::allCatsHoverTextPicker,
    ui::level2BackgroundPicker, ui::level2TextPicker, ui::level2HoverBackgroundPicker,
    ui::level2HoverTextPicker, ui::level3TextPicker, ui::level3HoverBackgroundPicker,
    ui::level3HoverTextPicker, ui::selectedBackgroundPicker, ui::selectedTextPicker,
    ui::allCatsIconAddressBox, ui::level1IconAddressBox, ui::menuSidePaddingBox,
    ui::level2BottomSpaceBox,
};
// Only the count is checked, so the order must still follow NavSlot's numbering by hand.
static_assert(std::size(slotControls) == navSlotCount, "a control for every slot");

} // namespace

const char* slotControl(NavSlot slot) { return slotControls[static_cast<std::size_t>(slot)]; }

NavStyle readNavStyle(Form& form) {
    NavStyle style;
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        if (isColourSlot(slot)) style.setColour(slot, form.colour(slotControl(slot)));
        else style.setText(slot, form.text(slotControl(slot)));
    }
    return style;
}

void writeNavStyle(Form& form, const NavStyle& style, const std::array<bool, navSlotCount>& chosen) {
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        // Slots not chosen keep what their controls hold now. restoreNavigation marks a slot only
        // once it has read a value for it, while setNavigationFrom passes the slots the code was
        // found to set.
        if (!chosen[i]) continue;
        const auto slot = static_cast<NavSlot>(i);
        if (isColourSlot(slot)) form.setColour(slotControl(slot), style.colour(slot));
        else form.setText(slotControl(slot), style.text(slot));
    }
}
