// Tab controls without buttons, vertical or bottom tabs or owner drawing: the
// items as rounded tabs, the selected one raised and joined to the page body.
#include "canvas.h"
#include "display_scale.h"
#include "kinds.h"
#include "skinned_windows.h"

namespace velmora {

namespace {

struct ClipContext { HDC dc; HWND self; RECT selfRect; };

// Child windows and overlapping siblings keep their pixels: the tab control is
// often created without clipping styles, with page controls laid over it.
BOOL CALLBACK excludeWindow(HWND w, LPARAM p)
{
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

bool itemRect(HWND h, int i, RECT& r) { return SendMessageW(h, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) != 0; }

// Where the row of items ends and the page body begins; 0 without items.
int tabStripBottom(HWND h, int count)
{
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (itemRect(h, i, r) && r.bottom > bottom) bottom = r.bottom;
    }
    return bottom;
}

void drawTabs(Canvas& c, HWND h, const WindowState* s, int count, int selected, int dpi, RECT& selectedRect)
{
    int radius = scaled(metric(sf::tabRadius), dpi);
    int line = scaled(1, dpi), rise = scaled(2, dpi);
    std::uint32_t border = pixel(colour(sf::tabBorder));
    // The selected tab last, over its neighbours.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            bool isSelected = i == selected;
            if (isSelected != (pass == 1)) continue;
            RECT r;
            if (!itemRect(h, i, r)) continue;
            if (isSelected) {
                r = RECT{r.left - rise, r.top - rise, r.right + rise, r.bottom + line};
                selectedRect = r;
            }
            c.fillRound(r, radius, border, border, 255, false);
            RECT inner = {r.left + line, r.top + line, r.right - line, isSelected ? r.bottom : r.bottom - line};
            std::uint32_t fill = pixel(colour(isSelected ? sf::tabSelected : i == s->hotTab ? sf::tabHot : sf::tabFace));
            c.fillRound(inner, radius > line ? radius - line : 0, fill, fill, 255, false);
        }

    FontInDc font(c.dc, controlFont(h));
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, colour(sf::tabText));
    for (int i = 0; i < count; ++i) {
        RECT r;
        if (!itemRect(h, i, r)) continue;
        wchar_t text[128] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(h, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        if (i == selected) OffsetRect(&r, 0, -line);
        DrawTextW(c.dc, item.pszText, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
}

void paintTab(HWND h, HDC dc, const WindowState* s, Keep keep)
{
    RECT cr;
    GetClientRect(h, &cr);
    Canvas c;
    if (!c.open(dc, cr.right, cr.bottom)) return;
    int count = int(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    int selected = int(SendMessageW(h, TCM_GETCURSEL, 0, 0));
    int dpi = controlDpi(h);
    int line = scaled(1, dpi);
    c.fill(cr, pixel(colour(sf::face)));
    RECT body = {0, tabStripBottom(h, count), cr.right, cr.bottom};
    c.fill(body, pixel(colour(sf::tabBorder)));
    c.fill(inset(body, line), pixel(colour(sf::tabSelected)));

    RECT selectedRect = {0, 0, 0, 0};
    drawTabs(c, h, s, count, selected, dpi, selectedRect);
    if (GetFocus() == h && selected >= 0 && !(SendMessageW(h, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS))
        drawFocusRectangle(c.dc, inset(selectedRect, scaled(3, dpi)));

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
            EnumChildWindows(GetAncestor(h, GA_PARENT), excludeWindow, reinterpret_cast<LPARAM>(&ctx));
        }
    }
    c.show(dc, 0, 0);
    RestoreDC(dc, saved);
}

// The row of items and the raised selected tab's reach below it.
void invalidateTabStrip(HWND h)
{
    RECT cr;
    GetClientRect(h, &cr);
    int count = int(SendMessageW(h, TCM_GETITEMCOUNT, 0, 0));
    RECT strip = {0, 0, cr.right, tabStripBottom(h, count) + scaled(2, controlDpi(h))};
    InvalidateRect(h, &strip, FALSE);
}

void setHotTab(HWND h, WindowState* s, int item)
{
    if (item == s->hotTab) return;
    s->hotTab = item;
    invalidateTabStrip(h);
}

} // namespace

LRESULT tabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    if (!isPlainTabStyle(GetWindowLongW(h, GWL_STYLE))) return DefSubclassProc(h, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = wParam ? reinterpret_cast<HDC>(wParam) : BeginPaint(h, &ps);
        const bool clipsChildren = (GetWindowLongW(h, GWL_STYLE) & WS_CLIPCHILDREN) != 0;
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
        TCHITTESTINFO hit = {{short(LOWORD(lParam)), short(HIWORD(lParam))}, 0};
        setHotTab(h, s, int(SendMessageW(h, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))));
        armMouseLeave(h, *s, TME_LEAVE);
        break;
    }
    case WM_MOUSELEAVE:
        s->hover = false;
        setHotTab(h, s, -1);
        break;
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

} // namespace velmora
