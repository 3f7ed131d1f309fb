// Push buttons: a rounded, glossy face in the skin's colours, drawn over the
// system's own drawing wherever the default handler paints directly.
#include "canvas.h"
#include "display_scale.h"
#include "kinds.h"
#include "skinned_windows.h"

namespace velmora {

namespace {

// Composes the whole button in a canvas and blits it once. It draws the face background, then an
// outer rounded rectangle in the border colour, then an inner one inset by the border width that
// carries the body gradient, and last the text and focus rectangle. A default button's border is 2
// scaled pixels; other buttons have 1.
void paintButton(HWND h, HDC dc, const WindowState* s)
{
    RECT cr;
    GetClientRect(h, &cr);
    Canvas c;
    if (!c.open(dc, cr.right, cr.bottom)) return;
    LONG style = GetWindowLongW(h, GWL_STYLE);
    bool pressed = SendMessageW(h, BM_GETSTATE, 0, 0) & BST_PUSHED;
    bool focused = GetFocus() == h;
    bool disabled = !IsWindowEnabled(h);
    bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    int dpi = controlDpi(h);
    c.fill(cr, pixel(colour(sf::face)));
    int radius = scaled(metric(sf::buttonRadius), dpi);
    // At 144 DPI this is MulDiv(1, 144, 96) = 2, and a radius of 4 becomes 6.
    int line = scaled(1, dpi);
    std::uint32_t border = pixel(colour(isDefault ? sf::buttonDefaultBorder : sf::buttonBorder));
    c.fillRound(cr, radius, border, border, 255);
    RECT inner = inset(cr, scaled(isDefault ? 2 : 1, dpi));
    COLORREF body = colour(disabled ? sf::buttonFace : pressed ? sf::buttonPressed : s->hover ? sf::buttonHot : sf::buttonFace);
    // The gloss metric is a percentage turned into the 256 scale. For example, 30 gives 76, so the
    // top edge lies about 30% of the way to white. A pressed button has a flat body.
    COLORREF top = pressed ? body : mixColour(body, RGB(255, 255, 255), metric(sf::buttonGloss) * 256 / 100);
    // The inner radius shrinks by one line so that its curve sits inside the outer one.
    c.fillRound(inner, radius > line ? radius - line : 0, pixel(top), pixel(body), 255);

    // Queried once, for both the accelerator underline and the focus rectangle.
    LRESULT ui = SendMessageW(h, WM_QUERYUISTATE, 0, 0);
    {
        // Text beyond 511 characters is cut off.
        wchar_t text[512];
        int n = GetWindowTextW(h, text, 512);
        FontInDc font(c.dc, controlFont(h));
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, colour(disabled ? sf::buttonTextDisabled : sf::buttonText));
        UINT flags = (ui & UISF_HIDEACCEL) ? DT_HIDEPREFIX : 0;
        LONG align = style & (BS_LEFT | BS_RIGHT | BS_CENTER);
        flags |= align == BS_LEFT ? DT_LEFT : align == BS_RIGHT ? DT_RIGHT : DT_CENTER;
        RECT tr = inset(inner, scaled(2, dpi));
        // Pressed text moves one line down and to the right.
        if (pressed) OffsetRect(&tr, line, line);
        // DT_VCENTER applies only to single lines. Multiline text is therefore measured with
        // DT_CALCRECT and its top moved down by half the free height; text taller than the box
        // keeps its top.
        if (style & BS_MULTILINE) {
            RECT measure = tr;
            DrawTextW(c.dc, text, n, &measure, flags | DT_WORDBREAK | DT_CALCRECT);
            int shift = ((tr.bottom - tr.top) - (measure.bottom - measure.top)) / 2;
            if (shift > 0) tr.top += shift;
            DrawTextW(c.dc, text, n, &tr, flags | DT_WORDBREAK);
        } else {
            DrawTextW(c.dc, text, n, &tr, flags | DT_SINGLELINE | DT_VCENTER);
        }
    }
    if (focused && !(ui & UISF_HIDEFOCUS)) drawFocusRectangle(c.dc, inset(inner, scaled(2, dpi)));
    c.show(dc, 0, 0);
}

// Paints outside WM_PAINT, through GetDC, for state changes the default handler draws directly.
// Hidden windows are skipped.
void repaintButtonNow(HWND h, const WindowState* s)
{
    if (!IsWindowVisible(h)) return;
    HDC dc = GetDC(h);
    if (!dc) return;
    paintButton(h, dc, s);
    ReleaseDC(h, dc);
}

} // namespace

LRESULT buttonProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    // Styles that isPushButtonStyle rejects get only default handling. The check runs on every
    // message, since the style can change.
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
        paintButton(h, reinterpret_cast<HDC>(wParam), s);
        return 0;
    // The canvas covers the whole client area, so erasing is skipped.
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        // armMouseLeave returns true only when it arms tracking, which happens once per stay, so
        // the hot face is drawn once on entry.
        if (armMouseLeave(h, *s, TME_LEAVE)) repaintButtonNow(h, s);
        break;
    case WM_MOUSELEAVE:
        // Once WM_MOUSELEAVE has arrived, hover clears and the next move arms tracking again.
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
        // The repaint runs only if the window still has this state after the default handler.
        if (stillOurs(h, s)) repaintButtonNow(h, s);
        return r;
    }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

} // namespace velmora
