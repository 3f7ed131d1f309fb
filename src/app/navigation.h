// Where the navigation style lives: each slot in one control of the navigation
// page, read from it whenever the style is used.
#pragma once

#include "css/nav_style.h"
#include "platform/form.h"

#include <array>

// The control that holds the slot: a colour picker for a colour slot, an edit box otherwise.
const char* slotControl(NavSlot slot);

// Every slot as its control holds it now.
NavStyle readNavStyle(Form& form);

// Sets the slots of the style whose `chosen` entry is true into their
// controls, as if the user had set them.
void writeNavStyle(Form& form, const NavStyle& style, const std::array<bool, navSlotCount>& chosen);
