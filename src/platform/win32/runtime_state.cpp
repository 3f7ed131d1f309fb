/*
 * Holds one pointer to the live Runtime. The constructor sets it and the destructor clears it only
 * while it still points at that object. theRuntime() fails fatally while the pointer is unset.
 */
#include "platform/win32/runtime_state.h"

#include "platform/win32/controls/control.h"
#include "platform/win32/nav_preview_window.h"
#include "platform/win32/win32_form.h"
#include "ui/scale.h"

namespace win32 {

namespace {
Runtime* running = nullptr;
}

Runtime::Runtime(std::span<const bindings::Binding> table) : bindings(table), layoutDpi(layout::designDpi) {
    running = this;
}

Runtime::~Runtime() {
    if (running == this) running = nullptr;
}

Runtime& theRuntime() {
    if (!running) fatalError("运行时尚未启动");
    return *running;
}

} // namespace win32
