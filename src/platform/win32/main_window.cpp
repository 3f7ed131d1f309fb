// The main window: its class, its procedure, the message loop, and the
// keyboard policy of the whole window in one step before translation. Keys of
// one kind of control (the colour picker's drop-down keys, the integer box's
// filter) live in that kind's file.
#include "platform/runtime.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/dpi.h"
#include "platform/win32/file_dialogs.h"
#include "platform/win32/gdi.h"
#include "platform/win32/profile.h"
#include "platform/win32/text.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/win32_form.h"
#include "ui/layout.h"

#include <windows.h>

#include <algorithm>
#include <memory>

namespace win32 {

namespace {

constexpr wchar_t mainWindowClass[] = L"QuorvelForm";

// The first row of the layout. Its object is found from its handle like every
// other window of the runtime's own; the builder keeps it as the first control.
class MainWindow final : public ControlWindow {
public:
    using ControlWindow::ControlWindow;

    // Made hidden, at its designed size on the primary monitor.
    void createHidden();
    void placeAtDpi(int dpi);
    bool preTranslateMessage(const MSG& msg);
    void rememberFocus();
    bool restoreFocus();

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // A frame window, unlike a dialog, does not give the focus back to its
    // control when it is activated again: the control that had it when the
    // window was left gets it back, after another program or a box of its own.
    HWND focusWhenLeft_ = nullptr;

    bool belongsToMe(HWND other) const { return other && (other == hwnd || IsChild(hwnd, other)); }
    void moveFocus(bool backwards);
    void turnPage(bool backwards);
    bool onKeyDown(const MSG& msg);
    bool onActivate(WORD state, bool minimised);
    void onDpiChanged(int dpi, const RECT& suggested);
    void onDestroy();
};

// The main window once the builder holds it, the first of the controls.
MainWindow* theMainWindow() {
    const auto all = allControls();
    return all.empty() ? nullptr : static_cast<MainWindow*>(all.front().get());
}

// Tab moves through the tab stops in layout order, also out of a multi-line box.
void MainWindow::moveFocus(bool backwards) {
    if (HWND next = GetNextDlgTabItem(hwnd, GetFocus(), backwards)) {
        SetFocus(next);
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
    }
}

bool controlHoldsPages(HWND hwnd) {
    const ControlWindow* control = controlOf(hwnd);
    return control && control->holdsPages();
}

// A box where Return starts a new line: Return and its character are left to it.
bool controlKeepsReturn(HWND hwnd) {
    const ControlWindow* control = controlOf(hwnd);
    return control && control->keepsReturn();
}

bool isSingleLineBox(HWND hwnd) {
    return (SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) && !controlKeepsReturn(hwnd);
}

// Ctrl+Tab and its companions turn the pages as in a property sheet. A focus
// on the page that went, or on the tab control, moves to the first tab stop
// of the page that came; a page without one leaves it on the tab control,
// where the arrow keys go on turning pages.
void MainWindow::turnPage(bool backwards) {
    HWND focus = GetFocus();
    showNeighbourPage(backwards);
    // Hiding the focused control has handed the focus to its parent.
    bool onTheTabs = focus && focus != hwnd && (!IsWindowVisible(focus) || controlHoldsPages(focus));
    if (!onTheTabs) return;
    // Every tab stop belongs to a page, so the first one shown is the page's.
    for (const auto& control : allControls()) {
        HWND each = control->hwnd;
        if ((GetWindowLongW(each, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(each) && IsWindowEnabled(each)) {
            SetFocus(each);
            return;
        }
    }
}

bool MainWindow::onKeyDown(const MSG& msg) {
    bool ctrl = keyDown(VK_CONTROL), shift = keyDown(VK_SHIFT), alt = keyDown(VK_MENU);
    switch (msg.wParam) {
    case VK_ESCAPE:
        // Esc with no Ctrl, Shift or Alt closes the window from whichever control has the focus.
        if (!ctrl && !shift && !alt) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        return true;
    case VK_TAB:
        if (alt) return false;
        if (ctrl) turnPage(shift);
        else moveFocus(shift);
        return true;
    case VK_NEXT:
    case VK_PRIOR:
        if (!ctrl || shift || alt) return false;
        turnPage(msg.wParam == VK_PRIOR);
        return true;
    // The output boxes select all themselves; the system's single-line boxes
    // do it only in some versions, and beep in the others. Used up here, the
    // key never reaches the box, so it is handled once whatever the box.
    case 'A':
        if (!ctrl || shift || alt || !isSingleLineBox(msg.hwnd)) return false;
        SendMessageW(msg.hwnd, EM_SETSEL, 0, -1);
        return true;
    // There is no default button: Return only starts a new line in a multi-line box.
    case VK_RETURN: return !controlKeepsReturn(msg.hwnd);
    default: return false;
    }
}

// The characters of the keys above never reach a control.
bool isPolicyCharacter(const MSG& msg) {
    return msg.wParam == L'\t' || (msg.wParam == L'\r' && !controlKeepsReturn(msg.hwnd)) || msg.wParam == 0x1B;
}

// The window-wide keyboard policy, before translation and dialog navigation.
// True when the message was used up here.
bool MainWindow::preTranslateMessage(const MSG& msg) {
    if (!belongsToMe(msg.hwnd)) return false;
    if (msg.message == WM_KEYDOWN) return onKeyDown(msg);
    if (msg.message == WM_CHAR) return isPolicyCharacter(msg);
    return false;
}

void MainWindow::rememberFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(hwnd, focus)) focusWhenLeft_ = focus;
}

bool MainWindow::restoreFocus() {
    HWND focus = focusWhenLeft_;
    if (!focus || !IsWindow(focus) || !IsChild(hwnd, focus) || !IsWindowVisible(focus) || !IsWindowEnabled(focus))
        return false;
    SetFocus(focus);
    return true;
}

// True when the focus went back to a control, so the window keeps none itself.
bool MainWindow::onActivate(WORD state, bool minimised) {
    if (state == WA_INACTIVE) {
        rememberFocus();
        return false;
    }
    return !minimised && restoreFocus();
}

// The designed outer size at the DPI, centred in the work area of the
// window's monitor; a window larger than the work area keeps its caption on
// screen, at the work area's top left.
void MainWindow::placeAtDpi(int dpi) {
    const layout::Box outer = layout::scaled({0, 0, spec->width, spec->height}, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
    const layout::Box place = layout::centredIn(
        {work.left, work.top, work.right - work.left, work.bottom - work.top}, outer.width, outer.height);
    SetWindowPos(hwnd, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A move to a monitor of another scale: Windows suggests the rectangle,
// the controls are laid out again by the same rule at the new DPI.
void MainWindow::onDpiChanged(int dpi, const RECT& suggested) {
    setLayoutDpi(dpi);
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    relayoutControls();
}

void MainWindow::onDestroy() {
    // Only the main window's end ends the loop, not that of some other window of the thread.
    PostQuitMessage(0);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Long-run tests ask how many GDI objects the runtime holds.
    static const UINT gdiObjectCountQuery = RegisterWindowMessageW(L"Quorvel.GdiObjectCount");
    if (message == gdiObjectCountQuery) return liveGdiObjects();
    LRESULT routed = 0;
    if (routeChildMessage(message, wParam, lParam, routed)) return routed;
    switch (message) {
    case WM_MOUSEMOVE: pointerOverBareArea(); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) profileOnce("activated");
        if (onActivate(LOWORD(wParam), HIWORD(wParam) != 0)) return 0;
        break;
    case WM_SETFOCUS:
        if (restoreFocus()) return 0;
        break;
    case WM_GETMINMAXINFO: {
        // The designed size at a high scale may exceed the screen (200 % on a
        // 1080-line screen): Windows would otherwise cut it to the screen.
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        const layout::Box outer = layout::scaled({0, 0, spec->width, spec->height}, layoutDpi());
        limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, outer.width);
        limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, outer.height);
        return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        forgetParentPictures();
        break;
    case WM_DROPFILES: onFilesDropped(reinterpret_cast<HDROP>(wParam)); return 0;
    case WM_DPICHANGED: onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_DESTROY: onDestroy(); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void MainWindow::createHidden() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const bool registered = registerWindowClass(
        {.name = mainWindowClass,
         .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
         .icon = LoadIconW(instance, L"DEFAULT_ICON"),
         .smallIcon = static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0))});
    if (!registered) fatalError("载入启动窗口失败");
    // The stored place is not used: the window is sized and centred for its
    // monitor's DPI once it exists (placeAtDpi).
    // A file dropped on the window opens in the page shown.
    hwnd = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES, mainWindowClass, widen(spec->text).c_str(),
                           WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0,
                           spec->width, spec->height, nullptr, nullptr, instance, creationParameter());
    if (!hwnd) fatalError("载入启动窗口失败");
}

} // namespace

HWND mainWindow() {
    const MainWindow* window = theMainWindow();
    return window ? window->hwnd : nullptr;
}

void CALLBACK afterFirstPaint(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    profileMark("queue-drained");
    preparePictures();
    profileMark("pictures-prepared");
}

void showMessageBox(const std::wstring& text, const std::wstring& caption) {
    // Owned by the window and modal for it, so closing the box hands the
    // activation back to the window, not to whatever window comes next.
    // Disabling the window takes the focus from its control: it is noted
    // first and given back after.
    MainWindow* window = theMainWindow();
    if (window) window->rememberFocus();
    HWND owner = window ? window->hwnd : nullptr;
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_APPLMODAL);
    if (!owner) return;
    if (GetForegroundWindow() != owner) SetForegroundWindow(owner);
    if (GetActiveWindow() == owner) window->restoreFocus();
}

} // namespace win32

namespace runtime {

void loadMainWindow() {
    using namespace win32;
    auto made = std::make_unique<MainWindow>(layout::controls()[0]);
    MainWindow& window = *made;
    window.createHidden();
    profileMark("window-created");
    setLayoutDpi(dpiOf(window.hwnd));
    window.placeAtDpi(layoutDpi());
    buildControls(std::move(made));
    profileMark("controls-built");
    Form& form = theForm();
    form.trace("created");
    window.fire(bindings::Event::Created);
    profileMark("created-handler-done");
    // The skin may have changed the pages' look while the window was hidden.
    forgetParentPictures();
    ShowWindow(window.hwnd, SW_SHOWNORMAL);
    profileMark("show-window-returned");
    UpdateWindow(window.hwnd);
    form.trace("shown");
    profileMark("shown");
    // A timer comes after every paint: what the first page does not show is
    // made once the window is painted.
    SetTimer(nullptr, 0, 0, afterFirstPaint);
}

int runMessageLoop() {
    using namespace win32;
    MainWindow* window = theMainWindow();
    HWND main = window ? window->hwnd : nullptr;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (window && window->preTranslateMessage(msg)) continue;
        if (main && IsWindow(main) && IsDialogMessageW(main, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace runtime
