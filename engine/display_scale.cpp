// Display scale. The functions that know a window's own DPI arrived with Windows
// 10 1607. They are looked up at run time, here and nowhere else in the engine,
// so the library still loads on Windows 7 and 8.1, where the system DPI stands in
// for every window's.
#include "display_scale.h"

#include <stddef.h>

namespace velmora {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);

// The optional functions, null where the system lacks them.
struct DpiFunctions {
    GetDpiForWindowFn dpiForWindow;
    AdjustWindowRectExForDpiFn adjustWindowRect;
    GetSystemMetricsForDpiFn systemMetrics;
    SystemParametersInfoForDpiFn parametersInfo;
} dpiFunctions;

int systemDpi = USER_DEFAULT_SCREEN_DPI;

template <class F> F userFunction(HMODULE user32, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

} // namespace

void readDisplayScale()
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    dpiFunctions.dpiForWindow = userFunction<GetDpiForWindowFn>(user32, "GetDpiForWindow");
    dpiFunctions.adjustWindowRect = userFunction<AdjustWindowRectExForDpiFn>(user32, "AdjustWindowRectExForDpi");
    dpiFunctions.systemMetrics = userFunction<GetSystemMetricsForDpiFn>(user32, "GetSystemMetricsForDpi");
    dpiFunctions.parametersInfo = userFunction<SystemParametersInfoForDpiFn>(user32, "SystemParametersInfoForDpi");
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    systemDpi = dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int windowDpi(HWND h)
{
    UINT dpi = dpiFunctions.dpiForWindow ? dpiFunctions.dpiForWindow(h) : 0;
    return dpi ? int(dpi) : systemDpi;
}

// At the system DPI the plain call answers, as it always has; elsewhere the
// DPI-aware one, or the system figure scaled.
int systemMetric(int index, int dpi)
{
    if (dpi != systemDpi && dpiFunctions.systemMetrics) return dpiFunctions.systemMetrics(index, UINT(dpi));
    int value = GetSystemMetrics(index);
    return dpi == systemDpi ? value : MulDiv(value, dpi, systemDpi);
}

bool frameInsets(LONG style, LONG exStyle, int dpi, RECT& a)
{
    a = RECT{0, 0, 0, 0};
    style &= ~(WS_VSCROLL | WS_HSCROLL);
    exStyle &= ~WS_EX_CLIENTEDGE;
    if (dpi != systemDpi && dpiFunctions.adjustWindowRect)
        return dpiFunctions.adjustWindowRect(&a, DWORD(style), FALSE, DWORD(exStyle), UINT(dpi));
    if (!AdjustWindowRectEx(&a, DWORD(style), FALSE, DWORD(exStyle))) return false;
    if (dpi != systemDpi) {
        a.left = -MulDiv(-a.left, dpi, systemDpi);
        a.top = -MulDiv(-a.top, dpi, systemDpi);
        a.right = MulDiv(a.right, dpi, systemDpi);
        a.bottom = MulDiv(a.bottom, dpi, systemDpi);
    }
    return true;
}

bool captionLogFont(int dpi, LOGFONTW& font)
{
    NONCLIENTMETRICSW m = {};
    bool read = false;
    if (dpi != systemDpi && dpiFunctions.parametersInfo) {
        m.cbSize = sizeof m;
        read = dpiFunctions.parametersInfo(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0, UINT(dpi));
    }
    if (!read) {
        // The size without the Vista field, so older systems accept it too.
        m.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0)) return false;
        if (dpi != systemDpi) m.lfCaptionFont.lfHeight = MulDiv(m.lfCaptionFont.lfHeight, dpi, systemDpi);
    }
    font = m.lfCaptionFont;
    return true;
}

} // namespace velmora
