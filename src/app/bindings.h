// The program's table of bindings: which handler runs for which event of which
// control. The program's start hands it to the runtime; every pair not listed
// is unbound.
#pragma once

#include "platform/bindings.h"

#include <span>
#include <string_view>

namespace bindings {

std::span<const Binding> all();

// The program's handler of the pair; nullptr when it is unbound.
Handler find(std::string_view control, Event event);

} // namespace bindings
