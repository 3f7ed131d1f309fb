// The preview window itself: its class, its size and place, the pointer, the
// keys, scrolling and the scale. What it draws is in nav_preview_paint.cpp.
#include "platform/win32/nav_preview_window.h"

#include "platform/win32/dpi.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/texts.h"

#include <algorithm>

namespace win32 {

namespace {

constexpr wchar_t className[] = L"QuorvelNavPreview";
constexpr DWORD windowStyle = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;

bool registered() {
    auto& classes = theRuntime().registeredClasses;
    if (classes.contains(className)) return true;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const bool made = registerWindowClass({.name = className,
                                           .style = CS_HREDRAW | CS_VREDRAW,
                                           .icon = LoadIconW(instance, L"DEFAULT_ICON")});
    if (made) classes.insert(className);
    return made;
}

RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
    return work;
}

std::optional<navmodule::Key> moveOf(WPARAM key) {
    switch (key) {
    case VK_LEFT: return navmodule::Key::left;
    case VK_RIGHT: return navmodule::Key::right;
    case VK_UP: return navmodule::Key::up;
    case VK_DOWN: return navmodule::Key::down;
    case VK_HOME: return navmodule::Key::home;
    case VK_END: return navmodule::Key::end;
    default: return std::nullopt;
    }
}

} // namespace

bool NavPreviewWindow::open() {
    if (!registered()) return false;
    HWND owner = mainWindow();
    // Made hidden at the owner's place, then sized for its own monitor's DPI.
    RECT ownerRect{};
    if (owner) GetWindowRect(owner, &ownerRect);
    hwnd = CreateWindowExW(0, className, widen(texts::navigationPreviewTitle).c_str(), windowStyle, ownerRect.left,
                           ownerRect.top, 400, 300, owner, nullptr, GetModuleHandleW(nullptr), creationParameter());
    if (!hwnd) return false;
    dpi_ = dpiOf(hwnd);
    lines_ = lines();
    // As large as the drawing needs, as far as the work area allows, centred in it.
    const navmodule::Layout drawing = layOut();
    RECT outer{0, 0, drawing.width, drawing.height};
    AdjustWindowRectEx(&outer, windowStyle, FALSE, 0);
    const RECT work = workAreaOf(hwnd);
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const int width = std::min<int>(outer.right - outer.left, workWidth);
    const int height = std::min<int>(outer.bottom - outer.top, workHeight);
    const layout::Box place = layout::centredIn({work.left, work.top, workWidth, workHeight}, width, height);
    SetWindowPos(hwnd, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    updateScrollBars();
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return true;
}

void NavPreviewWindow::bringToFront() {
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    SetActiveWindow(hwnd);
}

void NavPreviewWindow::show(NavigationPreview shown) {
    shown_ = std::move(shown);
    contentChanged();
}

// The drawing changed (settings, lines, icons): scroll range, screen reader, repaint.
void NavPreviewWindow::contentChanged() {
    if (!hwnd) return;
    updateScrollBars();
    const std::vector<std::string> now = lines();
    const LONG firstLine = static_cast<LONG>(layOut().parts.size()) + 1;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (i >= lines_.size() || lines_[i] != now[i]) announceNameChange(hwnd, firstLine + static_cast<LONG>(i));
    lines_ = now;
    InvalidateRect(hwnd, nullptr, FALSE);
    // Shown at once, not when the queue next runs dry: a change made while
    // the user drags a slider or holds a key must not wait.
    UpdateWindow(hwnd);
}

void NavPreviewWindow::setState(const navmodule::State& state) {
    if (state == state_) return;
    state_ = state;
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, OBJID_CLIENT, CHILDID_SELF);
}

void NavPreviewWindow::onPointer(POINT client) {
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    const navmodule::Layout drawing = layOut();
    setState(navmodule::pointerState(state_, navmodule::hitTest(drawing, client.x + scroll_.x, client.y + scroll_.y)));
}

bool NavPreviewWindow::onKey(WPARAM key) {
    if (key == VK_ESCAPE) {
        DestroyWindow(hwnd);
        return true;
    }
    const auto move = moveOf(key);
    if (!move) return false;
    setState(navmodule::afterKey(state_, *move));
    return true;
}

void NavPreviewWindow::updateScrollBars() {
    RECT client{};
    GetClientRect(hwnd, &client);
    const navmodule::Layout drawing = layOut();
    const int sizes[2] = {drawing.width, drawing.height};
    const int pages[2] = {client.right, client.bottom};
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
        info.nMin = 0;
        info.nMax = sizes[bar] - 1;
        info.nPage = static_cast<UINT>(std::max(0, pages[bar]));
        LONG& position = bar == SB_HORZ ? scroll_.x : scroll_.y;
        position = std::clamp<LONG>(position, 0, std::max(0, sizes[bar] - pages[bar]));
        info.nPos = position;
        SetScrollInfo(hwnd, bar, &info, TRUE);
    }
}

void NavPreviewWindow::scrollTo(int bar, int position) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(hwnd, bar, &info);
    const int most = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    LONG& current = bar == SB_HORZ ? scroll_.x : scroll_.y;
    current = std::clamp(position, 0, most);
    SetScrollPos(hwnd, bar, current, TRUE);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void NavPreviewWindow::onScroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &info);
    const int step = layout::scaled(navmodule::lineHeight, dpi_);
    int to = info.nPos;
    switch (request) {
    case SB_LINELEFT: to -= step; break;
    case SB_LINERIGHT: to += step; break;
    case SB_PAGELEFT: to -= static_cast<int>(info.nPage); break;
    case SB_PAGERIGHT: to += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = info.nTrackPos; break;
    case SB_LEFT: to = 0; break;
    case SB_RIGHT: to = info.nMax; break;
    default: return;
    }
    scrollTo(bar, to);
}

void NavPreviewWindow::onDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    contentChanged();
}

LRESULT NavPreviewWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (HDC dc = BeginPaint(hwnd, &ps)) {
            RECT client{};
            GetClientRect(hwnd, &client);
            paint(dc, client);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1; // the paint covers every pixel
    case WM_MOUSEMOVE: onPointer({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}); return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        setState({});
        return 0;
    case WM_KEYDOWN:
        if (onKey(wParam)) return 0;
        break;
    case WM_SIZE: updateScrollBars(); InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_HSCROLL: onScroll(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_VSCROLL: onScroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: {
        const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        const int step = 3 * layout::scaled(navmodule::lineHeight, dpi_);
        // Sideways when there is nothing to scroll downwards.
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(hwnd, SB_VERT, &info);
        const bool vertical = info.nMax >= static_cast<int>(info.nPage);
        scrollTo(vertical ? SB_VERT : SB_HORZ, (vertical ? scroll_.y : scroll_.x) - notches * step);
        return 0;
    }
    case iconMessage: contentChanged(); return 0;
    case WM_GETOBJECT: {
        LRESULT result = 0;
        const auto describeWindow = [](HWND window, AccessibleFacts& facts) {
            const auto& self = theRuntime().navPreview;
            if (!self || self->hwnd != window) return false;
            describe(window, *self, facts);
            return true;
        };
        // The window has no default action of its own.
        const auto noAction = [](HWND) { return false; };
        if (answerGetObject(hwnd, wParam, lParam, describeWindow, noAction, result)) return result;
        break;
    }
    case WM_DPICHANGED: onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
    case WM_NCDESTROY: {
        // The object stays until the next opening replaces it; its window is gone.
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        hwnd = nullptr;
        trackingLeave_ = false;
        return result;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void showNavigationPreview(const NavigationPreview& preview) {
    auto& window = theRuntime().navPreview;
    if (window && window->isOpen()) {
        window->show(preview);
        window->bringToFront();
        return;
    }
    // Nothing of an earlier opening is kept: a new window, nothing lit.
    window = std::make_unique<NavPreviewWindow>(preview);
    if (!window->open()) window.reset();
}

bool navigationPreviewOpen() {
    const auto& window = theRuntime().navPreview;
    return window && window->isOpen();
}

void refreshNavigationPreview(const NavigationPreview& preview) {
    if (navigationPreviewOpen()) theRuntime().navPreview->show(preview);
}

} // namespace win32
