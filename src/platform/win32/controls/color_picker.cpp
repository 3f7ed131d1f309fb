// The colour picker itself: its swatch, its messages and its colour. What it
// opens, the keys it takes and the tip it shows are in the files named in
// color_picker.h.
#include "platform/win32/controls/color_picker.h"

#include "css/colour_text.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/text.h"

#include <oleacc.h>

namespace win32 {

namespace {

constexpr int pickerArrowWidth = 16;

} // namespace

// Spoken as a combo box: a value that is read out, with a list of choices behind it.
void ColorPicker::describe(AccessibleFacts& facts) const {
    facts.name = widen(layout::nameForScreenReader(*spec));
    facts.value = widen(cssColourText(chosen));
    facts.role = ROLE_SYSTEM_COMBOBOX;
    facts.states = STATE_SYSTEM_HASPOPUP;
}

CreateArgs ColorPicker::createArgs() const {
    return {.className = L"QuorvelColorPicker", .ownClass = true, .classStyle = CS_DBLCLKS,
            .style = WS_TABSTOP, .exStyle = WS_EX_NOPARENTNOTIFY};
}

void ColorPicker::onPaint(HDC dc, const RECT& rc) {
    fillRect(dc, rc, GetSysColor(COLOR_WINDOW));
    RECT r = rc;
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    RECT arrow = r;
    arrow.left = arrow.right - scaledPx(pickerArrowWidth);
    DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLDOWN);
    RECT swatch = r;
    swatch.right = arrow.left;
    InflateRect(&swatch, -scaledPx(2), -scaledPx(2));
    fillRect(dc, swatch, chosen);
    if (GetFocus() == hwnd) {
        RECT focus = swatch;
        InflateRect(&focus, scaledPx(1), scaledPx(1));
        DrawFocusRect(dc, &focus);
    }
}

bool ColorPicker::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    relayToCodeTip(message, wParam, lParam);
    switch (message) {
    // A second click soon after the first (its drop-down just closed) is a
    // click too, not a double click that does nothing.
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
        hideHint();
        SetFocus(hwnd);
        dropDown();
        result = 0;
        return true;
    case WM_GETDLGCODE: {
        // Down opens the drop-down: the dialog navigation must not take it
        // to move the focus. The other arrows still move it.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        const bool down = key && key->message == WM_KEYDOWN && key->wParam == VK_DOWN;
        result = DLGC_WANTCHARS | (down ? DLGC_WANTARROWS : 0);
        return true;
    }
    case WM_KEYDOWN:
        hideHint();
        if (!onKey(static_cast<UINT>(wParam))) return false;
        result = 0;
        return true;
    case WM_SYSKEYDOWN:
        // Shift+F10 opens the context menu, as everywhere in Windows.
        if (wParam != VK_F10 || !keyDown(VK_SHIFT)) return false;
        hideHint();
        showContextMenu(std::nullopt);
        result = 0;
        return true;
    case WM_KEYUP:
        // The menu key's menu opened at its press.
        if (wParam != VK_APPS) return false;
        result = 0;
        return true;
    case WM_CONTEXTMENU: {
        hideHint();
        std::optional<POINT> at;
        if (lParam != -1) at = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        showContextMenu(at);
        result = 0;
        return true;
    }
    case WM_NOTIFY: return onCodeTipNotify(*reinterpret_cast<const NMHDR*>(lParam), lParam, result);
    case WM_TIMER:
        if (wParam == tipSettleTimer) {
            settleCodeTip();
            result = 0;
            return true;
        }
        if (wParam != hintTimer) return false;
        hideHint();
        result = 0;
        return true;
    case WM_KILLFOCUS:
        hideHint();
        InvalidateRect(hwnd, nullptr, FALSE);
        return false;
    case WM_SETFOCUS:
        // The focus rectangle comes and goes; the window's default handling still follows.
        InvalidateRect(hwnd, nullptr, FALSE);
        return false;
    case WM_MEASUREITEM:
        measureColourItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    case WM_DRAWITEM:
        drawColourItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    default: return false;
    }
}

void ColorPicker::setChosen(Colour colour) {
    Colour before = chosen;
    chosen = colourOnly(colour);
    // Only a paste or a colour from the screen can be taken back, and only
    // until the colour changes otherwise.
    beforeUndoable.reset();
    repaintNow();
    showCodeInTip();
    if (chosen == before) return;
    announceValueChange(hwnd);
    fire(bindings::Event::Changed);
}

std::unique_ptr<ControlWindow> makeColorPicker(const layout::Control& spec) {
    return std::make_unique<ColorPicker>(spec);
}

} // namespace win32
