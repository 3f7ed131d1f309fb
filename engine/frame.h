// Captioned top-level windows: the layout of their caption and frame, shared by
// the painting and the window procedure.
#pragma once

#include "engine_state.h"

namespace velmora {

struct FrameGeometry {
    int dpi;
    int w, h, border, top, bottomBorder;
    RECT caption;
    bool plain;          // nothing but caption and frame outside the client area
    int buttons;
    RECT buttonRect[3];
    int buttonCode[3];
    HICON icon;
    RECT iconRect;
    LONG style, exStyle;
};

// The frame's caption and frame at the DPI it is drawn at, in window coordinates.
bool frameGeometry(HWND h, const WindowState* s, FrameGeometry& f);

// A frame whose outside is nothing but caption and frame, by its styles: the
// kind whose size the engine may set itself.
bool plainStyle(HWND h);

// Paints the caption and frame on the window's DC now.
void paintFrame(HWND h, WindowState* s);

// The caption font at a DPI, made on first use and kept; dropCaptionFonts
// deletes the ones kept.
HFONT captionFont(int dpi);
void dropCaptionFonts();

// Has the window's caption and frame computed anew (WM_NCCALCSIZE), its size kept.
void recalcFrame(HWND h);

// After the engine's say over the frames changed (attached, turned on or off):
// each plain frame takes the size of whoever now draws it.
void refitFrames();

} // namespace velmora
