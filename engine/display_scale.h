// Display scale: the DPI each window is drawn at and the system's sizes there.
// Skin metrics and the engine's own pixel figures are 96-DPI values.
#pragma once

#include "engine_state.h"

namespace velmora {

// Looks up the system functions that know a window's DPI and measures the
// system DPI: at attach, since the process may have declared its DPI awareness
// after loading the library.
void readDisplayScale();

int windowDpi(HWND h);

// A 96-DPI figure at the given DPI, rounded as MulDiv rounds.
inline int scaled(int value, int dpi) { return MulDiv(value, dpi, USER_DEFAULT_SCREEN_DPI); }

// A system metric at the given DPI.
int systemMetric(int index, int dpi);

// The caption and frame around a client area, as AdjustWindowRectEx gives them,
// at the given DPI.
bool frameInsets(LONG style, LONG exStyle, int dpi, RECT& a);

// The system's caption font at the given DPI.
bool captionLogFont(int dpi, LOGFONTW& font);

} // namespace velmora
