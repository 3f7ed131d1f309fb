// What a control does when something happens to it: the runtime's events and
// the row that binds one of them to a handler. The program hands its table of
// rows to the runtime at the start; the runtime gives each control its own
// rows when it makes the control, and knows no handler by name.
#pragma once

#include "platform/form.h"

#include <span>
#include <string_view>

namespace bindings {

// Changed: a colour picker's colour or a box's text changed, whatever changed
// it (the user, a paste, the program through the port). The last six are
// commands of an output box: its menu lists those bound to it, and a file
// dropped on the window goes to the box of the page shown.
enum class Event { Created, Clicked, MouseMoved, LeftButtonDown, Changed, SetFromCode, SaveToFile, OpenFromFile,
                   PreviewInBrowser, UndoSettings, FileDropped };

// A handler gets the form and the name of the control whose event fired.
using Handler = void (*)(Form& form, std::string_view control);

struct Binding {
    std::string_view control;
    Event event;
    Handler handler;
    // A command's item on the control's menu, with its access key; empty for
    // events that are not menu commands.
    std::string_view menuItem = {};
    // The web address the handler opens; empty for a row that opens none. A
    // drawn control bound so is a link to a screen reader, with that address
    // as its value.
    std::string_view opens = {};
};

// nullptr when the pair is unbound.
Handler find(std::span<const Binding> table, std::string_view control, Event event);

} // namespace bindings
