// Functions of system libraries that the start does not need, loaded from the
// system folder at their first use: every library loaded before the first
// window is time the user waits for (the colour dialog's library brings two
// more with it, and the accessibility ones are wanted only by screen readers).
#pragma once

#include <windows.h>

namespace win32 {

// The function, or nullptr when the library or the function cannot be loaded.
FARPROC systemFunction(const wchar_t* library, const char* name);

template <typename Function>
Function systemFunctionAs(const wchar_t* library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(systemFunction(library, name)));
}

} // namespace win32
