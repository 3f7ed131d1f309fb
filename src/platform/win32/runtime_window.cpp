#include "platform/win32/runtime_window.h"

#include "platform/win32/runtime_state.h"

namespace win32 {

RuntimeWindow* windowOf(HWND hwnd) {
    const auto& windows = theRuntime().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second;
}

void rememberWindow(RuntimeWindow& window) { theRuntime().windows[window.hwnd] = &window; }

LRESULT CALLBACK RuntimeWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<RuntimeWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (created) {
            created->hwnd = hwnd;
            rememberWindow(*created);
        }
    }
    // The few messages before WM_NCCREATE (a top-level window's first size
    // limits) get the system's answer.
    RuntimeWindow* window = windowOf(hwnd);
    if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);
    const LRESULT result = window->handleMessage(message, wParam, lParam);
    // A handle is used again for a later window: the entry must not outlive this one.
    if (message == WM_NCDESTROY) theRuntime().windows.erase(hwnd);
    return result;
}

bool registerWindowClass(const WindowClassArgs& args) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = args.style;
    wc.lpfnWndProc = RuntimeWindow::procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, args.cursor);
    wc.hbrBackground = args.background;
    wc.hIcon = args.icon;
    wc.hIconSm = args.smallIcon;
    wc.lpszClassName = args.name;
    return RegisterClassExW(&wc) != 0;
}

} // namespace win32
