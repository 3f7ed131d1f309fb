#include "platform/win32/dpi.h"

#include "platform/win32/gdi.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/system_functions.h"

namespace win32 {

int systemDpi() {
    static const int dpi = [] {
        const WindowDc screen(nullptr);
        const int value = screen.dc() ? GetDeviceCaps(screen.dc(), LOGPIXELSY) : layout::designDpi;
        return value > 0 ? value : layout::designDpi;
    }();
    return dpi;
}

int dpiOf(HWND hwnd) {
    // Windows 10 and later; before, a window has the system's DPI.
    static const SystemFunction<UINT(HWND)> getDpiForWindow{L"user32.dll", "GetDpiForWindow"};
    if (getDpiForWindow && hwnd)
        if (UINT dpi = getDpiForWindow(hwnd)) return static_cast<int>(dpi);
    return systemDpi();
}

int layoutDpi() { return theRuntime().layoutDpi; }
void setLayoutDpi(int dpi) { theRuntime().layoutDpi = dpi > 0 ? dpi : layout::designDpi; }

} // namespace win32
