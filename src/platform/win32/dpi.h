// The display scale. The layout's figures are pixels at 96 DPI; the runtime
// lays the window out and draws at the DPI of the monitor the window is on,
// as its manifest promises Windows (per-monitor v2, system-aware before it).
// The per-window functions exist only from Windows 10 on and are looked up
// when first needed, so the program still starts on Windows 7 and 8.1, where
// it lays out at the system DPI.
#pragma once

#include "ui/scale.h"

#include <windows.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace win32 {

// The window's DPI where Windows keeps one per window, the system's otherwise.
int dpiOf(HWND hwnd);

// The DPI the window's controls are laid out and drawn at now.
int layoutDpi();
void setLayoutDpi(int dpi);

// A figure of the design (a margin, a swatch's inset) at the layout DPI.
inline int scaledPx(int designPixels) { return layout::scaled(designPixels, layoutDpi()); }

// The DPI of the screen as a whole: what Windows 7 and 8.1 draw every window at.
int systemDpi();

} // namespace win32
