// The window procedures of the kinds the engine skins, which the subclass
// procedure hands each message to while a skin is attached and drawing is on.
#pragma once

#include "engine_state.h"

namespace velmora {

LRESULT frameProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s);
LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s);
LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s);
LRESULT tabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s);

} // namespace velmora
