// The window procedure of top-level frames: hit-testing, the caption buttons,
// and sizing the caption and frame where the system lays them out at another
// DPI than the window's (a per-monitor window on Windows 8.1, or before its frame
// has caught up with WM_DPICHANGED).
#include "frame.h"

#include "display_scale.h"
#include "kinds.h"
#include "skinned_windows.h"

namespace velmora {

namespace {

// The frame's geometry and a point on the screen in window coordinates.
bool frameAt(HWND h, const WindowState* s, POINT screen, FrameGeometry& f, POINT& p)
{
    RECT wr;
    if (!frameGeometry(h, s, f) || !GetWindowRect(h, &wr)) return false;
    p = POINT{screen.x - wr.left, screen.y - wr.top};
    return true;
}

int captionButtonAt(HWND h, const WindowState* s, POINT screen)
{
    FrameGeometry f;
    POINT p;
    if (!frameAt(h, s, screen, f, p)) return 0;
    for (int i = 0; i < f.buttons; ++i)
        if (PtInRect(&f.buttonRect[i], p)) return f.buttonCode[i];
    return 0;
}

// Hit-testing of a frame the engine sized itself, where the system's own would
// go by another caption height. The system menu answers on a square at the
// caption's left, the sizing corners reach as far as the caption is high.
LRESULT frameHitTest(HWND h, const WindowState* s, POINT screen)
{
    FrameGeometry f;
    POINT p;
    if (!frameAt(h, s, screen, f, p)) return HTNOWHERE;
    if (p.x < 0 || p.y < 0 || p.x >= f.w || p.y >= f.h) return HTNOWHERE;
    if (p.x >= f.border && p.x < f.w - f.border && p.y >= f.top && p.y < f.h - f.bottomBorder) return HTCLIENT;
    if (PtInRect(&f.caption, p)) {
        for (int i = 0; i < f.buttons; ++i)
            if (PtInRect(&f.buttonRect[i], p)) return f.buttonCode[i];
        int capH = f.caption.bottom - f.caption.top;
        if (f.icon && p.x < f.caption.left + capH - 1) return HTSYSMENU;
        return HTCAPTION;
    }
    if (!(f.style & WS_THICKFRAME)) return HTBORDER;
    int corner = f.top - 1;
    bool left = p.x < f.border, right = p.x >= f.w - f.border;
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

bool styleInsets(HWND h, int dpi, RECT& a)
{
    return frameInsets(GetWindowLongW(h, GWL_STYLE), GetWindowLongW(h, GWL_EXSTYLE), dpi, a);
}

// Sets the client area of a plain frame from the caption and frame at the
// window's DPI when the default handler laid them out otherwise. lParam's first
// rectangle is the proposed window rectangle in both forms of the message.
LRESULT frameCalcSize(HWND h, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    auto* r = reinterpret_cast<RECT*>(lParam);
    RECT proposed = *r;
    LRESULT result = DefSubclassProc(h, WM_NCCALCSIZE, wParam, lParam);
    if (!stillOurs(h, s)) return result;
    s->ownFrame = false;
    RECT a;
    if (!plainStyle(h) || !styleInsets(h, s->dpi, a)) return result;
    RECT ours = {proposed.left - a.left, proposed.top - a.top, proposed.right - a.right, proposed.bottom - a.bottom};
    if (ours.right < ours.left) ours.right = ours.left;
    if (ours.bottom < ours.top) ours.bottom = ours.top;
    if (EqualRect(r, &ours)) return result;
    *r = ours;
    s->ownFrame = true;
    return 0;
}

// A plain frame whose caption and frame are not yet those at its DPI.
bool frameOutOfStep(HWND h, const WindowState* s)
{
    RECT wr, edges, a;
    if (!plainStyle(h) || !clientEdges(h, wr, edges) || !styleInsets(h, s->dpi, a)) return false;
    return edges.left != -a.left || edges.top != -a.top || edges.right != a.right || edges.bottom != a.bottom;
}

bool isCaptionCode(LRESULT code)
{
    return code == HTCAPTION || code == HTCLOSE || code == HTMINBUTTON || code == HTMAXBUTTON || code == HTHELP;
}

bool isCaptionButtonCode(WPARAM code) { return code == HTCLOSE || code == HTMINBUTTON || code == HTMAXBUTTON; }

// Presses a caption button the way the system does: the button shows pressed while
// the pointer stays on it, and releasing on it sends the command.
void trackCaptionButton(HWND h, WindowState* s, int code)
{
    s->pressed = code;
    s->hot = code;
    paintFrame(h, s);
    SetCapture(h);
    bool over = true;
    POINT screen = {0, 0};
    while (GetCapture() == h) {
        MSG m;
        if (!PeekMessageW(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_MOUSE | QS_SENDMESSAGE);
            continue;
        }
        screen = m.pt;
        if (m.hwnd == h) {
            screen = POINT{short(LOWORD(m.lParam)), short(HIWORD(m.lParam))};
            ClientToScreen(h, &screen);
        }
        bool now = captionButtonAt(h, s, screen) == code;
        if (m.message == WM_LBUTTONUP) {
            over = now;
            break;
        }
        if (m.message == WM_MOUSEMOVE && now != over) {
            over = now;
            s->pressed = over ? code : 0;
            paintFrame(h, s);
        }
    }
    if (GetCapture() == h) ReleaseCapture();
    else over = false;
    if (!stillOurs(h, s)) return;
    s->pressed = 0;
    s->hot = over ? code : 0;
    paintFrame(h, s);
    if (!over) return;
    WPARAM command = code == HTCLOSE ? SC_CLOSE : code == HTMINBUTTON ? SC_MINIMIZE : IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE;
    if (command == SC_MINIMIZE || command == SC_CLOSE) s->hot = 0;
    SendMessageW(h, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
}

bool faceClassBrush(HWND h)
{
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(h, GCLP_HBRBACKGROUND));
    return brush == reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1) || brush == GetSysColorBrush(COLOR_BTNFACE);
}

} // namespace

void recalcFrame(HWND h)
{
    SetWindowPos(h, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void refitFrames()
{
    for (int i = 0; i < engine.count; ++i) {
        WindowState* s = engine.windows[i];
        if (s->kind != WindowKind::frame) continue;
        if (!engine.enabled || !engine.skin) {
            if (s->ownFrame) {
                s->ownFrame = false;
                recalcFrame(s->hwnd);
            }
        } else if (frameOutOfStep(s->hwnd, s)) {
            recalcFrame(s->hwnd);
        }
    }
}

LRESULT frameProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    switch (msg) {
    case WM_NCPAINT: {
        if (IsIconic(h)) break;
        FrameGeometry f;
        if (!frameGeometry(h, s, f)) break;
        if (!f.plain) DefSubclassProc(h, msg, wParam, lParam);  // menu, scroll bars, client edge
        if (stillOurs(h, s)) paintFrame(h, s);
        return 0;
    }
    case WM_NCACTIVATE: {
        if (IsIconic(h)) break;
        s->active = wParam != 0;
        // -1 keeps the default handler from painting the caption over ours.
        LRESULT r = DefSubclassProc(h, msg, wParam, -1);
        if (stillOurs(h, s)) paintFrame(h, s);
        return r;
    }
    case WM_NCCALCSIZE:
        return frameCalcSize(h, wParam, lParam, s);
    case WM_NCHITTEST: {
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
        return r == HTCAPTION ? r : HTCAPTION;
    }
    case WM_DPICHANGED: {
        // The window takes the suggested rectangle itself; the engine draws at the
        // new DPI from now on and makes sure the frame is recomputed even when the
        // window keeps its size.
        if (LOWORD(wParam)) s->dpi = LOWORD(wParam);
        captionFont(s->dpi);
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (stillOurs(h, s)) {
            if (frameOutOfStep(h, s)) recalcFrame(h);
            redrawWindow(h, true);
        }
        return r;
    }
    case WM_NCMOUSEMOVE: {
        int code = isCaptionButtonCode(wParam) ? int(wParam) : 0;
        if (code != s->hot) {
            s->hot = code;
            paintFrame(h, s);
        }
        armMouseLeave(h, *s, TME_LEAVE | TME_NONCLIENT);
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
        if (isCaptionButtonCode(wParam)) {
            trackCaptionButton(h, s, int(wParam));
            return 0;
        }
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
        if (faceClassBrush(h)) {
            RECT r;
            GetClientRect(h, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, engine.faceBrush);
            return 1;
        }
        break;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
        // Only where the answer would have been the system's grey face.
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (!stillOurs(h, s) || reinterpret_cast<HBRUSH>(r) != GetSysColorBrush(COLOR_BTNFACE)) return r;
        if (msg == WM_CTLCOLORSTATIC && !sameClass(reinterpret_cast<HWND>(lParam), L"Static")) return r;
        SetBkColor(reinterpret_cast<HDC>(wParam), colour(sf::face));
        return reinterpret_cast<LRESULT>(engine.faceBrush);
    }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

} // namespace velmora
