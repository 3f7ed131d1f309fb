// Button: the system's push button; a click fires its Clicked binding.
#include "platform/win32/controls/control.h"
#include "platform/win32/profile.h"

namespace win32 {

namespace {

// A push button of the system's own class, with no painting or state of its own.
struct Button final : ControlWindow {
    using ControlWindow::ControlWindow;

    // The system's Button class in the tab order, its text centred across and down.
    CreateArgs createArgs() const override {
        return {.className = L"Button", .style = WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER};
    }

    // Only BN_CLICKED is taken. Any other code returns false, so routeChildMessage leaves it to
    // the default handling.
    bool onCommand(WORD code) override {
        if (code != BN_CLICKED) return false;
        profileClick();
        ProfileSpan span("clicked-handler");
        fire(bindings::Event::Clicked);
        return true;
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeButton(const layout::Control& spec) { return std::make_unique<Button>(spec); }

} // namespace win32
