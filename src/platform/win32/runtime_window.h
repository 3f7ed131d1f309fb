// The runtime's own windows: the main window, the controls and the
// eyedropper's window. Each is an object deriving from RuntimeWindow, found
// from its handle in one table. A window of one of the runtime's own classes
// gets every message through RuntimeWindow::procedure, which enters the object
// given to CreateWindowEx (creationParameter()) at WM_NCCREATE, hands each
// message to the object's handleMessage, and forgets it at WM_NCDESTROY.
#pragma once

#include <windows.h>

namespace win32 {

class ControlWindow;

class RuntimeWindow {
public:
    RuntimeWindow() = default;
    virtual ~RuntimeWindow() = default;
    RuntimeWindow(const RuntimeWindow&) = delete;
    RuntimeWindow& operator=(const RuntimeWindow&) = delete;

    HWND hwnd = nullptr;

    // The control this window is, or nullptr for a window that is no control.
    virtual ControlWindow* asControl() { return nullptr; }

    // The procedure of every class registered with registerWindowClass.
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // CreateWindowEx's last argument, for the procedure to find this object by.
    void* creationParameter() { return static_cast<RuntimeWindow*>(this); }
    // The window's own procedure, from WM_NCCREATE to WM_NCDESTROY.
    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The object of a window, or nullptr for a window the runtime does not know.
// Looked up rather than stored in the window: window data lives in the server
// under Wine, one more round trip per window.
RuntimeWindow* windowOf(HWND hwnd);
// Makes a window known to windowOf as soon as it exists: a system control,
// whose procedure is not RuntimeWindow::procedure, is entered by its maker.
void rememberWindow(RuntimeWindow& window);

// Registers one of the runtime's own classes, served by RuntimeWindow::procedure.
struct WindowClassArgs {
    const wchar_t* name = L"";
    UINT style = 0;
    const wchar_t* cursor = IDC_ARROW;
    HBRUSH background = nullptr;
    HICON icon = nullptr, smallIcon = nullptr;
};
bool registerWindowClass(const WindowClassArgs& args);

} // namespace win32
