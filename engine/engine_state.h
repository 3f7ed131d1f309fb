// The engine's shared state and the small helpers every part of it uses. The
// engine works on one thread, the one that attached it, so the state is plain
// globals without locks.
#pragma once

#include "velmora.h"

#include <commctrl.h>

#include "skin_format.h"

namespace velmora {

namespace sf = skinFormat;

enum class WindowKind { none, frame, button, edit, tab };

struct WindowState {
    HWND hwnd;
    WindowKind kind;
    bool active;      // frame: caption drawn active
    int hot;          // frame: hit code of the caption button under the pointer
    int pressed;      // frame: hit code of the caption button held down
    bool hover;       // button: pointer inside; tab and frame: leave tracking armed
    int hotTab;       // tab: item under the pointer, -1 for none
    int dpi;          // frame: the DPI it is drawn at (children draw at their frame's)
    bool ownFrame;    // frame: the engine, not the system, sized its caption and frame
};

struct EngineState {
    bool attached = false;
    bool enabled = true;
    DWORD thread = 0;
    HHOOK hook = nullptr;
    std::uint8_t* bytes = nullptr;  // the skin file's bytes; the texture points into them
    sf::Skin* skin = nullptr;
    wchar_t* options = nullptr;     // class names to leave alone, separated by ';'
    HBRUSH faceBrush = nullptr;
    WindowState** windows = nullptr;  // the skinned windows, in no order
    int count = 0, capacity = 0;
    int lastError = velmoraOk;
};

extern EngineState engine;

// ---- memory and the error of the last call ---------------------------------

void* allocate(SIZE_T n);
void release(void* p);

int fail(int code);
int succeed();

// ---- colours ---------------------------------------------------------------

inline COLORREF colour(int slot) { return engine.skin->colours[slot]; }
inline int metric(int slot) { return engine.skin->metrics[slot]; }

COLORREF mixColour(COLORREF a, COLORREF b, int t256);
// A colour as a pixel of a 32-bit DIB, and back.
inline std::uint32_t pixel(COLORREF c) { return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }
inline COLORREF colourOf(std::uint32_t p) { return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255); }
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, int t256);

// ---- geometry and drawing on a window's DC ----------------------------------

inline RECT inset(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

void fillSolid(HDC dc, const RECT& r, COLORREF c);

// The sides of a ring strokeRings draws.
enum RingSides : unsigned { ringLeft = 1, ringTop = 2, ringRight = 4, ringBottom = 8, ringAll = 15 };

// Strokes rings 0 .. count-1 of r, ring n being the outline n pixels inside r,
// in the colour ringColour(n) gives. Only the given sides are drawn. Without its
// top side a ring's left and right run up to r's top: a frame's caption covers
// its top, and the sides meet it there.
template <class RingColour> void strokeRings(HDC dc, RECT r, int count, unsigned sides, RingColour ringColour)
{
    for (int ring = 0; ring < count; ++ring) {
        COLORREF c = ringColour(ring);
        RECT q = {r.left + ring, r.top + ((sides & ringTop) ? ring : 0), r.right - ring, r.bottom - ring};
        if (sides & ringTop) fillSolid(dc, RECT{q.left, q.top, q.right, q.top + 1}, c);
        if (sides & ringBottom) fillSolid(dc, RECT{q.left, q.bottom - 1, q.right, q.bottom}, c);
        if (sides & ringLeft) fillSolid(dc, RECT{q.left, q.top, q.left + 1, q.bottom}, c);
        if (sides & ringRight) fillSolid(dc, RECT{q.right - 1, q.top, q.right, q.bottom}, c);
    }
}

// The dotted focus rectangle, black on white whatever colours the DC holds.
void drawFocusRectangle(HDC dc, const RECT& r);

// Selects a font into a DC for a scope, the stock GUI font when there is none.
class FontInDc {
public:
    FontInDc(HDC dc, HFONT font);
    ~FontInDc();
    FontInDc(const FontInDc&) = delete;
    FontInDc& operator=(const FontInDc&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The font a control was given with WM_SETFONT; null for the system font.
HFONT controlFont(HWND h);

// ---- windows -----------------------------------------------------------------

bool sameClass(HWND h, const wchar_t* name);

// The window's rectangle on the screen and how far its client area lies inside
// each of its edges (the non-client parts: caption, frame, menu, scroll bars).
bool clientEdges(HWND h, RECT& window, RECT& edges);

// Arms WM_MOUSELEAVE (or WM_NCMOUSELEAVE with TME_NONCLIENT) once per stay of the
// pointer; s.hover records that it is armed. True when this call armed it.
bool armMouseLeave(HWND h, WindowState& s, DWORD flags);

} // namespace velmora
