// The eyedropper: a colour taken from anywhere on the screen, the screen as
// it was when it started, with a loupe beside the pointer. Runs its own
// message loop until the user takes a pixel or cancels.
#pragma once

#include "base/colour.h"

namespace win32 {

struct ScreenPick {
    enum class Outcome { Taken, Cancelled, NoScreen };
    Outcome outcome = Outcome::Cancelled;
    Colour colour = 0; // when taken
};

// A left click or Return takes the pixel under the pointer's hot spot; the
// arrow keys move the pointer one pixel (ten with Shift); Esc or a right
// click cancels. The keys are read here, whichever window has the focus.
ScreenPick pickFromScreen();

} // namespace win32
