/*
 * Finds the handler bound to one event of one control; the first matching row wins.
 */
#include "platform/bindings.h"

namespace bindings {

Handler find(std::span<const Binding> table, std::string_view control, Event event) {
    for (const Binding& b : table)
        if (b.event == event && b.control == control) return b.handler;
    return nullptr;
}

} // namespace bindings
