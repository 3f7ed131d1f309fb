// The engine's shared state and small helpers.
#include "engine_state.h"

namespace velmora {

EngineState engine;

// Memory comes back zeroed, and release accepts null.
void* allocate(SIZE_T n) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, n); }
void release(void* p) { if (p) HeapFree(GetProcessHeap(), 0, p); }

// Entry points return 1 or 0 and leave the reason in engine.lastError.
int fail(int code) { engine.lastError = code; return 0; }
int succeed() { engine.lastError = velmoraOk; return 1; }

COLORREF mixColour(COLORREF a, COLORREF b, int t256)
{
    // A t256 of 0 gives a, and 256 gives b. Mixing black toward white at 190 yields 0 + 255 * 190
    // / 256 = 189 in each channel.
    auto mixByte = [t256](int x, int y) { return x + (y - x) * t256 / 256; };
    return RGB(mixByte(GetRValue(a), GetRValue(b)), mixByte(GetGValue(a), GetGValue(b)),
               mixByte(GetBValue(a), GetBValue(b)));
}

std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, int t256)
{
    std::uint32_t out = 0;
    // Only the three colour bytes are mixed; the top byte comes out zero.
    for (int shift = 0; shift <= 16; shift += 8) {
        int x = (a >> shift) & 255, y = (b >> shift) & 255;
        out |= std::uint32_t(x + (y - x) * t256 / 256) << shift;
    }
    return out;
}

void fillSolid(HDC dc, const RECT& r, COLORREF c)
{
    SetBkColor(dc, c);
    // ExtTextOutW with ETO_OPAQUE and no text fills r in the background colour, which stays set in
    // the DC afterwards.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void drawFocusRectangle(HDC dc, const RECT& r)
{
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    // DrawFocusRect draws with XOR, so drawing the same rectangle twice removes it.
    DrawFocusRect(dc, &r);
}

FontInDc::FontInDc(HDC dc, HFONT font)
    : dc_(dc), old_(SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT)))
{
}

FontInDc::~FontInDc() { SelectObject(dc_, old_); }

HFONT controlFont(HWND h) { return reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)); }

bool sameClass(HWND h, const wchar_t* name)
{
    wchar_t cls[64];
    // Class names longer than 63 characters are truncated and so never match.
    return GetClassNameW(h, cls, 64) && lstrcmpiW(cls, name) == 0;
}

bool clientEdges(HWND h, RECT& window, RECT& edges)
{
    RECT client;
    POINT origin = {0, 0};
    if (!GetWindowRect(h, &window) || !GetClientRect(h, &client) || !ClientToScreen(h, &origin)) return false;
    // Measured in screen pixels. For example, a window left at 100 with its client origin at 108
    // gives a left edge of 8.
    edges = RECT{origin.x - window.left, origin.y - window.top, window.right - (origin.x + client.right),
                 window.bottom - (origin.y + client.bottom)};
    return true;
}

bool armMouseLeave(HWND h, WindowState& s, DWORD flags)
{
    if (s.hover) return false;
    // The fields are the size, the flags, the window and the hover time, which leave tracking does
    // not use.
    TRACKMOUSEEVENT t = {DWORD(sizeof(TRACKMOUSEEVENT)), flags, h, 0};
    // A failed TrackMouseEvent leaves hover false, so the next move tries again.
    s.hover = TrackMouseEvent(&t) != 0;
    return s.hover;
}

} // namespace velmora
