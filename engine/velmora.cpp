// velmora.dll: the skin engine. It subclasses the attaching thread's windows of a
// few standard kinds (captioned top-level windows, push buttons, edit boxes with a
// client edge, tab controls) and draws them from the attached skin; a thread-local
// CBT hook catches the windows created later. Every subclass goes through
// comctl32's SetWindowSubclass, so removal is safe in any order, and detaching
// (or unloading on the attaching thread) removes the hook and all subclasses.
//
// The caption and frame keep the system's sizes for the window's DPI: the engine
// paints inside them, and where the system lays a frame out at another DPI than
// the window's (a per-monitor window on Windows 8.1, or before its frame has
// caught up with WM_DPICHANGED) the engine computes the frame itself. Skin metrics
// and the engine's own pixel figures are 96-DPI values, scaled to the DPI of the
// window drawn. The library is kept small: no exceptions, no C++ runtime, GDI and
// a 32-bit DIB per painted part.
#include "velmora.h"

#include <commctrl.h>
#include <math.h>
#include <stddef.h>

#include "skin_format.h"

namespace sf = skinFormat;

namespace {

// Passed with subclassProc to both SetWindowSubclass and RemoveWindowSubclass. The pair names the
// engine's subclass on a window, so removing it leaves any other subclass on that window in place.
constexpr UINT_PTR subclassId = 0x564C4D52;
// Window property that SkinH_ExcludeWindow sets. kindOf refuses any window that carries it, or
// whose parent chain carries it, so that window and its descendants are never skinned.
const wchar_t excludedProp[] = L"VelmoraExcluded";

// kindNone is -1, so the real kinds count up from 0. WindowState::kind holds one of these, and
// subclassProc dispatches on it.
enum Kind : int { kindNone = -1, kindFrame, kindButton, kindEdit, kindTab };

// One per skinned window. skin() allocates it zeroed, hands it to SetWindowSubclass as the
// reference data and keeps it in g.windows. unskinAt frees it. Fields that do not belong to the
// window's kind stay zero.
struct WindowState {
    HWND hwnd;
    int kind;
    bool active;      // frame: caption drawn active
    // Zero means no button. The hit codes stored here (HTCLOSE, HTMINBUTTON, HTMAXBUTTON) are all
    // nonzero.
    int hot;          // frame: hit code of the caption button under the pointer
    int pressed;      // frame: hit code of the caption button held down
    bool hover;       // button: pointer inside; tab and frame: leave tracking armed
    int hotTab;       // tab: item under the pointer, -1 for none
    int dpi;          // frame: the DPI it is drawn at (children draw at their frame's)
    bool ownFrame;    // frame: the engine, not the system, sized its caption and frame
};

// A cached caption font and the DPI it was made for. A slot is empty while font is null.
struct CaptionFont { int dpi; HFONT font; };
// captionFont fills the slots in turn and reuses the oldest once all are taken.
constexpr int captionFontSlots = 4;

// The engine's single global state. attached tells whether a parsed skin and the hook are in
// place. thread is the attaching thread, the only thread whose windows kindOf accepts. windows
// holds count live entries out of capacity slots. enabled can be switched off without detaching.
struct Engine {
    bool attached = false;
    bool enabled = true;
    DWORD thread = 0;
    HHOOK hook = nullptr;
    std::uint8_t* bytes = nullptr;  // the skin file's bytes; the texture points into them
    sf::Skin* skin = nullptr;
    wchar_t* options = nullptr;     // class names to leave alone, separated by ';'
    CaptionFont captionFonts[captionFontSlots] = {};
    int nextCaptionFont = 0;
    int systemDpi = 96;
    HBRUSH faceBrush = nullptr;
    // Unordered. unskinAt moves the last entry into the freed slot.
    WindowState** windows = nullptr;
    int count = 0, capacity = 0;
    // Set by fail and succeed, and by the validate calls. SkinH_GetLastError returns it.
    int lastError = velmoraOk;
};

// module is the DLL's instance handle, saved in DllMain, because SetWindowsHookExW needs it for
// the hook procedure.
Engine g;
HINSTANCE module;

LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// ---- small helpers --------------------------------------------------------

void* allocate(SIZE_T n) { return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, n); }
// Accepts null, so cleanup paths can release every pointer without testing each one first.
void release(void* p) { if (p) HeapFree(GetProcessHeap(), 0, p); }

// Returns 0 so API functions can end with `return fail(code)`. The code itself is kept for
// SkinH_GetLastError.
int fail(int code) { g.lastError = code; return 0; }
int succeed() { g.lastError = velmoraOk; return 1; }

// Both index the parsed skin's tables, so they are valid only while g.skin is set. subclassProc
// checks g.skin before it dispatches to any painter.
COLORREF colour(int slot) { return g.skin->colours[slot]; }
int metric(int slot) { return g.skin->metrics[slot]; }

// Blends each channel linearly, with t256 running from 0 (all a) to 256 (all b). For a channel
// going from 0 to 255 at t256 128: 0 + 255 * 128 / 256 = 127.
COLORREF mixColour(COLORREF a, COLORREF b, int t256)
{
    auto mixByte = [t256](int x, int y) { return x + (y - x) * t256 / 256; };
    return RGB(mixByte(GetRValue(a), GetRValue(b)), mixByte(GetGValue(a), GetGValue(b)),
               mixByte(GetBValue(a), GetBValue(b)));
}

// COLORREF keeps red in the low byte, while a 32-bit BI_RGB DIB pixel keeps blue there. This swaps
// the channels, so RGB(255, 0, 0), which is 0x0000FF, becomes 0xFF0000.
std::uint32_t pixel(COLORREF c) { return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

// The same linear blend as mixColour, applied to a DIB pixel's three low bytes. The top byte of
// the result is always zero.
std::uint32_t mixPixel(std::uint32_t a, std::uint32_t b, int t256)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int x = (a >> shift) & 255, y = (b >> shift) & 255;
        out |= std::uint32_t(x + (y - x) * t256 / 256) << shift;
    }
    return out;
}

// An opaque ExtTextOut with no text fills the rectangle with the background colour without making
// a brush. The DC's background colour is left changed.
void fillSolid(HDC dc, const RECT& r, COLORREF c)
{
    SetBkColor(dc, c);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// The comparison ignores case. The result is false when the class name cannot be read.
bool sameClass(HWND h, const wchar_t* name)
{
    wchar_t cls[64];
    return GetClassNameW(h, cls, 64) && lstrcmpiW(cls, name) == 0;
}

// A 32-bit top-down DIB to compose one part in before a single blit.
struct Canvas {
    // px points into the DIB section's bits: w * h pixels, row by row, with the top row first.
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* px = nullptr;
    int w = 0, h = 0;

    // Sizes outside 1..8192 are refused before anything is made. When CreateCompatibleDC fails the
    // bitmap is deleted again, so a false return leaves nothing for the destructor.
    bool open(HDC reference, int width, int height)
    {
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so px[y * w + x] is row y counted from the
        // top.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = CreateDIBSection(reference, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) return false;
        dc = CreateCompatibleDC(reference);
        if (!dc) { DeleteObject(bitmap); bitmap = nullptr; return false; }
        old = SelectObject(dc, bitmap);
        px = static_cast<std::uint32_t*>(bits);
        w = width;
        h = height;
        return true;
    }
    // The previous bitmap is selected back before the DC is deleted, so the DIB is no longer
    // selected into any DC when it is deleted.
    ~Canvas()
    {
        if (dc) { SelectObject(dc, old); DeleteDC(dc); }
        if (bitmap) DeleteObject(bitmap);
    }

    // Out-of-range pixels and zero alpha are ignored. Alpha 255 writes c outright. Otherwise alpha
    // is rescaled to mixPixel's 0..256 scale, so alpha 128 gives 128 * 256 / 255 = 128.
    void blend(int x, int y, std::uint32_t c, int alpha)
    {
        if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
        std::uint32_t& p = px[y * w + x];
        p = alpha >= 255 ? c : mixPixel(p, c, alpha * 256 / 255);
    }

    // Writes c over the rectangle clipped to the canvas, without blending. Negative left and top
    // edges start at 0.
    void fill(RECT r, std::uint32_t c)
    {
        for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < h; ++y)
            for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < w; ++x) px[y * w + x] = c;
    }

    // A rectangle with anti-aliased round corners and a vertical gradient from top to bottom.
    void fillRound(RECT r, int radius, std::uint32_t top, std::uint32_t bottom, int alpha, bool roundBottom = true)
    {
        // Each pixel centre is clamped into the rectangle shrunk by radius on each rounded side,
        // giving (nx, ny). If the centre moved, its distance from the clamped point decides
        // coverage. Coverage is full inside radius - 0.5 and fades over one pixel beyond that.
        int height = r.bottom - r.top;
        if (r.right <= r.left || height <= 0) return;
        float rad = float(radius);
        for (int y = r.top; y < r.bottom; ++y) {
            // The gradient runs from 0 on the top row to 256 on the last. With a height of 5, the
            // row at y - top = 4 gets 4 * 256 / 4 = 256, which is pure bottom.
            std::uint32_t c = height > 1 ? mixPixel(top, bottom, (y - r.top) * 256 / (height - 1)) : top;
            float cy = y + 0.5f;
            // When roundBottom is false, highY is the rectangle's bottom, so no pixel lies below
            // it and the lower corners stay square. The tab shapes use this.
            float lowY = r.top + rad, highY = roundBottom ? r.bottom - rad : float(r.bottom);
            float ny = cy < lowY ? lowY : (cy > highY ? highY : cy);
            for (int x = r.left; x < r.right; ++x) {
                float cx = x + 0.5f;
                float lowX = r.left + rad, highX = r.right - rad;
                float nx = cx < lowX ? lowX : (cx > highX ? highX : cx);
                float dx = cx - nx, dy = cy - ny;
                int a = alpha;
                if (dx != 0 || dy != 0) {
                    // Worked example: radius 4 and a centre 4.2 from the corner point gives cover
                    // 0.3, so the pixel gets 30% of alpha. A centre 4.6 away gives cover -0.1 and
                    // is skipped.
                    float cover = rad + 0.5f - sqrtf(dx * dx + dy * dy);
                    if (cover <= 0) continue;
                    if (cover < 1) a = int(alpha * cover);
                }
                blend(x, y, c, a);
            }
        }
    }

    // A glyph stretched to width x height: each pixel takes the mean of 4 x 4
    // samples of the mask, which at the glyph's own size all fall on one pixel.
    void mask(const sf::GlyphImage& glyph, int left, int top, int width, int height, std::uint32_t c)
    {
        // For each target pixel, samples fall at 1/8, 3/8, 5/8 and 7/8 across and down it, mapped
        // into the glyph. At twice the size, x 3 on a glyph 8 wide drawn 16 wide gives (25..31) *
        // 8 / 128, which is glyph column 1 for all four samples. sum / 16 is their mean, used as
        // the alpha.
        if (width <= 0 || height <= 0) return;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int sum = 0;
                for (int j = 0; j < 4; ++j) {
                    int gy = (8 * y + 2 * j + 1) * glyph.height / (8 * height);
                    for (int i = 0; i < 4; ++i) {
                        int gx = (8 * x + 2 * i + 1) * glyph.width / (8 * width);
                        sum += glyph.pixels[gy * glyph.width + gx];
                    }
                }
                blend(left + x, top + y, c, sum / 16);
            }
    }

    // Copies the whole canvas in one blit. Any clipping set on the target DC still applies, which
    // paintTab relies on.
    void show(HDC target, int x, int y) { BitBlt(target, x, y, w, h, dc, 0, 0, SRCCOPY); }
};

// A negative d grows the rectangle instead.
RECT inset(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// ---- display scale ---------------------------------------------------------

// The functions that know a window's own DPI arrived with Windows 10 1607. They
// are looked up at run time, so the library still loads on Windows 7 and 8.1,
// where the system DPI stands in for every window's.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// A member is null when user32 does not export that function. Every caller tests the member before
// calling it.
struct DpiFunctions {
    GetDpiForWindowFn dpiForWindow;
    AdjustWindowRectExForDpiFn adjustWindowRect;
    GetSystemMetricsForDpiFn systemMetrics;
    SystemParametersInfoForDpiFn parametersInfo;
} dpiFunctions;

// Converts GetProcAddress's result to the given function-pointer type. A missing export stays
// null.
template <class F> F userFunction(HMODULE user32, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// Looks the functions up and measures the system DPI: at attach, since the
// process may have declared its DPI awareness after loading the library.
void readDisplayScale()
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    dpiFunctions.dpiForWindow = userFunction<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    dpiFunctions.adjustWindowRect = userFunction<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
    dpiFunctions.systemMetrics = userFunction<GetSystemMetricsForDpiFn>(user32, "GetSystemMetricsForDpi");
    dpiFunctions.parametersInfo = userFunction<SystemParametersInfoForDpiFn>(user32, "SystemParametersInfoForDpi");
    HDC screen = GetDC(nullptr);
    // LOGPIXELSY of the screen DC is the DPI the process sees under its current awareness. A
    // failed DC or a zero answer falls back to 96.
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    g.systemDpi = dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int windowDpi(HWND h)
{
    // A zero answer from GetDpiForWindow, as for a handle that is not a window, also falls back to
    // the system DPI.
    UINT dpi = dpiFunctions.dpiForWindow ? dpiFunctions.dpiForWindow(h) : 0;
    return dpi ? int(dpi) : g.systemDpi;
}

// A 96-DPI figure at the given DPI, rounded as MulDiv rounds.
int scaled(int value, int dpi) { return MulDiv(value, dpi, USER_DEFAULT_SCREEN_DPI); }

// A system metric at the given DPI. At the system DPI the plain call answers, as
// it always has; elsewhere the DPI-aware one, or the system figure scaled.
int systemMetric(int index, int dpi)
{
    // Without GetSystemMetricsForDpi, a window at 144 DPI on a 96-DPI system gets a 16-pixel
    // metric as MulDiv(16, 144, 96) = 24.
    if (dpi != g.systemDpi && dpiFunctions.systemMetrics) return dpiFunctions.systemMetrics(index, UINT(dpi));
    int value = GetSystemMetrics(index);
    return dpi == g.systemDpi ? value : MulDiv(value, dpi, g.systemDpi);
}

// The caption and frame around a client area, as AdjustWindowRectEx gives them,
// at the given DPI.
bool frameInsets(LONG style, LONG exStyle, int dpi, RECT& a)
{
    // Scroll bars and the client edge are stripped, and no menu is passed. The result then covers
    // only the caption and the sizing frame, which the engine draws. a gets negative left and top
    // and positive right and bottom extents.
    a = RECT{0, 0, 0, 0};
    style &= ~(WS_VSCROLL | WS_HSCROLL);
    exStyle &= ~WS_EX_CLIENTEDGE;
    if (dpi != g.systemDpi && dpiFunctions.adjustWindowRect)
        return dpiFunctions.adjustWindowRect(&a, DWORD(style), FALSE, DWORD(exStyle), UINT(dpi));
    if (!AdjustWindowRectEx(&a, DWORD(style), FALSE, DWORD(exStyle))) return false;
    if (dpi != g.systemDpi) {
        // The negative sides are scaled as magnitudes so both sides round alike. An 8-pixel left
        // frame going from 96 to 144 DPI becomes -MulDiv(8, 144, 96) = -12.
        a.left = -MulDiv(-a.left, dpi, g.systemDpi);
        a.top = -MulDiv(-a.top, dpi, g.systemDpi);
        a.right = MulDiv(a.right, dpi, g.systemDpi);
        a.bottom = MulDiv(a.bottom, dpi, g.systemDpi);
    }
    return true;
}

// Has the window's caption and frame computed anew (WM_NCCALCSIZE), its size kept.
void recalcFrame(HWND h)
{
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE. For a skinned frame, frameCalcSize
    // answers it.
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

// ---- which windows ---------------------------------------------------------

bool classExcludedByOptions(const wchar_t* cls)
{
    // Splits g.options on ';' and compares each name with cls, ignoring case. Empty names and
    // names of 64 characters or more are skipped, since a class name read into 64 characters can
    // never match them. "Edit;;MyClass" checks "Edit" and "MyClass".
    for (const wchar_t* p = g.options; p && *p;) {
        const wchar_t* end = p;
        while (*end && *end != L';') ++end;
        int n = int(end - p);
        if (n > 0 && n < 64) {
            wchar_t name[64];
            for (int i = 0; i < n; ++i) name[i] = p[i];
            name[n] = 0;
            if (lstrcmpiW(name, cls) == 0) return true;
        }
        // Past the last name, end sits on the terminator, which ends the loop.
        p = *end ? end + 1 : end;
    }
    return false;
}

// Only parents are followed up to the desktop, not owners. An owned popup of a marked window is
// therefore not excluded by that mark.
bool excludedByMark(HWND h)
{
    HWND desktop = GetDesktopWindow();
    for (HWND w = h; w && w != desktop; w = GetAncestor(w, GA_PARENT))
        if (GetPropW(w, excludedProp)) return true;
    return false;
}

bool isPushButtonStyle(LONG style)
{
    // The type must be a plain or default push button. Check boxes, radio buttons, group boxes,
    // owner-drawn buttons and the other types are left to the system, and so are push buttons that
    // show a bitmap or an icon.
    LONG type = style & BS_TYPEMASK;
    return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && !(style & (BS_BITMAP | BS_ICON));
}

bool isPlainTabStyle(LONG style)
{
    // Only text tabs in a row along the top qualify. tabProc tests this on every message, so a
    // control whose style changes later goes back to its own drawing.
    return !(style & (TCS_BUTTONS | TCS_VERTICAL | TCS_BOTTOM | TCS_OWNERDRAWFIXED));
}

// The system's edit box, and edit boxes of other makers whose class names end in "Edit".
bool isEditClass(const wchar_t* cls)
{
    // Compares the last four characters without regard to case. "Edit" itself matches as a whole,
    // and so does "TMyEdit".
    int n = lstrlenW(cls);
    return n >= 4 && lstrcmpiW(cls + n - 4, L"Edit") == 0;
}

int kindByClass(HWND h, const wchar_t* cls)
{
    // Child windows are told apart by class. Windows that are not children are frames only when
    // they have a caption.
    LONG style = GetWindowLongW(h, GWL_STYLE);
    if (style & WS_CHILD) {
        if (lstrcmpiW(cls, L"Button") == 0) return isPushButtonStyle(style) ? kindButton : kindNone;
        if (isEditClass(cls))
            return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? kindEdit : kindNone;
        if (lstrcmpiW(cls, WC_TABCONTROLW) == 0) return kindTab;
        return kindNone;
    }
    // WS_CAPTION is WS_BORDER | WS_DLGFRAME, so both bits must be set. A popup with only a thin
    // border is not a frame.
    return (style & WS_CAPTION) == WS_CAPTION ? kindFrame : kindNone;
}

int kindOf(HWND h)
{
    // The hook and all engine state belong to the attaching thread, so windows of any other
    // thread, and handles that are no longer windows, are never taken.
    if (!IsWindow(h) || GetWindowThreadProcessId(h, nullptr) != g.thread) return kindNone;
    wchar_t cls[64];
    if (!GetClassNameW(h, cls, 64) || classExcludedByOptions(cls)) return kindNone;
    int kind = kindByClass(h, cls);
    // The exclusion marks are looked up last, for a window the engine would
    // skin: each is a window property of the window or an ancestor, and reading
    // one is a round trip to the server under Wine.
    return kind != kindNone && excludedByMark(h) ? kindNone : kind;
}

WindowState* stateOf(HWND h)
{
    // A linear search over the live entries. The result is null for a window the engine does not
    // track.
    for (int i = 0; i < g.count; ++i)
        if (g.windows[i]->hwnd == h) return g.windows[i];
    return nullptr;
}

// After a default handler has run, the window may have been destroyed or the
// engine detached: only then is the state still ours to use.
bool stillOurs(HWND h, WindowState* s)
{
    // attached is false once detachAll has run. The lookup fails once WM_NCDESTROY or an exclusion
    // has removed and freed the state.
    return g.attached && stateOf(h) == s;
}

void redrawWindow(HWND h)
{
    // RDW_FRAME also sends WM_NCPAINT, so the caption, frame and edit borders are repainted along
    // with the client area.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

bool skin(HWND h)
{
    // Skinning twice is harmless: an already tracked window reports success without a second
    // subclass.
    if (stateOf(h)) return true;
    int kind = kindOf(h);
    if (kind == kindNone) return false;
    if (g.count == g.capacity) {
        // The array starts at 32 entries and doubles. If HeapReAlloc fails, it leaves the old
        // block valid and g.windows untouched.
        int capacity = g.capacity ? g.capacity * 2 : 32;
        void* grown = g.windows ? HeapReAlloc(GetProcessHeap(), 0, g.windows, capacity * sizeof(WindowState*))
                                : allocate(capacity * sizeof(WindowState*));
        if (!grown) return false;
        g.windows = static_cast<WindowState**>(grown);
        g.capacity = capacity;
    }
    // The zeroed allocation starts hot, pressed, hover and ownFrame at 0 or false. hotTab is then
    // set to -1, meaning no tab.
    auto* s = static_cast<WindowState*>(allocate(sizeof(WindowState)));
    if (!s) return false;
    s->hwnd = h;
    s->kind = kind;
    // Seeds the active state for a window that already exists. From then on, WM_NCACTIVATE keeps
    // it up to date.
    s->active = GetActiveWindow() == h;
    s->hotTab = -1;
    s->dpi = windowDpi(h);
    // If the subclass cannot be set, the state is freed and the window is not tracked. Every entry
    // in g.windows therefore has a live subclass.
    if (!SetWindowSubclass(h, subclassProc, subclassId, DWORD_PTR(s))) {
        release(s);
        return false;
    }
    g.windows[g.count++] = s;
    return true;
}

// A control draws at the DPI of the skinned frame it sits in, which follows
// WM_DPICHANGED; one outside any skinned frame at its own.
int controlDpi(HWND h)
{
    // Controls follow their root window's state, so after WM_DPICHANGED a frame and its children
    // draw at the same scale.
    const WindowState* top = stateOf(GetAncestor(h, GA_ROOT));
    return top && top->kind == kindFrame ? top->dpi : windowDpi(h);
}

// Stops skinning a window. A frame the engine sized goes back to the system's
// size, unless it is being destroyed or the library unloaded.
void unskinAt(int i, bool refit = true)
{
    // Reads the frame flag before release, because the state is gone by the time recalcFrame runs.
    WindowState* s = g.windows[i];
    HWND h = s->hwnd;
    bool sized = s->kind == kindFrame && s->ownFrame;
    // The subclass is removed before the state is freed, so subclassProc never receives a freed
    // reference.
    RemoveWindowSubclass(h, subclassProc, subclassId);
    // The entry is removed by moving the last entry into slot i. Callers that walk the array must
    // go downward or always take the last entry.
    g.windows[i] = g.windows[--g.count];
    release(s);
    // The subclass is already off at this point, so the WM_NCCALCSIZE this causes is answered by
    // the system and the frame gets the system's size back.
    if (sized && refit) recalcFrame(h);
}

bool unskin(HWND h, bool refit = true)
{
    // At most one entry exists per window, so the search stops at the first match.
    for (int i = 0; i < g.count; ++i)
        if (g.windows[i]->hwnd == h) {
            unskinAt(i, refit);
            return true;
        }
    return false;
}

// EnumChildWindows walks every descendant, not only direct children, so one call covers a whole
// dialog tree.
BOOL CALLBACK skinChild(HWND h, LPARAM) { skin(h); return TRUE; }
// Only windows that actually lose their skin are redrawn.
BOOL CALLBACK unskinChild(HWND h, LPARAM) { if (unskin(h)) redrawWindow(h); return TRUE; }

void skinTree(HWND top)
{
    // The top window is skinned first, so its controls find their frame's DPI through controlDpi.
    skin(top);
    EnumChildWindows(top, skinChild, 0);
}

BOOL CALLBACK skinTopLevel(HWND h, LPARAM) { skinTree(h); return TRUE; }

void redrawAll()
{
    // Frames also repaint all their descendants. Skinned controls in the list then get their own
    // invalidation as well.
    for (int i = 0; i < g.count; ++i)
        RedrawWindow(g.windows[i]->hwnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | (g.windows[i]->kind == kindFrame ? RDW_ALLCHILDREN : 0));
}

LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND arrives before the new window's procedure gets WM_NCCREATE, so the subclass
    // is in place for the window's first messages. The window's class and style can already be
    // read. kindOf filters exactly as at attach.
    if (code == HCBT_CREATEWND && g.attached) skin(reinterpret_cast<HWND>(wParam));
    // Passing on the next hook's answer leaves the creation allowed or refused as the rest of the
    // chain decides.
    return CallNextHookEx(g.hook, code, wParam, lParam);
}

// ---- top-level frames ------------------------------------------------------

struct FrameGeometry {
    // Coordinates are relative to the window's top-left corner. border is the side frame, top is
    // the caption plus the top frame, and bottomBorder is the bottom frame, which also serves as
    // the top frame's thickness.
    int dpi;
    int w, h, border, top, bottomBorder;
    RECT caption;
    bool plain;          // nothing but caption and frame outside the client area
    // 0 to 3 buttons, filled from the right: close first, then maximise, then minimise.
    int buttons;
    // buttonCode[i] is the hit code for buttonRect[i], so hit-testing and painting share one
    // layout.
    RECT buttonRect[3];
    int buttonCode[3];
    HICON icon;
    RECT iconRect;
    LONG style, exStyle;
};

HICON smallIcon(HWND h)
{
    // Tries the window's small icon, the class's small icon, the window's big icon, then the
    // class's big icon. DrawIconEx later scales whichever one is found.
    auto icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICON));
    return icon;
}

// A frame whose outside is nothing but caption and frame, by its styles: the
// kind whose size the engine may set itself.
bool plainStyle(HWND h)
{
    // A minimised window, a menu, scroll bars or a client edge each take room that frameInsets
    // does not count. Any of them leaves sizing to the system.
    return !IsIconic(h) && !GetMenu(h) && !(GetWindowLongW(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) &&
           !(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

bool frameGeometry(HWND h, const WindowState* s, FrameGeometry& f)
{
    RECT wr;
    // Fails when the window's rectangle or insets cannot be read, or when the insets leave no
    // caption (top not above bottomBorder). It also fails when the width cannot fit both side
    // frames plus 16 pixels. Callers then fall back to the system.
    if (!GetWindowRect(h, &wr)) return false;
    f.dpi = s->dpi;
    f.w = wr.right - wr.left;
    f.h = wr.bottom - wr.top;
    f.style = GetWindowLongW(h, GWL_STYLE);
    f.exStyle = GetWindowLongW(h, GWL_EXSTYLE);
    RECT a;
    if (!frameInsets(f.style, f.exStyle, f.dpi, a)) return false;
    f.border = -a.left;
    f.top = -a.top;
    f.bottomBorder = a.bottom;
    if (f.border < 0 || f.bottomBorder < 0 || f.top <= f.bottomBorder || f.w < 2 * f.border + 16 ||
        f.h < f.top + f.bottomBorder)
        return false;
    // The caption starts below a top frame as thick as the bottom frame and spans between the two
    // side frames.
    f.caption = RECT{f.border, f.bottomBorder, f.w - f.border, f.top};

    RECT cr;
    POINT origin = {0, 0};
    GetClientRect(h, &cr);
    ClientToScreen(h, &origin);
    int cl = origin.x - wr.left, ct = origin.y - wr.top;
    // plain holds when there is no menu and the client area exactly fills what the computed
    // caption and frame leave. Otherwise WM_NCPAINT lets the system draw its extra parts first.
    f.plain = !GetMenu(h) && cl == f.border && ct == f.top && cl + cr.right == f.w - f.border &&
              ct + cr.bottom == f.h - f.bottomBorder;

    int capH = f.caption.bottom - f.caption.top;
    int margin = scaled(metric(sf::captionButtonMargin), f.dpi);
    // The margin is dropped when it would leave buttons shorter than 8 pixels at 96 DPI.
    if (capH - 2 * margin < scaled(8, f.dpi)) margin = 0;
    int bh = capH - 2 * margin;
    // The aspect metric is a percentage. A 22-pixel caption with a 2-pixel margin gives bh 18, and
    // at aspect 150 the buttons are 27 pixels wide.
    int bw = bh * metric(sf::captionButtonAspect) / 100;
    int gap = scaled(metric(sf::captionButtonGap), f.dpi);
    int right = f.caption.right - margin;
    f.buttons = 0;
    auto add = [&](int code) {
        f.buttonRect[f.buttons] = RECT{right - bw, f.caption.top + margin, right, f.caption.bottom - margin};
        f.buttonCode[f.buttons++] = code;
        right -= bw + gap;
    };
    // Tool windows get a close button only, and no icon.
    bool tool = f.exStyle & WS_EX_TOOLWINDOW;
    if (f.style & WS_SYSMENU) {
        add(HTCLOSE);
        if (!tool && (f.style & WS_MAXIMIZEBOX)) add(HTMAXBUTTON);
        if (!tool && (f.style & WS_MINIMIZEBOX)) add(HTMINBUTTON);
    }
    f.icon = (f.style & WS_SYSMENU) && !tool ? smallIcon(h) : nullptr;
    // The small icon's size is clamped to the caption height and centred vertically. Without an
    // icon, iconRect has zero width, so the text indent starts near the caption's left edge.
    int is = systemMetric(SM_CXSMICON, f.dpi);
    if (is > capH) is = capH;
    int iy = f.caption.top + (capH - is) / 2;
    int ix = f.caption.left + scaled(2, f.dpi);
    f.iconRect = RECT{ix, iy, ix + (f.icon ? is : 0), iy + is};
    return true;
}

// Which ring of the frame's 96-DPI design a pixel ring at the frame's DPI shows.
std::uint32_t ringPixel(int ring, int dpi, COLORREF frame)
{
    // Maps a ring at the window's DPI back to the 96-DPI design. At 192 DPI, rings 0 and 1 both
    // show design ring 0, and rings 2 and 3 show ring 1.
    ring = ring * USER_DEFAULT_SCREEN_DPI / dpi;
    int style = metric(sf::frameStyle);
    // frameStyle 2 darkens the outermost ring by 80/256 toward black. Any style of 1 or more gives
    // design ring 1 the highlight colour. All other rings take the plain frame colour.
    if (style == 2 && ring == 0) return pixel(mixColour(frame, RGB(0, 0, 0), 80));
    if (style >= 1 && ring == 1) return pixel(colour(sf::frameHighlight));
    return pixel(frame);
}

int glyphFor(int code, HWND h)
{
    if (code == HTCLOSE) return sf::glyphClose;
    if (code == HTMINBUTTON) return sf::glyphMinimise;
    // The maximise button shows the restore glyph while the window is maximised.
    return IsZoomed(h) ? sf::glyphRestore : sf::glyphMaximise;
}

HFONT makeCaptionFont(bool bold, int dpi)
{
    NONCLIENTMETRICSW m = {};
    bool read = false;
    // Away from the system DPI, SystemParametersInfoForDpi is tried first. If it is missing or
    // fails, the plain call's font height is scaled instead. MulDiv keeps the usual negative
    // lfHeight negative.
    if (dpi != g.systemDpi && dpiFunctions.parametersInfo) {
        m.cbSize = sizeof m;
        read = dpiFunctions.parametersInfo(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0, UINT(dpi));
    }
    if (!read) {
        // The size without the Vista field, so older systems accept it too.
        m.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0)) return nullptr;
        if (dpi != g.systemDpi) m.lfCaptionFont.lfHeight = MulDiv(m.lfCaptionFont.lfHeight, dpi, g.systemDpi);
    }
    // The skin's bold setting overrides the system's caption weight.
    m.lfCaptionFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return CreateFontIndirectW(&m.lfCaptionFont);
}

// The caption font at a DPI, made on first use; a few DPIs are kept, as many as
// a window meets moving between monitors.
HFONT captionFont(int dpi)
{
    // Looked up by DPI first. On a miss, the next slot in turn is reused and its old font deleted,
    // so a fifth DPI replaces the first one made.
    for (const CaptionFont& f : g.captionFonts)
        if (f.font && f.dpi == dpi) return f.font;
    HFONT font = makeCaptionFont(metric(sf::captionBold) != 0, dpi);
    if (!font) return nullptr;
    CaptionFont& slot = g.captionFonts[g.nextCaptionFont];
    g.nextCaptionFont = (g.nextCaptionFont + 1) % captionFontSlots;
    if (slot.font) DeleteObject(slot.font);
    slot = CaptionFont{dpi, font};
    return font;
}

void drawCaption(Canvas& c, HWND h, const WindowState* s, const FrameGeometry& f)
{
    bool active = s->active;
    COLORREF frame = colour(active ? sf::frameActive : sf::frameInactive);
    // The canvas spans the full width and the top rows down to the client area. Every pixel is
    // first given its frame ring, counted from the nearest of the left, top and right edges. The
    // caption gradient then overwrites the middle.
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            int ring = x < y ? x : y;
            if (c.w - 1 - x < ring) ring = c.w - 1 - x;
            c.px[y * c.w + x] = ringPixel(ring, f.dpi, frame);
        }

    std::uint32_t start = pixel(colour(active ? sf::captionActiveStart : sf::captionInactiveStart));
    std::uint32_t end = pixel(colour(active ? sf::captionActiveEnd : sf::captionInactiveEnd));
    const RECT& cap = f.caption;
    int cw = cap.right - cap.left, ch = cap.bottom - cap.top;
    int gradient = metric(sf::captionGradient);
    int strength = g.skin->texture ? metric(sf::textureStrength) : 0;
    for (int y = cap.top; y < cap.bottom; ++y)
        for (int x = cap.left; x < cap.right; ++x) {
            // gradient 0 runs left to right, 1 runs top to bottom, and any other value stays flat
            // at the start colour. In a 200-pixel caption, column 199 gets 199 * 256 / 199 = 256,
            // which is pure end colour.
            int t = gradient == 0 ? (x - cap.left) * 256 / (cw > 1 ? cw - 1 : 1)
                  : gradient == 1 ? (y - cap.top) * 256 / (ch > 1 ? ch - 1 : 1) : 0;
            std::uint32_t p = mixPixel(start, end, t);
            if (strength) {
                // The texture's columns are 96-DPI pixels too.
                int tx = (x - cap.left) * USER_DEFAULT_SCREEN_DPI / f.dpi % g.skin->textureWidth;
                // The texture is stretched to the caption's height, while its columns repeat
                // across the width.
                int ty = (y - cap.top) * g.skin->textureHeight / ch;
                // A texel of 128 leaves the colour as it is. At strength 100, a texel of 178 gives
                // factor 256 + 50 * 100 / 200 = 281, about 10% brighter. Each channel is clamped
                // to 0..255.
                int factor = 256 + (g.skin->texture[ty * g.skin->textureWidth + tx] - 128) * strength / 200;
                std::uint32_t shaded = 0;
                for (int shift = 0; shift <= 16; shift += 8) {
                    int v = int((p >> shift) & 255) * factor / 256;
                    shaded |= std::uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
                }
                p = shaded;
            }
            c.px[y * c.w + x] = p;
        }

    int radius = scaled(metric(sf::captionButtonRadius), f.dpi);
    int nudge = scaled(1, f.dpi);
    std::uint32_t glyphColour = pixel(colour(active ? sf::captionGlyph : sf::captionGlyphInactive));
    for (int i = 0; i < f.buttons; ++i) {
        int code = f.buttonCode[i];
        RECT r = f.buttonRect[i];
        // While some button is held, only that button can show hot. Dragging off it lights none of
        // the others.
        bool pressed = s->pressed == code, hot = s->hot == code && (s->pressed == 0 || pressed);
        if (pressed) {
            std::uint32_t p = pixel(colour(sf::captionButtonPressed));
            c.fillRound(r, radius, p, p, 255);
        } else if (hot) {
            std::uint32_t p = pixel(colour(code == HTCLOSE ? sf::closeButtonHot : sf::captionButtonHot));
            c.fillRound(r, radius, p, p, 255);
        } else {
            std::uint32_t p = pixel(colour(sf::captionButtonFace));
            // Idle buttons are laid on at alpha 110 when the caption is active and 60 when it is
            // inactive.
            c.fillRound(r, radius, p, p, active ? 110 : 60);
        }
        const sf::GlyphImage& glyph = g.skin->glyphs[glyphFor(code, h)];
        // Glyphs scale with the DPI and are centred in the button. A pressed button shifts its
        // glyph down and right by one scaled pixel.
        int gw = scaled(glyph.width, f.dpi), gh = scaled(glyph.height, f.dpi);
        int gx = r.left + (r.right - r.left - gw) / 2 + (pressed ? nudge : 0);
        int gy = r.top + (r.bottom - r.top - gh) / 2 + (pressed ? nudge : 0);
        // A hot, unpressed close button draws its glyph in white, whatever the skin's glyph
        // colour.
        c.mask(glyph, gx, gy, gw, gh, hot && code == HTCLOSE && !pressed ? pixel(RGB(255, 255, 255)) : glyphColour);
    }

    if (f.icon)
        DrawIconEx(c.dc, f.iconRect.left, f.iconRect.top, f.icon, f.iconRect.right - f.iconRect.left,
                   f.iconRect.bottom - f.iconRect.top, 0, nullptr, DI_NORMAL);

    wchar_t text[256];
    int n = GetWindowTextW(h, text, 256);
    if (n > 0) {
        // The text runs from the icon plus the skin's indent to 4 scaled pixels short of the
        // leftmost button. The leftmost button is the last one added.
        RECT tr = {f.iconRect.right + scaled(metric(sf::captionTextIndent), f.dpi), cap.top,
                   (f.buttons ? f.buttonRect[f.buttons - 1].left : cap.right) - scaled(4, f.dpi), cap.bottom};
        HFONT font = captionFont(f.dpi);
        // Falls back to the stock GUI font when the caption font cannot be made.
        HGDIOBJ oldFont = SelectObject(c.dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(c.dc, TRANSPARENT);
        UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX;
        COLORREF textColour = colour(active ? sf::captionTextActive : sf::captionTextInactive);
        // The shadow is drawn only on active captions: one scaled pixel down and right, in the
        // caption's start colour darkened 120/256 toward black.
        if (metric(sf::captionTextShadow) && active) {
            RECT sr = {tr.left + nudge, tr.top + nudge, tr.right + nudge, tr.bottom + nudge};
            SetTextColor(c.dc, mixColour(colour(sf::captionActiveStart), RGB(0, 0, 0), 120));
            DrawTextW(c.dc, text, n, &sr, flags);
        }
        SetTextColor(c.dc, textColour);
        DrawTextW(c.dc, text, n, &tr, flags);
        SelectObject(c.dc, oldFont);
    }
}

void paintFrame(HWND h, WindowState* s)
{
    // Does nothing while disabled or minimised, or when the geometry is refused. WM_NCPAINT leaves
    // those cases to the default handler.
    if (!g.enabled || IsIconic(h)) return;
    FrameGeometry f;
    if (!frameGeometry(h, s, f)) return;
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    COLORREF frame = colour(s->active ? sf::frameActive : sf::frameInactive);
    // The side and bottom frames are painted straight into the window DC one pixel strip per ring,
    // from f.top down, because the canvas already covers the top band. Each ring stops ring pixels
    // short of the bottom, so the strips meet at the corners.
    for (int ring = 0; ring < f.border || ring < f.bottomBorder; ++ring) {
        std::uint32_t p = ringPixel(ring, f.dpi, frame);
        COLORREF c = RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
        if (ring < f.border) {
            fillSolid(dc, RECT{ring, f.top, ring + 1, f.h - ring}, c);
            fillSolid(dc, RECT{f.w - 1 - ring, f.top, f.w - ring, f.h - ring}, c);
        }
        if (ring < f.bottomBorder) fillSolid(dc, RECT{ring, f.h - 1 - ring, f.w - ring, f.h - ring}, c);
    }
    Canvas c;
    if (c.open(dc, f.w, f.top)) {
        drawCaption(c, h, s, f);
        c.show(dc, 0, 0);
    }
    ReleaseDC(h, dc);
}

int captionButtonAt(HWND h, const WindowState* s, POINT screen)
{
    FrameGeometry f;
    RECT wr;
    if (!frameGeometry(h, s, f) || !GetWindowRect(h, &wr)) return 0;
    // Converts to window-relative coordinates, the same system as buttonRect. The result is 0 when
    // the point is on no button.
    POINT p = {screen.x - wr.left, screen.y - wr.top};
    for (int i = 0; i < f.buttons; ++i)
        if (PtInRect(&f.buttonRect[i], p)) return f.buttonCode[i];
    return 0;
}

// Hit-testing of a frame the engine sized itself, where the system's own would
// go by another caption height. The system menu answers on a square at the
// caption's left, the sizing corners reach as far as the caption is high.
LRESULT frameHitTest(HWND h, const WindowState* s, POINT screen)
{
    // Works in window-relative pixels. Anything inside the client rectangle is HTCLIENT, which the
    // caller replaces with the system's own answer.
    FrameGeometry f;
    RECT wr;
    if (!frameGeometry(h, s, f) || !GetWindowRect(h, &wr)) return HTNOWHERE;
    POINT p = {screen.x - wr.left, screen.y - wr.top};
    if (p.x < 0 || p.y < 0 || p.x >= f.w || p.y >= f.h) return HTNOWHERE;
    if (p.x >= f.border && p.x < f.w - f.border && p.y >= f.top && p.y < f.h - f.bottomBorder) return HTCLIENT;
    if (PtInRect(&f.caption, p)) {
        for (int i = 0; i < f.buttons; ++i)
            if (PtInRect(&f.buttonRect[i], p)) return f.buttonCode[i];
        int capH = f.caption.bottom - f.caption.top;
        // When an icon is shown, a square as wide as the caption is high, less one pixel, at its
        // left end answers as the system menu.
        if (f.icon && p.x < f.caption.left + capH - 1) return HTSYSMENU;
        return HTCAPTION;
    }
    // A frame without WS_THICKFRAME cannot be resized, so the whole frame reports HTBORDER.
    if (!(f.style & WS_THICKFRAME)) return HTBORDER;
    // The corner reach is the caption height plus the top frame, less one. With border 8 and top
    // 31, a point on the left frame within 30 pixels of the top answers HTTOPLEFT.
    int corner = f.top - 1;
    bool left = p.x < f.border, right = p.x >= f.w - f.border;
    // The top frame's thickness is taken as bottomBorder, matching where frameGeometry starts the
    // caption.
    bool top = p.y < f.bottomBorder, bottom = p.y >= f.h - f.bottomBorder;
    bool nearTop = p.y < corner, nearBottom = p.y >= f.h - corner;
    bool nearLeft = p.x < corner, nearRight = p.x >= f.w - corner;
    if ((left && nearTop) || (top && nearLeft)) return HTTOPLEFT;
    if ((right && nearTop) || (top && nearRight)) return HTTOPRIGHT;
    if ((left && nearBottom) || (bottom && nearLeft)) return HTBOTTOMLEFT;
    if ((right && nearBottom) || (bottom && nearRight)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    return top ? HTTOP : HTBOTTOM;
}

// Sets the client area of a plain frame from the caption and frame at the
// window's DPI when the default handler laid them out otherwise. lParam's first
// rectangle is the proposed window rectangle in both forms of the message.
LRESULT frameCalcSize(HWND h, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    // The proposed window rectangle is saved first, because the default handler overwrites the
    // first rectangle with its client area.
    auto* r = reinterpret_cast<RECT*>(lParam);
    RECT proposed = *r;
    LRESULT result = DefSubclassProc(h, WM_NCCALCSIZE, wParam, lParam);
    if (!stillOurs(h, s)) return result;
    // Cleared on every recalculation. It is set again only when the engine's rectangle replaces
    // the system's.
    s->ownFrame = false;
    RECT a;
    if (!plainStyle(h) || !frameInsets(GetWindowLongW(h, GWL_STYLE), GetWindowLongW(h, GWL_EXSTYLE), s->dpi, a))
        return result;
    // Worked example: a proposed window {100, 100, 500, 400} with insets {-8, -31, 8, 8} gives the
    // client area {108, 131, 492, 392}.
    RECT ours = {proposed.left - a.left, proposed.top - a.top, proposed.right - a.right, proposed.bottom - a.bottom};
    // A window smaller than its frame gets an empty client area rather than an inverted one.
    if (ours.right < ours.left) ours.right = ours.left;
    if (ours.bottom < ours.top) ours.bottom = ours.top;
    // When the system already agrees with the computed frame, its answer stands and ownFrame stays
    // false, so the system's hit-testing stays in force.
    if (EqualRect(r, &ours)) return result;
    *r = ours;
    s->ownFrame = true;
    // The first rectangle now holds the engine's client area. 0 is the plain answer for either
    // form of the message.
    return 0;
}

// A plain frame whose caption and frame are not yet those at its DPI.
bool frameOutOfStep(HWND h, const WindowState* s)
{
    RECT wr, cr, a;
    POINT origin = {0, 0};
    // Only plain frames are checked. Each of the four actual insets is compared with frameInsets
    // at the window's DPI, and any difference counts as out of step.
    if (!plainStyle(h) || !GetWindowRect(h, &wr) || !GetClientRect(h, &cr) || !ClientToScreen(h, &origin) ||
        !frameInsets(GetWindowLongW(h, GWL_STYLE), GetWindowLongW(h, GWL_EXSTYLE), s->dpi, a))
        return false;
    return origin.x - wr.left != -a.left || origin.y - wr.top != -a.top ||
           wr.right - (origin.x + cr.right) != a.right || wr.bottom - (origin.y + cr.bottom) != a.bottom;
}

// After the engine's say over the frames changed (attached, turned on or off):
// each plain frame takes the size of whoever now draws it.
void refitFrames()
{
    for (int i = 0; i < g.count; ++i) {
        WindowState* s = g.windows[i];
        // Only frames have a caption and frame whose size the engine sets.
        if (s->kind != kindFrame) continue;
        // With the engine off or no skin loaded, frames the engine had sized get the system's size
        // back. Otherwise, frames out of step are recomputed so frameCalcSize can size them.
        if (!g.enabled || !g.skin) {
            if (s->ownFrame) {
                s->ownFrame = false;
                recalcFrame(s->hwnd);
            }
        } else if (frameOutOfStep(s->hwnd, s)) {
            recalcFrame(s->hwnd);
        }
    }
}

bool isCaptionCode(LRESULT code)
{
    // These are the codes where the system might place caption buttons. The engine's buttons can
    // sit elsewhere, so these answers are checked again against the engine's layout.
    return code == HTCAPTION || code == HTCLOSE || code == HTMINBUTTON || code == HTMAXBUTTON || code == HTHELP;
}

// Presses a caption button the way the system does: the button shows pressed while
// the pointer stays on it, and releasing on it sends the command.
void trackCaptionButton(HWND h, WindowState* s, int code)
{
    // The button is drawn pressed and capture is taken before the loop, so every mouse message
    // comes here until it ends.
    s->pressed = code;
    s->hot = code;
    paintFrame(h, s);
    SetCapture(h);
    bool over = true;
    POINT screen = {0, 0};
    while (GetCapture() == h) {
        MSG m;
        // Only mouse messages are taken out of the queue. While none is waiting, the wait also
        // wakes for sent messages, which the next PeekMessageW delivers. The 100 ms timeout
        // rechecks capture.
        if (!PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_MOUSE | QS_SENDMESSAGE);
            continue;
        }
        screen = m.pt;
        if (m.hwnd == h) {
            // Mouse messages addressed to the window under capture carry client coordinates.
            // Messages for other windows fall back to the message's screen point.
            screen = POINT{short(LOWORD(m.lParam)), short(HIWORD(m.lParam))};
            ClientToScreen(h, &screen);
        }
        bool now = captionButtonAt(h, s, screen) == code;
        if (m.message == WM_LBUTTONUP) {
            over = now;
            break;
        }
        // The button is redrawn only when the pointer crosses its edge, showing pressed while over
        // it and raised while off it.
        if (m.message == WM_MOUSEMOVE && now != over) {
            over = now;
            s->pressed = over ? code : 0;
            paintFrame(h, s);
        }
    }
    // If capture was lost to another window, the press counts as released off the button, and no
    // command is sent.
    if (GetCapture() == h) ReleaseCapture();
    else over = false;
    // The window may have been destroyed, or the engine detached, while messages were being
    // delivered in the loop.
    if (!stillOurs(h, s)) return;
    s->pressed = 0;
    s->hot = over ? code : 0;
    paintFrame(h, s);
    if (!over) return;
    // The maximise button sends restore while the window is maximised, and maximise otherwise.
    WPARAM command = code == HTCLOSE ? SC_CLOSE : code == HTMINBUTTON ? SC_MINIMIZE : IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE;
    // For minimise and close, the hot state is dropped before the command, so a window that comes
    // back draws the button unlit.
    if (command == SC_MINIMIZE || command == SC_CLOSE) s->hot = 0;
    // The release point, in screen coordinates, goes with the command as a mouse-chosen system
    // command carries it.
    SendMessageW(h, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
}

bool faceClassBrush(HWND h)
{
    // Matches a class background given either as the COLOR_BTNFACE + 1 value or as the system's
    // button-face brush.
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(h, GCLP_HBRBACKGROUND));
    return brush == reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1) || brush == GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT frameProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    switch (msg) {
    case WM_NCPAINT: {
        // Minimised windows and refused geometry fall through to the default handler.
        if (IsIconic(h)) break;
        FrameGeometry f;
        if (!frameGeometry(h, s, f)) break;
        // Plain frames are drawn by the engine alone. Others let the system draw their extra parts
        // first, then get the caption and frame painted over them.
        if (!f.plain) DefSubclassProc(h, msg, wParam, lParam);  // menu, scroll bars, client edge
        if (stillOurs(h, s)) paintFrame(h, s);
        return 0;
    }
    case WM_NCACTIVATE: {
        if (IsIconic(h)) break;
        // A nonzero wParam means the caption is to be drawn as active.
        s->active = wParam != 0;
        // -1 keeps the default handler from painting the caption over ours.
        LRESULT r = DefSubclassProc(h, msg, wParam, -1);
        if (stillOurs(h, s)) paintFrame(h, s);
        return r;
    }
    case WM_NCCALCSIZE:
        return frameCalcSize(h, wParam, lParam, s);
    case WM_NCHITTEST: {
        // The default answer is taken first. It decides what the client area means and where the
        // system places its caption parts.
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (!stillOurs(h, s)) return r;
        POINT screen = {short(LOWORD(lParam)), short(HIWORD(lParam))};
        if (s->ownFrame) {
            // The client area is the window's to answer for; the rest is laid out by the engine.
            LRESULT ours = frameHitTest(h, s, screen);
            return ours == HTCLIENT ? r : ours;
        }
        if (!isCaptionCode(r)) return r;
        int ours = captionButtonAt(h, s, screen);
        if (ours) return ours;
        // A point the system puts on one of its buttons, but which lies on none of the engine's,
        // becomes HTCAPTION. The system's unseen buttons then never act.
        return r == HTCAPTION ? r : HTCAPTION;
    }
    case WM_DPICHANGED: {
        // The window takes the suggested rectangle itself; the engine draws at the
        // new DPI from now on and makes sure the frame is recomputed even when the
        // window keeps its size.
        if (LOWORD(wParam)) s->dpi = LOWORD(wParam);
        // Makes the caption font for the new DPI ahead of the repaint below.
        captionFont(s->dpi);
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (stillOurs(h, s)) {
            // Recomputing the frame covers a window that keeps its size at the new DPI, which gets
            // no WM_NCCALCSIZE of its own.
            if (frameOutOfStep(h, s)) recalcFrame(h);
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
        return r;
    }
    case WM_NCMOUSEMOVE: {
        // The hit code comes from WM_NCHITTEST, which the engine has already mapped to its own
        // buttons. Any other part of the frame clears the hot button.
        int code = (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON) ? int(wParam) : 0;
        if (code != s->hot) {
            s->hot = code;
            paintFrame(h, s);
        }
        // Leave tracking is armed once per entry into the non-client area. TME_NONCLIENT makes it
        // report WM_NCMOUSELEAVE.
        if (!s->hover) {
            TRACKMOUSEEVENT t = {DWORD(sizeof(TRACKMOUSEEVENT)), TME_LEAVE | TME_NONCLIENT, h, 0};
            s->hover = TrackMouseEvent(&t) != 0;
        }
        break;
    }
    case WM_NCMOUSELEAVE:
        s->hover = false;
        if (s->hot) {
            s->hot = 0;
            paintFrame(h, s);
        }
        break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // A double-click on a caption button is handled as a press, as a single click is.
        if (wParam == HTCLOSE || wParam == HTMINBUTTON || wParam == HTMAXBUTTON) {
            trackCaptionButton(h, s, int(wParam));
            return 0;
        }
        // Other non-client clicks go to the default handler and then get the caption repainted.
        [[fallthrough]];
    case WM_SETTEXT:
    case WM_SETICON:
    case WM_SYSCOMMAND:
    case WM_NCRBUTTONUP: {
        // Default handlers of these draw parts of the caption directly.
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (stillOurs(h, s) && IsWindowVisible(h)) paintFrame(h, s);
        return r;
    }
    case WM_ERASEBKGND:
        // Only classes whose background is the system's button face get the skin's face colour.
        // Other backgrounds are left to the default handler.
        if (faceClassBrush(h)) {
            RECT r;
            GetClientRect(h, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, g.faceBrush);
            return 1;
        }
        break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        // Only where the answer would have been the system's grey face.
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        // Anything but the stock button-face brush is the window's own choice and is returned as
        // is.
        if (!stillOurs(h, s) || reinterpret_cast<HBRUSH>(r) != GetSysColorBrush(COLOR_BTNFACE)) return r;
        // Of the controls that send WM_CTLCOLORSTATIC, only Static controls get the face colour.
        // Read-only edits and the rest keep the default answer.
        if (msg == WM_CTLCOLORSTATIC && !sameClass(reinterpret_cast<HWND>(lParam), L"Static")) return r;
        // The text background is set to the face colour too, so opaque text blends with the new
        // brush.
        SetBkColor(reinterpret_cast<HDC>(wParam), colour(sf::face));
        return reinterpret_cast<LRESULT>(g.faceBrush);
    }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

// ---- push buttons ----------------------------------------------------------

void paintButton(HWND h, HDC dc, const WindowState* s)
{
    RECT cr;
    // The whole button is composed in the canvas: face behind the corners, a rounded border, the
    // body inside it, text and focus. It reaches the screen in one blit.
    GetClientRect(h, &cr);
    Canvas c;
    if (!c.open(dc, cr.right, cr.bottom)) return;
    LONG style = GetWindowLongW(h, GWL_STYLE);
    // BST_PUSHED reflects the pushed look the button control keeps while it is pressed.
    bool pressed = SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED;
    bool focused = GetFocus() == h;
    bool disabled = !IsWindowEnabled(h);
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    int dpi = controlDpi(h);
    c.fill(cr, pixel(colour(sf::face)));
    int radius = scaled(metric(sf::buttonRadius), dpi);
    int line = scaled(1, dpi);
    std::uint32_t border = pixel(colour(isDefault ? sf::buttonDefaultBorder : sf::buttonBorder));
    c.fillRound(cr, radius, border, border, 255);
    // A default button's border is two 96-DPI pixels thick, and any other button's one.
    RECT inner = inset(cr, scaled(isDefault ? 2 : 1, dpi));
    // Disabled wins over pressed, pressed over hover, and hover over the plain face.
    COLORREF body = colour(disabled ? sf::buttonFace : pressed ? sf::buttonPressed : s->hover ? sf::buttonHot : sf::buttonFace);
    // The gloss metric is a percentage toward white for the top of the gradient. Gloss 25 mixes
    // 64/256. Pressed buttons are flat.
    COLORREF top = pressed ? body : mixColour(body, RGB(255, 255, 255), metric(sf::buttonGloss) * 256 / 100);
    c.fillRound(inner, radius > line ? radius - line : 0, pixel(top), pixel(body), 255);

    wchar_t text[512];
    int n = GetWindowTextW(h, text, 512);
    auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(c.dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, colour(disabled ? sf::buttonTextDisabled : sf::buttonText));
    LRESULT ui = SendMessageW(h, WM_QUERYUISTATE, 0, 0);
    // Accelerator underlines are hidden when the window's UI state says so.
    UINT flags = (ui & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
    // BS_CENTER is BS_LEFT | BS_RIGHT, so only exactly BS_LEFT or exactly BS_RIGHT align to a
    // side. Neither or both centre the text.
    LONG align = style & (BS_LEFT | BS_RIGHT | BS_CENTER);
    flags |= align == BS_LEFT ? DT_LEFT : align == BS_RIGHT ? DT_RIGHT : DT_CENTER;
    RECT tr = inset(inner, scaled(2, dpi));
    if (pressed) OffsetRect(&tr, line, line);
    // DT_VCENTER works only on single lines, so multiline text is measured first and its top moved
    // down by half the spare height.
    if (style & BS_MULTILINE) {
        RECT measure = tr;
        DrawTextW(c.dc, text, n, &measure, flags | DT_WORDBREAK | DT_CALCRECT);
        int shift = ((tr.bottom - tr.top) - (measure.bottom - measure.top)) / 2;
        if (shift > 0) tr.top += shift;
        DrawTextW(c.dc, text, n, &tr, flags | DT_WORDBREAK);
    } else {
        DrawTextW(c.dc, text, n, &tr, flags | DT_SINGLELINE | DT_VCENTER);
    }
    SelectObject(c.dc, oldFont);
    // The focus rectangle is hidden when the UI state asks to hide focus cues.
    if (focused && !(ui & UISF_HIDEFOCUS)) {
        RECT fr = inset(inner, scaled(2, dpi));
        SetTextColor(c.dc, RGB(0, 0, 0));
        SetBkColor(c.dc, RGB(255, 255, 255));
        DrawFocusRect(c.dc, &fr);
    }
    c.show(dc, 0, 0);
}

void repaintButtonNow(HWND h, const WindowState* s)
{
    // Draws at once through GetDC rather than invalidating, so the skin covers at once what the
    // default handler drew straight to the screen.
    if (!IsWindowVisible(h)) return;
    HDC dc = GetDC(h);
    if (!dc) return;
    paintButton(h, dc, s);
    ReleaseDC(h, dc);
}

LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    // Checked on every message, so a button restyled into something other than a push button goes
    // back to the system's drawing.
    if (!isPushButtonStyle(GetWindowLongW(h, GWL_STYLE))) return DefSubclassProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (dc) paintButton(h, dc, s);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // The caller's DC gets the same picture as a paint would produce.
        paintButton(h, reinterpret_cast<HDC>(wParam), s);
        return 0;
    case WM_ERASEBKGND:
        // Erasing is skipped because paintButton covers the whole client area.
        return 1;
    case WM_MOUSEMOVE:
        // hover is set only when leave tracking succeeds, so a WM_MOUSELEAVE will come to clear
        // it.
        if (!s->hover) {
            TRACKMOUSEEVENT t = {DWORD(sizeof(TRACKMOUSEEVENT)), TME_LEAVE, h, 0};
            if (TrackMouseEvent(&t)) {
                s->hover = true;
                repaintButtonNow(h, s);
            }
        }
        break;
    case WM_MOUSELEAVE:
        s->hover = false;
        repaintButtonNow(h, s);
        break;
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
    case WM_CAPTURECHANGED: {
        // The default handler draws these changes directly; draw ours over them.
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (stillOurs(h, s)) repaintButtonNow(h, s);
        return r;
    }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

// ---- edit frames -----------------------------------------------------------

void paintEditFrame(HWND h)
{
    RECT wr, cr;
    POINT origin = {0, 0};
    // edge is the smaller of the actual left and top non-client widths, capped at SM_CXEDGE for
    // the DPI. Only that many rings are repainted, so scroll bars stay untouched.
    if (!GetWindowRect(h, &wr) || !GetClientRect(h, &cr) || !ClientToScreen(h, &origin)) return;
    int dpi = controlDpi(h);
    int edge = origin.x - wr.left;
    if (origin.y - wr.top < edge) edge = origin.y - wr.top;
    if (edge > systemMetric(SM_CXEDGE, dpi)) edge = systemMetric(SM_CXEDGE, dpi);
    if (edge <= 0) return;
    // The outer line scales; a light inner ring stays wherever the edge has room for it.
    int outerWidth = scaled(1, dpi);
    // At 144 DPI with a 3-pixel edge, the outer line is MulDiv(1, 144, 96) = 2 wide, leaving one
    // inner ring. At 192 DPI with a 2-pixel edge, the outer line is cut from 2 to 1.
    if (outerWidth >= edge && edge > 1) outerWidth = edge - 1;
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    COLORREF outer = colour(GetFocus() == h ? sf::editFrameFocus : sf::editFrame);
    // The inner ring is the outer colour taken 190/256 of the way toward white.
    COLORREF inner = mixColour(outer, RGB(255, 255, 255), 190);
    RECT r = {0, 0, wr.right - wr.left, wr.bottom - wr.top};
    for (int ring = 0; ring < edge; ++ring) {
        COLORREF c = ring < outerWidth ? outer : inner;
        RECT q = inset(r, ring);
        fillSolid(dc, RECT{q.left, q.top, q.right, q.top + 1}, c);
        fillSolid(dc, RECT{q.left, q.bottom - 1, q.right, q.bottom}, c);
        fillSolid(dc, RECT{q.left, q.top, q.left + 1, q.bottom}, c);
        fillSolid(dc, RECT{q.right - 1, q.top, q.right, q.bottom}, c);
    }
    ReleaseDC(h, dc);
}

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    switch (msg) {
    case WM_NCPAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_STYLECHANGED: {
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        // The client edge is checked again because WM_STYLECHANGED may have removed it.
        if (stillOurs(h, s) && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) paintEditFrame(h);
        return r;
    }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

// ---- tab controls ----------------------------------------------------------

struct ClipContext { HDC dc; HWND self; RECT selfRect; };

// Child windows and overlapping siblings keep their pixels: the tab control is
// often created without clipping styles, with page controls laid over it.
BOOL CALLBACK excludeWindow(HWND w, LPARAM p)
{
    // Only the tab's own children and its siblings are considered. The part of each that overlaps
    // the tab is converted to tab client coordinates and removed from the DC's clip region.
    auto* ctx = reinterpret_cast<ClipContext*>(p);
    if (w == ctx->self || !IsWindowVisible(w)) return TRUE;
    HWND parent = GetAncestor(w, GA_PARENT);
    if (parent != ctx->self && parent != GetAncestor(ctx->self, GA_PARENT)) return TRUE;
    RECT r, overlap;
    GetWindowRect(w, &r);
    if (!IntersectRect(&overlap, &r, &ctx->selfRect)) return TRUE;
    POINT a = {overlap.left, overlap.top}, b = {overlap.right, overlap.bottom};
    ScreenToClient(ctx->self, &a);
    ScreenToClient(ctx->self, &b);
    ExcludeClipRect(ctx->dc, a.x, a.y, b.x, b.y);
    return TRUE;
}

// What the tab's painting must leave alone: nothing (a page picture for a
// child), its overlapping siblings (the DC of BeginPaint of a tab that clips its
// children leaves those out already), or its children and siblings.
enum class Keep { nothing, siblings, childrenAndSiblings };

void paintTab(HWND h, HDC dc, const WindowState* s, Keep keep)
{
    RECT cr;
    GetClientRect(h, &cr);
    Canvas c;
    if (!c.open(dc, cr.right, cr.bottom)) return;
    // TCM_GETCURSEL answers -1 when no tab is selected. No item then matches selected, and no
    // focus rectangle is drawn.
    int count = int(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    int selected = int(SendMessageW(h, TCM_GETCURSEL, 0, 0));
    int dpi = controlDpi(h);
    int radius = scaled(metric(sf::tabRadius), dpi);
    int line = scaled(1, dpi), rise = scaled(2, dpi);
    std::uint32_t border = pixel(colour(sf::tabBorder));
    c.fill(cr, pixel(colour(sf::face)));
    // The page body starts below the lowest tab item. It is filled in the border colour, then in
    // the selected colour one line in from each side.
    int bodyTop = 0;
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (SendMessageW(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) && r.bottom > bodyTop) bodyTop = r.bottom;
    }
    RECT body = {0, bodyTop, cr.right, cr.bottom};
    c.fill(body, border);
    c.fill(inset(body, line), pixel(colour(sf::tabSelected)));

    RECT selectedRect = {0, 0, 0, 0};
    // Unselected tabs are drawn in the first pass and the selected tab in the second, so its
    // larger shape lies over its neighbours.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            bool isSelected = i == selected;
            if (isSelected != (pass == 1)) continue;
            RECT r;
            if (!SendMessageW(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
            if (isSelected) {
                // The selected tab grows by rise sideways and upward, and by line downward, so its
                // fill covers the body's top border where the two meet.
                r = RECT{r.left - rise, r.top - rise, r.right + rise, r.bottom + line};
                selectedRect = r;
            }
            c.fillRound(r, radius, border, border, 255, false);
            // Only the selected tab's fill reaches its bottom edge, which joins it to the page.
            // Other tabs keep a border line along their bottoms.
            RECT inner = {r.left + line, r.top + line, r.right - line, isSelected ? r.bottom : r.bottom - line};
            std::uint32_t fill = pixel(colour(isSelected ? sf::tabSelected : i == s->hotTab ? sf::tabHot : sf::tabFace));
            c.fillRound(inner, radius > line ? radius - line : 0, fill, fill, 255, false);
        }

    auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(c.dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, colour(sf::tabText));
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (!SendMessageW(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
        wchar_t text[128] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(h, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        // The selected tab's text rises with its raised shape.
        if (i == selected) OffsetRect(&r, 0, -line);
        DrawTextW(c.dc, item.pszText, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    SelectObject(c.dc, oldFont);
    if (GetFocus() == h && selected >= 0 && !(SendMessageW(h, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
        RECT fr = inset(selectedRect, scaled(3, dpi));
        SetTextColor(c.dc, RGB(0, 0, 0));
        SetBkColor(c.dc, RGB(255, 255, 255));
        DrawFocusRect(c.dc, &fr);
    }

    // SaveDC and RestoreDC keep the exclusions from outliving this paint on a DC that belongs to
    // the caller.
    int saved = SaveDC(dc);
    if (keep != Keep::nothing) {
        ClipContext ctx = {dc, h, {}};
        GetWindowRect(h, &ctx.selfRect);
        if (keep == Keep::siblings) {
            // Only the tab's own level: enumerating the whole tree is a round
            // trip to the server per window under Wine, at every paint.
            for (HWND w = GetWindow(h, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT))
                excludeWindow(w, reinterpret_cast<LPARAM>(&ctx));
        } else {
            // EnumChildWindows on the parent walks all of its descendants. excludeWindow keeps
            // only those whose parent is the tab or the tab's parent.
            EnumChildWindows(GetAncestor(h, GA_PARENT), excludeWindow, reinterpret_cast<LPARAM>(&ctx));
        }
    }
    c.show(dc, 0, 0);
    RestoreDC(dc, saved);
}

void invalidateTabStrip(HWND h)
{
    // Invalidates from the top down to the lowest item plus 2 scaled pixels, across the full
    // width. That covers the selected tab's raised shape without repainting the page.
    RECT cr, strip = {0, 0, 0, 0};
    GetClientRect(h, &cr);
    int count = int(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    int below = scaled(2, controlDpi(h));
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (SendMessageW(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) && r.bottom + below > strip.bottom)
            strip.bottom = r.bottom + below;
    }
    strip.right = cr.right;
    InvalidateRect(h, &strip, FALSE);
}

LRESULT tabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    if (!isPlainTabStyle(GetWindowLongW(h, GWL_STYLE))) return DefSubclassProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // A nonzero wParam is a DC supplied by the sender. It is painted into directly, without
        // BeginPaint or EndPaint.
        HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(h, &ps);
        const bool clipsChildren = (GetWindowLongW(h, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
        // Only a DC from BeginPaint on a tab with WS_CLIPCHILDREN already leaves out the children,
        // so that case needs just the siblings excluded.
        if (dc) paintTab(h, dc, s, !wParam && clipsChildren ? Keep::siblings : Keep::childrenAndSiblings);
        if (!wParam) EndPaint(h, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // A transparent child asks for the page below it: the whole body, children ignored.
        paintTab(h, reinterpret_cast<HDC>(wParam), s, Keep::nothing);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE: {
        // TCM_HITTEST answers -1 off every item, which matches hotTab's value for none.
        TCHITTESTINFO hit = {{short(LOWORD(lParam)), short(HIWORD(lParam))}, 0};
        int item = int(SendMessageW(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (item != s->hotTab) {
            s->hotTab = item;
            invalidateTabStrip(h);
        }
        if (!s->hover) {
            TRACKMOUSEEVENT t = {DWORD(sizeof(TRACKMOUSEEVENT)), TME_LEAVE, h, 0};
            s->hover = TrackMouseEvent(&t) != 0;
        }
        break;
    }
    case WM_MOUSELEAVE:
        s->hover = false;
        if (s->hotTab != -1) {
            s->hotTab = -1;
            invalidateTabStrip(h);
        }
        break;
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

LRESULT CALLBACK subclassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref)
{
    // ref is the WindowState that skin() handed to SetWindowSubclass.
    auto* s = reinterpret_cast<WindowState*>(ref);
    // A destroyed window drops its state without a frame recalculation, then lets the message go
    // on down the subclass chain.
    if (msg == WM_NCDESTROY) {
        unskin(h, false);
        return DefSubclassProc(h, msg, wParam, lParam);
    }
    // While disabled or without a skin, the state is kept but every message passes through
    // untouched.
    if (!g.enabled || !g.skin) return DefSubclassProc(h, msg, wParam, lParam);
    switch (s->kind) {
    case kindFrame: return frameProc(h, msg, wParam, lParam, s);
    case kindButton: return buttonProc(h, msg, wParam, lParam, s);
    case kindEdit: return editProc(h, msg, wParam, lParam, s);
    case kindTab: return tabProc(h, msg, wParam, lParam, s);
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

// ---- attach and detach -----------------------------------------------------

void dropSkin()
{
    // Frees everything made from the current skin. It runs before a new skin replaces the old one
    // and when detaching.
    release(g.skin);
    release(g.bytes);
    release(g.options);
    for (CaptionFont& f : g.captionFonts) {
        if (f.font) DeleteObject(f.font);
        f = CaptionFont{};
    }
    if (g.faceBrush) DeleteObject(g.faceBrush);
    g.skin = nullptr;
    g.bytes = nullptr;
    g.options = nullptr;
    g.faceBrush = nullptr;
}

// Unloading runs under the loader lock, perhaps on another thread than the
// windows': the frames are only invalidated then, never sent messages.
void detachAll(bool unloading)
{
    // The hook goes first so no window is skinned during teardown, and attached is cleared so
    // stillOurs fails in any handler still running.
    if (g.hook) UnhookWindowsHookEx(g.hook);
    g.hook = nullptr;
    g.attached = false;
    while (g.count > 0) {
        HWND h = g.windows[g.count - 1]->hwnd;
        // Always removing the last entry avoids the swap in unskinAt. When unloading, frames are
        // not refitted, since that would send them messages.
        unskinAt(g.count - 1, !unloading);
        // Each window and its children are repainted in the system's look.
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    release(g.windows);
    g.windows = nullptr;
    g.capacity = 0;
    dropSkin();
}

int validate(const std::uint8_t* data, std::size_t size, sf::Skin& skin)
{
    sf::Error e = sf::parse(data, size, skin);
    // Parse errors map to codes counted up from velmoraBadSkin by the parser's error value.
    return e == sf::Error::ok ? velmoraOk : velmoraBadSkin + int(e);
}

// Takes ownership of bytes (allocated with allocate()) in every case.
int attachBytes(std::uint8_t* bytes, std::size_t size, const char* options)
{
    // A later attach from another thread is refused. The bytes are freed all the same, keeping the
    // ownership rule.
    if (g.attached && g.thread != GetCurrentThreadId()) { release(bytes); return fail(velmoraWrongThread); }
    auto* parsed = static_cast<sf::Skin*>(allocate(sizeof(sf::Skin)));
    if (!parsed) { release(bytes); return fail(velmoraOutOfMemory); }
    // The parsed skin keeps pointers into bytes, so both are kept or freed together.
    int code = validate(bytes, size, *parsed);
    if (code != velmoraOk) { release(parsed); release(bytes); return fail(code); }

    wchar_t* optionCopy = nullptr;
    if (options && *options) {
        // The options are converted from the ANSI code page. n counts the terminator.
        int n = MultiByteToWideChar(CP_ACP, 0, options, -1, nullptr, 0);
        optionCopy = n > 0 ? static_cast<wchar_t*>(allocate(SIZE_T(n) * sizeof(wchar_t))) : nullptr;
        if (!optionCopy) { release(parsed); release(bytes); return fail(velmoraOutOfMemory); }
        MultiByteToWideChar(CP_ACP, 0, options, -1, optionCopy, n);
    }
    if (!g.attached) {
        g.thread = GetCurrentThreadId();
        // The hook is set only on the first attach, and its thread id limits it to windows that
        // thread creates.
        g.hook = SetWindowsHookExW(WH_CBT, cbtProc, module, g.thread);
        if (!g.hook) { release(optionCopy); release(parsed); release(bytes); return fail(velmoraHookFailed); }
    }
    // A second attach replaces the skin; windows whose kind the new options exclude are let go.
    dropSkin();
    // Read again on every attach, since the process's DPI awareness may have changed since the
    // last one.
    readDisplayScale();
    g.bytes = bytes;
    g.skin = parsed;
    g.options = optionCopy;
    g.faceBrush = CreateSolidBrush(colour(sf::face));
    g.attached = true;
    // Walks downward because unskinAt moves the last entry, which was already checked, into slot
    // i.
    for (int i = g.count - 1; i >= 0; --i)
        if (kindOf(g.windows[i]->hwnd) != g.windows[i]->kind) unskinAt(i);
    // EnumThreadWindows visits the thread's top-level windows. skinTree adds their descendants,
    // and windows already tracked are skipped.
    EnumThreadWindows(g.thread, skinTopLevel, 0);
    // Frames are refitted to the new skin's say before everything is redrawn.
    refitFrames();
    redrawAll();
    return succeed();
}

std::uint8_t* readFile(const char* path, std::size_t& size, int& code)
{
    // size is written only when the whole file has been read.
    code = velmoraOk;
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) { code = velmoraFileUnreadable; return nullptr; }
    LARGE_INTEGER length;
    std::uint8_t* data = nullptr;
    // The length is checked against the format's limits before any memory is allocated.
    if (!GetFileSizeEx(f, &length)) code = velmoraFileUnreadable;
    else if (length.QuadPart > LONGLONG(sf::maxFileSize)) code = velmoraBadSkin + int(sf::Error::tooLarge);
    else if (length.QuadPart < LONGLONG(sf::headerSize)) code = velmoraBadSkin + int(sf::Error::tooSmall);
    else if (!(data = static_cast<std::uint8_t*>(allocate(SIZE_T(length.QuadPart))))) code = velmoraOutOfMemory;
    else {
        DWORD got = 0;
        size = std::size_t(length.QuadPart);
        // A short read counts as unreadable, and the buffer is freed.
        if (!ReadFile(f, data, DWORD(size), &got, nullptr) || got != size) {
            release(data);
            data = nullptr;
            code = velmoraFileUnreadable;
        }
    }
    CloseHandle(f);
    return data;
}

std::uint8_t* copyBytes(const void* data, DWORD size)
{
    // A zero size still allocates one byte, so a null return means only that memory ran out.
    auto* copy = static_cast<std::uint8_t*>(allocate(size ? size : 1));
    if (copy) CopyMemory(copy, data, size);
    return copy;
}

bool validIndex(int index, int count) { return index >= 0 && index < count; }

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    // DisableThreadLibraryCalls turns off the per-thread attach and detach notifications, which
    // the DLL does not use.
    if (reason == DLL_PROCESS_ATTACH) {
        module = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved && g.attached) {
        // Unloaded while the process lives on: nothing may call into us afterwards.
        detachAll(true);
    }
    return TRUE;
}

VELMORA_API int WINAPI SkinH_AttachEx(const char* skinFilePath, const char* options)
{
    // Returns 1 on success. On failure it returns 0, with the reason in SkinH_GetLastError.
    if (!skinFilePath || !*skinFilePath) return fail(velmoraBadArgument);
    std::size_t size = 0;
    int code = 0;
    std::uint8_t* bytes = readFile(skinFilePath, size, code);
    if (!bytes) return fail(code);
    return attachBytes(bytes, size, options);
}

VELMORA_API int WINAPI SkinH_AttachMemory(const void* data, DWORD size, const char* options)
{
    if (!data) return fail(velmoraBadArgument);
    // The size is checked before anything is copied, and attachBytes takes ownership of the copy.
    if (size > sf::maxFileSize) return fail(velmoraBadSkin + int(sf::Error::tooLarge));
    std::uint8_t* bytes = copyBytes(data, size);
    if (!bytes) return fail(velmoraOutOfMemory);
    return attachBytes(bytes, size, options);
}

VELMORA_API int WINAPI SkinH_Detach(void)
{
    // Only the attaching thread may detach.
    if (!g.attached) return fail(velmoraNotAttached);
    if (g.thread != GetCurrentThreadId()) return fail(velmoraWrongThread);
    detachAll(false);
    return succeed();
}

VELMORA_API int WINAPI SkinH_IsAttached(void) { return g.attached ? 1 : 0; }

VELMORA_API int WINAPI SkinH_ValidateFile(const char* skinFilePath)
{
    // Returns the result code itself rather than 1 or 0, and records it as the last error. The
    // attached skin is not touched.
    if (!skinFilePath || !*skinFilePath) return g.lastError = velmoraBadArgument;
    std::size_t size = 0;
    int code = 0;
    std::uint8_t* bytes = readFile(skinFilePath, size, code);
    if (bytes) {
        auto* parsed = static_cast<sf::Skin*>(allocate(sizeof(sf::Skin)));
        code = parsed ? validate(bytes, size, *parsed) : velmoraOutOfMemory;
        release(parsed);
        release(bytes);
    }
    return g.lastError = code;
}

VELMORA_API int WINAPI SkinH_ValidateMemory(const void* data, DWORD size)
{
    // The parse result is discarded. Only the code remains.
    if (!data) return g.lastError = velmoraBadArgument;
    auto* parsed = static_cast<sf::Skin*>(allocate(sizeof(sf::Skin)));
    if (!parsed) return g.lastError = velmoraOutOfMemory;
    int code = validate(static_cast<const std::uint8_t*>(data), size, *parsed);
    release(parsed);
    return g.lastError = code;
}

VELMORA_API int WINAPI SkinH_GetLastError(void) { return g.lastError; }

VELMORA_API const char* WINAPI SkinH_GetErrorText(int code)
{
    switch (code) {
    case velmoraOk: return "ok";
    case velmoraBadArgument: return "bad argument";
    case velmoraFileUnreadable: return "skin file cannot be read";
    case velmoraOutOfMemory: return "out of memory";
    case velmoraWrongThread: return "not the attaching thread";
    case velmoraNotAttached: return "no skin attached";
    case velmoraHookFailed: return "window hook could not be set";
    }
    // The range treats sf::Error::missingSection as the last parse error. Anything above it falls
    // to "unknown error".
    if (code > velmoraBadSkin && code <= velmoraBadSkin + int(sf::Error::missingSection))
        return sf::errorText(sf::Error(code - velmoraBadSkin));
    return "unknown error";
}

// A fixed value sits in the high word and the skin format version in the low word.
VELMORA_API DWORD WINAPI SkinH_Version(void) { return DWORD(0x0100) << 16 | sf::formatVersion; }

VELMORA_API int WINAPI SkinH_GetSkinName(char* buffer, int size)
{
    // Once the arguments pass, the buffer always holds a terminated string, empty on failure.
    if (!buffer || size <= 0) return fail(velmoraBadArgument);
    buffer[0] = 0;
    if (!g.attached) return fail(velmoraNotAttached);
    wchar_t wide[sf::maxNameBytes + 1];
    // The skin's name is UTF-8. It goes through UTF-16 to the ANSI code page, and ansi allows four
    // bytes per character.
    int n = MultiByteToWideChar(CP_UTF8, 0, g.skin->name, -1, wide, sf::maxNameBytes + 1);
    if (n <= 0) return fail(velmoraBadSkin + int(sf::Error::badName));
    char ansi[4 * (sf::maxNameBytes + 1)];
    int m = WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, int(sizeof ansi), nullptr, nullptr);
    if (m <= 0) return fail(velmoraBadSkin + int(sf::Error::badName));
    // m counts the terminator. With size 5 and a 10-byte name, 4 bytes are kept.
    int length = m - 1 < size - 1 ? m - 1 : size - 1;
    // Cut on a whole character of the ANSI code page.
    int cut = 0;
    // The cut never splits a double-byte character. With length 4 and a lead byte at index 3, the
    // step would reach 5, so cut stays at 3.
    for (int i = 0; i < length;) {
        int step = IsDBCSLeadByte(BYTE(ansi[i])) ? 2 : 1;
        if (i + step > length) break;
        i += step;
        cut = i;
    }
    // Returns the number of bytes copied, not counting the terminator.
    CopyMemory(buffer, ansi, cut);
    buffer[cut] = 0;
    succeed();
    return cut;
}

VELMORA_API int WINAPI SkinH_GetColourCount(void) { return sf::colourCount; }

VELMORA_API COLORREF WINAPI SkinH_GetColour(int index)
{
    // On failure it returns CLR_INVALID, with the reason in SkinH_GetLastError.
    if (!g.attached) { fail(velmoraNotAttached); return CLR_INVALID; }
    if (!validIndex(index, sf::colourCount)) { fail(velmoraBadArgument); return CLR_INVALID; }
    succeed();
    return colour(index);
}

VELMORA_API int WINAPI SkinH_SetColour(int index, COLORREF value)
{
    if (!g.attached) return fail(velmoraNotAttached);
    // Any bit in the top byte is refused, which excludes palette-style COLORREFs and CLR_INVALID.
    if (!validIndex(index, sf::colourCount) || (value >> 24)) return fail(velmoraBadArgument);
    g.skin->colours[index] = value;
    if (index == sf::face) {
        // The new brush is made before the old one is deleted, so a failure keeps the old brush.
        HBRUSH brush = CreateSolidBrush(value);
        if (!brush) return fail(velmoraOutOfMemory);
        DeleteObject(g.faceBrush);
        g.faceBrush = brush;
    }
    // Every skinned window is repainted with the new colour.
    redrawAll();
    return succeed();
}

VELMORA_API int WINAPI SkinH_GetMetricCount(void) { return sf::metricCount; }

VELMORA_API int WINAPI SkinH_GetMetric(int index)
{
    // On failure it returns -1, with the reason in SkinH_GetLastError.
    if (!g.attached) { fail(velmoraNotAttached); return -1; }
    if (!validIndex(index, sf::metricCount)) { fail(velmoraBadArgument); return -1; }
    succeed();
    return metric(index);
}

VELMORA_API int WINAPI SkinH_ExcludeWindow(HWND window)
{
    // Works whether or not a skin is attached. The mark also keeps later windows under this one
    // from being skinned.
    if (!IsWindow(window)) return fail(velmoraBadArgument);
    if (!SetPropW(window, excludedProp, reinterpret_cast<HANDLE>(1))) return fail(velmoraOutOfMemory);
    // The window and its tracked descendants drop their skins and are redrawn in the system's
    // look.
    if (unskin(window)) redrawWindow(window);
    EnumChildWindows(window, unskinChild, 0);
    return succeed();
}

VELMORA_API int WINAPI SkinH_IncludeWindow(HWND window)
{
    if (!IsWindow(window)) return fail(velmoraBadArgument);
    // Removes only this window's mark. A marked ancestor still excludes it, which the check below
    // honours.
    RemovePropW(window, excludedProp);
    if (g.attached && !excludedByMark(window)) {
        // skinTree applies the usual rules, so only windows kindOf accepts are taken.
        skinTree(window);
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return succeed();
}

VELMORA_API int WINAPI SkinH_IsExcluded(HWND window) { return IsWindow(window) && excludedByMark(window) ? 1 : 0; }

// Looks the window up among tracked windows.
VELMORA_API int WINAPI SkinH_IsSkinned(HWND window) { return stateOf(window) ? 1 : 0; }

VELMORA_API int WINAPI SkinH_GetSkinnedCount(void) { return g.count; }

VELMORA_API int WINAPI SkinH_SetEnabled(int enabled)
{
    // Windows stay subclassed while disabled. subclassProc passes their messages through.
    bool now = enabled != 0;
    if (now != g.enabled) {
        g.enabled = now;
        // Frames take the size of whoever now draws them before everything is redrawn.
        refitFrames();
        redrawAll();
    }
    return succeed();
}

VELMORA_API int WINAPI SkinH_IsEnabled(void) { return g.enabled ? 1 : 0; }

VELMORA_API int WINAPI SkinH_Redraw(void)
{
    // Requires an attached skin, and then repaints every skinned window.
    if (!g.attached) return fail(velmoraNotAttached);
    redrawAll();
    return succeed();
}
