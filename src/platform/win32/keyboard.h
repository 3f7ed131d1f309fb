// The state of the keyboard as of the message being handled.
#pragma once

#include <windows.h>

namespace win32 {

// True while the key is held (Ctrl, Shift, Alt, ...).
inline bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

} // namespace win32
