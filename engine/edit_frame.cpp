// Edit boxes with a client edge: the edge drawn as a line in the skin's colour,
// the focus colour while the box has the focus.
#include "display_scale.h"
#include "kinds.h"
#include "skinned_windows.h"

namespace velmora {

namespace {

void paintEditFrame(HWND h)
{
    RECT wr, edges;
    if (!clientEdges(h, wr, edges)) return;
    int dpi = controlDpi(h);
    int edge = edges.top < edges.left ? edges.top : edges.left;
    if (edge > systemMetric(SM_CXEDGE, dpi)) edge = systemMetric(SM_CXEDGE, dpi);
    if (edge <= 0) return;
    // The outer line scales; a light inner ring stays wherever the edge has room for it.
    int outerWidth = scaled(1, dpi);
    if (outerWidth >= edge && edge > 1) outerWidth = edge - 1;
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    COLORREF outer = colour(GetFocus() == h ? sf::editFrameFocus : sf::editFrame);
    COLORREF inner = mixColour(outer, RGB(255, 255, 255), 190);
    strokeRings(dc, RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top}, edge, ringAll,
                [&](int ring) { return ring < outerWidth ? outer : inner; });
    ReleaseDC(h, dc);
}

} // namespace

LRESULT editProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, WindowState* s)
{
    switch (msg) {
    case WM_NCPAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_STYLECHANGED: {
        LRESULT r = DefSubclassProc(h, msg, wParam, lParam);
        if (stillOurs(h, s) && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) paintEditFrame(h);
        return r;
    }
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

} // namespace velmora
