// The screen is copied once at the start and shown, unchanged, in a topmost
// window over every monitor; the loupe is drawn into that window. So the
// pixels under the pointer cannot change while the user aims, the loupe never
// sees itself, and every click lands on a window of ours: the mouse capture
// alone would let a click over another program's window go to it (and
// activate it) while no button is held. The window takes no activation, so
// the keyboard stays where it was and its keys are read in the loop here.
#include "platform/win32/eyedropper.h"

#include "css/colour_text.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/runtime_window.h"
#include "platform/win32/system_functions.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/loupe.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace win32 {

namespace {

constexpr wchar_t className[] = L"QuorvelEyedropper";
constexpr int codePoints = 9; // the code's font size at any scale
constexpr COLORREF offScreen = RGB(0x80, 0x80, 0x80);

// The whole virtual screen, in physical pixels, as it was at the start.
class ScreenShot {
public:
    ScreenShot() {
        left_ = GetSystemMetrics(SM_XVIRTUALSCREEN);
        top_ = GetSystemMetrics(SM_YVIRTUALSCREEN);
        width_ = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        height_ = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        if (width_ <= 0 || height_ <= 0) return;
        const WindowDc screen(nullptr);
        if (!screen.dc()) return;
        const BITMAPINFO info = topDownBitmapInfo(width_, height_);
        void* bits = nullptr;
        picture_.emplace(screen.dc(), static_cast<HBITMAP>(countedGdiObject(
                                          CreateDIBSection(screen.dc(), &info, DIB_RGB_COLORS, &bits, nullptr, 0))));
        // CAPTUREBLT: layered windows (tooltips, other programs' effects) are on the screen too.
        if (picture_->ready() && bits &&
            BitBlt(picture_->dc(), 0, 0, width_, height_, screen.dc(), left_, top_, SRCCOPY | CAPTUREBLT)) {
            GdiFlush();
            bits_ = static_cast<const std::uint32_t*>(bits);
        }
    }
    ScreenShot(const ScreenShot&) = delete;
    ScreenShot& operator=(const ScreenShot&) = delete;

    bool taken() const { return bits_ != nullptr; }
    HDC dc() const { return picture_ ? picture_->dc() : nullptr; }
    RECT rect() const { return {left_, top_, left_ + width_, top_ + height_}; }
    std::optional<Colour> at(int x, int y) const {
        x -= left_;
        y -= top_;
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
        const std::uint32_t p = bits_[static_cast<size_t>(y) * width_ + x];
        return rgb((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::optional<BitmapDc> picture_;
    const std::uint32_t* bits_ = nullptr;
};

// The DPI of a monitor where Windows keeps one per monitor, the system's otherwise.
int dpiOfMonitor(HMONITOR monitor) {
    static const SystemFunction<HRESULT(HMONITOR, int, UINT*, UINT*)> getDpiForMonitor{L"shcore.dll",
                                                                                     "GetDpiForMonitor"};
    UINT x = 0, y = 0;
    if (monitor && getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, 0 /* effective */, &x, &y)) && x > 0)
        return static_cast<int>(x);
    return systemDpi();
}

bool intersects(const RECT& a, const RECT& b) {
    RECT overlap;
    return IntersectRect(&overlap, &a, &b) != FALSE;
}

POINT screenPointOf(HWND window, LPARAM lParam) {
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &p);
    return p;
}

// One pick: the screen's copy, the loupe, and the window that shows them.
class Session final : public RuntimeWindow {
public:
    enum class State { Aiming, Taken, Cancelled };

    explicit Session(const ScreenShot& shot) : shot_(shot), origin_{shot.rect().left, shot.rect().top} {}

    State state = State::Aiming;
    Colour taken = 0;
    // The button pressed, whose release ends it (what the press decided).
    std::optional<State> onRelease;

    // The window over the whole virtual screen, taking no activation.
    bool createWindow() {
        const RECT all = shot_.rect();
        hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, className, L"", WS_POPUP,
                               all.left, all.top, all.right - all.left, all.bottom - all.top, mainWindow(), nullptr,
                               GetModuleHandleW(nullptr), creationParameter());
        return hwnd != nullptr;
    }

    // The pointer is at that screen point: the loupe goes there.
    void pointAt(POINT p) {
        pointer_ = p;
        const RECT old = loupe_;
        place();
        if (!hwnd) return;
        const WindowDc window(hwnd);
        if (!window.dc()) return;
        if (IsRectEmpty(&old) || intersects(old, loupe_)) {
            RECT both;
            UnionRect(&both, &old, &loupe_);
            paint(window.dc(), both);
        } else {
            paint(window.dc(), loupe_);
            paint(window.dc(), old);
        }
    }
    POINT pointer() const { return pointer_; }

    // What taking the pixel under the pointer now ends in.
    State take() {
        const std::optional<Colour> colour = shot_.at(pointer_.x, pointer_.y);
        taken = colour.value_or(0);
        return colour ? State::Taken : State::Cancelled;
    }

    // Composes the screen copy and the loupe for a screen rectangle off
    // screen and puts it on the window in one step.
    void paint(HDC target, const RECT& screenArea) {
        const RECT client{screenArea.left - origin_.x, screenArea.top - origin_.y, screenArea.right - origin_.x,
                          screenArea.bottom - origin_.y};
        if (IsRectEmpty(&client)) return;
        BufferedPaint buffer(target, client);
        HDC dc = buffer.dc();
        if (!dc) return;
        // Drawn in screen coordinates.
        SetViewportOrgEx(dc, -screenArea.left, -screenArea.top, nullptr);
        const RECT all = shot_.rect();
        BitBlt(dc, screenArea.left, screenArea.top, screenArea.right - screenArea.left,
               screenArea.bottom - screenArea.top, shot_.dc(), screenArea.left - all.left,
               screenArea.top - all.top, SRCCOPY);
        if (intersects(screenArea, loupe_)) drawLoupe(dc);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        buffer.finish();
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_SETCURSOR: SetCursor(LoadCursorW(nullptr, IDC_CROSS)); return TRUE;
        case WM_MOUSEMOVE: pointAt(screenPointOf(hwnd, lParam)); return 0;
        // Taken at the press, ended at the release: the release must not reach
        // whatever window lies there once this one is gone (a right one would
        // open its context menu).
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            pointAt(screenPointOf(hwnd, lParam));
            onRelease = take();
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: onRelease = State::Cancelled; return 0;
        case WM_RBUTTONUP:
        case WM_LBUTTONUP:
            if (onRelease) state = *onRelease;
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT area = ps.rcPaint;
            OffsetRect(&area, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN));
            paint(dc, area);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

private:
    const ScreenShot& shot_;
    POINT origin_;
    POINT pointer_{};
    RECT loupe_{};
    loupe::Size size_{};
    int dpi_ = 0;
    std::optional<OwnedGdiObject> font_; // the code's font at dpi_

    // Where the loupe goes for the pointer, sized for the pointer's monitor.
    void place() {
        HMONITOR monitor = MonitorFromPoint(pointer_, MONITOR_DEFAULTTONEAREST);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        RECT area = shot_.rect();
        if (monitor && GetMonitorInfoW(monitor, &info)) area = info.rcMonitor;
        const int dpi = dpiOfMonitor(monitor);
        if (dpi != dpi_) {
            dpi_ = dpi;
            size_ = loupe::sizeAt(dpi);
            font_.reset();
            LOGFONTW lf{};
            GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
            lf.lfHeight = -MulDiv(codePoints, dpi, 72);
            lf.lfWidth = 0;
            font_.emplace(countedGdiObject(CreateFontIndirectW(&lf)));
        }
        const loupe::Point at =
            loupe::placeBeside({pointer_.x, pointer_.y}, size_.width, size_.height,
                               layout::scaled(loupe::designGap, dpi), {area.left, area.top, area.right, area.bottom});
        loupe_ = {at.x, at.y, at.x + size_.width, at.y + size_.height};
    }

    void drawLoupe(HDC dc) const {
        const RECT& r = loupe_;
        const int b = size_.border, z = size_.zoom, half = loupe::pixelsAcross / 2;
        fillRect(dc, r, RGB(0, 0, 0));
        const int x0 = r.left + b, y0 = r.top + b;
        for (int j = 0; j < loupe::pixelsAcross; ++j)
            for (int i = 0; i < loupe::pixelsAcross; ++i) {
                const RECT cell{x0 + i * z, y0 + j * z, x0 + (i + 1) * z, y0 + (j + 1) * z};
                fillRect(dc, cell, shot_.at(pointer_.x - half + i, pointer_.y - half + j).value_or(offScreen));
            }
        // The centre pixel framed black outside, white inside: seen on any colour.
        RECT centre{x0 + half * z, y0 + half * z, x0 + (half + 1) * z, y0 + (half + 1) * z};
        InflateRect(&centre, b, b);
        frame(dc, centre, b, RGB(0, 0, 0));
        InflateRect(&centre, -b, -b);
        frame(dc, centre, b, RGB(0xFF, 0xFF, 0xFF));
        // The code below the pixels.
        RECT strip{x0, y0 + loupe::pixelsAcross * z + b, r.right - b, r.bottom - b};
        fillRect(dc, strip, RGB(0xFF, 0xFF, 0xFF));
        const std::optional<Colour> centreColour = shot_.at(pointer_.x, pointer_.y);
        if (!centreColour) return;
        const std::wstring code = widen(cssColourText(*centreColour));
        SelectedObject font(dc, fontOrStock(font_ ? static_cast<HFONT>(font_->object) : nullptr));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        DrawTextW(dc, code.c_str(), -1, &strip, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }

    static void frame(HDC dc, const RECT& r, int width, COLORREF colour) {
        fillRect(dc, {r.left, r.top, r.right, r.top + width}, colour);
        fillRect(dc, {r.left, r.bottom - width, r.right, r.bottom}, colour);
        fillRect(dc, {r.left, r.top, r.left + width, r.bottom}, colour);
        fillRect(dc, {r.right - width, r.top, r.right, r.bottom}, colour);
    }
};

// The keys while aiming: Return and Esc end it (through the session's state),
// the arrow keys move the pointer.
void onKey(Session& s, WPARAM key) {
    const int step = keyDown(VK_SHIFT) ? 10 : 1;
    POINT p = s.pointer();
    switch (key) {
    case VK_RETURN: s.state = s.take(); return;
    case VK_ESCAPE: s.state = Session::State::Cancelled; return;
    case VK_LEFT: p.x -= step; break;
    case VK_RIGHT: p.x += step; break;
    case VK_UP: p.y -= step; break;
    case VK_DOWN: p.y += step; break;
    default: return;
    }
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    p.x = std::max<int>(left, std::min<int>(p.x, left + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1));
    p.y = std::max<int>(top, std::min<int>(p.y, top + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1));
    SetCursorPos(p.x, p.y);
    s.pointAt(p);
}

} // namespace

// What a menu that just closed covered is painted again before the screen is
// copied, or the copy would still show it. Hiding the menu only asks for
// that repaint: the windows below (this program's and others') answer it
// in their own time, and a chosen menu item may still be fading out. So the
// program goes on with its messages for a moment first (no input is taken
// from the queue), then paints what is still due and waits for the frame to
// reach the screen.
constexpr DWORD catchUpMs = 150;

void letTheScreenCatchUp() {
    const DWORD start = GetTickCount();
    for (DWORD waited = 0; waited < catchUpMs; waited = GetTickCount() - start) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, catchUpMs - waited, QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            DispatchMessageW(&msg);
        }
    }
    if (HWND main = mainWindow()) RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    // With desktop composition, the frame now drawn reaches the screen.
    static const SystemFunction<HRESULT()> dwmFlush{L"dwmapi.dll", "DwmFlush"};
    if (dwmFlush) dwmFlush();
}

ScreenPick pickFromScreen() {
    // A pick asked for while one runs (by a message its loop dispatches) is none.
    bool& picking = theRuntime().picking;
    if (picking) return {};
    letTheScreenCatchUp();
    const ScreenShot shot;
    if (!shot.taken()) return {ScreenPick::Outcome::NoScreen, 0};
    if (theRuntime().registeredClasses.insert(className).second)
        registerWindowClass({.name = className, .cursor = IDC_CROSS});
    Session session(shot);
    picking = true;
    POINT start;
    GetCursorPos(&start);
    session.pointAt(start);
    if (!session.createWindow()) {
        picking = false;
        return {ScreenPick::Outcome::NoScreen, 0};
    }
    ShowWindow(session.hwnd, SW_SHOWNOACTIVATE);
    UpdateWindow(session.hwnd);
    SetCapture(session.hwnd);
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));

    MSG msg;
    while (session.state == Session::State::Aiming) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the loop above must see the quit too.
            if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
            session.state = Session::State::Cancelled;
            break;
        }
        switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: onKey(session, msg.wParam); continue;
        // No key does anything else meanwhile, nor types.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_DEADCHAR:
        case WM_SYSDEADCHAR: continue;
        default: break;
        }
        DispatchMessageW(&msg);
        // Another window took the mouse (a system box, another program): that ends it.
        if (session.state == Session::State::Aiming && GetCapture() != session.hwnd)
            session.state = Session::State::Cancelled;
    }
    if (GetCapture() == session.hwnd) ReleaseCapture();
    DestroyWindow(session.hwnd);
    picking = false;
    if (session.state != Session::State::Taken) return {};
    return {ScreenPick::Outcome::Taken, session.taken};
}

} // namespace win32
