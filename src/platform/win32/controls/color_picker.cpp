// ColorPicker: a swatch with a drop-down arrow. A click, Space, F4 or Down
// opens a menu of 32 named colours and "其它颜色...", the system's colour dialog.
#include "platform/win32/controls/control.h"

#include "css/colour_text.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"

#include <commdlg.h>
#include <oleacc.h>

namespace win32 {

namespace {

struct NamedColour {
    const wchar_t* name;
    Colour value;
};

// The drop-down's 32 named colours, in the order they are offered.
constexpr NamedColour namedColours[32] = {
    {L"黑色", rgb(0x00, 0x00, 0x00)},   {L"白色", rgb(0xFF, 0xFF, 0xFF)},   {L"红色", rgb(0xFF, 0x00, 0x00)},
    {L"栗色", rgb(0x80, 0x00, 0x00)},   {L"绿色", rgb(0x00, 0x80, 0x00)},   {L"酸橙色", rgb(0x00, 0xFF, 0x00)},
    {L"蓝色", rgb(0x00, 0x00, 0xFF)},   {L"海军蓝", rgb(0x00, 0x00, 0x80)}, {L"黄色", rgb(0xFF, 0xFF, 0x00)},
    {L"橄榄色", rgb(0x80, 0x80, 0x00)}, {L"紫色", rgb(0x80, 0x00, 0x80)},   {L"洋红", rgb(0xFF, 0x00, 0xFF)},
    {L"青色", rgb(0x00, 0xFF, 0xFF)},   {L"水鸭色", rgb(0x00, 0x80, 0x80)}, {L"灰色", rgb(0x80, 0x80, 0x80)},
    {L"银色", rgb(0xC0, 0xC0, 0xC0)},   {L"橙色", rgb(0xFF, 0xA5, 0x00)},   {L"粉红", rgb(0xFF, 0xC0, 0xCB)},
    {L"棕色", rgb(0xA5, 0x2A, 0x2A)},   {L"金色", rgb(0xFF, 0xD7, 0x00)},   {L"天蓝", rgb(0x87, 0xCE, 0xEB)},
    {L"深灰", rgb(0x40, 0x40, 0x40)},   {L"浅灰", rgb(0xD3, 0xD3, 0xD3)},   {L"巧克力色", rgb(0xD2, 0x69, 0x1E)},
    {L"珊瑚色", rgb(0xFF, 0x7F, 0x50)}, {L"靛青", rgb(0x4B, 0x00, 0x82)},   {L"紫罗兰", rgb(0xEE, 0x82, 0xEE)},
    {L"卡其色", rgb(0xF0, 0xE6, 0x8C)}, {L"番茄红", rgb(0xFF, 0x63, 0x47)}, {L"海绿", rgb(0x2E, 0x8B, 0x57)},
    {L"钢蓝", rgb(0x46, 0x82, 0xB4)},   {L"米色", rgb(0xF5, 0xF5, 0xDC)},
};
constexpr UINT firstColourCommand = 100;
constexpr UINT moreColoursCommand = 200;
constexpr int colourItemHeight = 20;
constexpr int colourItemWidth = 110;
constexpr int pickerArrowWidth = 16;

void measureColourItem(MEASUREITEMSTRUCT& m) {
    m.itemWidth = scaledPx(colourItemWidth);
    m.itemHeight = scaledPx(colourItemHeight);
}

void drawColourItem(const DRAWITEMSTRUCT& d) {
    UINT index = d.itemID - firstColourCommand;
    if (index >= 32) return;
    bool selected = d.itemState & ODS_SELECTED;
    RECT r = d.rcItem;
    fillRect(d.hDC, r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    RECT swatch{r.left + scaledPx(3), r.top + scaledPx(3), r.left + scaledPx(27), r.bottom - scaledPx(3)};
    fillRect(d.hDC, swatch, RGB(0x80, 0x80, 0x80));
    InflateRect(&swatch, -scaledPx(1), -scaledPx(1));
    fillRect(d.hDC, swatch, namedColours[index].value);
    RECT text{r.left + scaledPx(32), r.top, r.right - scaledPx(2), r.bottom};
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawTextW(d.hDC, namedColours[index].name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

struct ColorPicker final : ControlWindow {
    using ControlWindow::ControlWindow;

    Colour chosen = 0;

    Colour colour() const override { return chosen; }

    // Spoken as a combo box: a value that is read out, with a list of choices behind it.
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override {
        facts.name = widen(layout::nameForScreenReader(*spec));
        facts.value = widen(cssColourText(chosen));
        facts.role = ROLE_SYSTEM_COMBOBOX;
        facts.states = STATE_SYSTEM_HASPOPUP;
    }

    CreateArgs createArgs() const override {
        return {.className = L"QuorvelColorPicker", .ownClass = true, .classStyle = CS_DBLCLKS,
                .style = WS_TABSTOP, .exStyle = WS_EX_NOPARENTNOTIFY};
    }

    void onPaint(HDC dc, const RECT& rc) override {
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

    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        switch (message) {
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            dropDown();
            result = 0;
            return true;
        case WM_GETDLGCODE: result = DLGC_WANTCHARS; return true;
        case WM_KEYDOWN:
            if (wParam != VK_SPACE && wParam != VK_F4 && wParam != VK_DOWN) return false;
            dropDown();
            result = 0;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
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

    void setChosen(Colour colour) {
        Colour before = chosen;
        chosen = colour & 0x00FFFFFF;
        repaintNow();
        if (chosen != before) announceValueChange(hwnd);
    }

    void chooseMoreColours() {
        static COLORREF custom[16] = {};
        CHOOSECOLORW cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = mainWindow();
        cc.rgbResult = chosen;
        cc.lpCustColors = custom;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
        // Cancelling keeps the colour the picker had.
        if (ChooseColorW(&cc)) setChosen(cc.rgbResult);
    }

    void dropDown() {
        HMENU menu = CreatePopupMenu();
        for (UINT i = 0; i < 32; ++i) {
            UINT flags = MF_OWNERDRAW | (i > 0 && i % 16 == 0 ? MF_MENUBARBREAK : 0);
            AppendMenuW(menu, flags, firstColourCommand + i, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(i)));
        }
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, moreColoursCommand, L"其它颜色...");
        RECT r;
        GetWindowRect(hwnd, &r);
        UINT command = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, r.left,
                             r.bottom, hwnd, nullptr));
        DestroyMenu(menu);
        if (command >= firstColourCommand && command < firstColourCommand + 32)
            setChosen(namedColours[command - firstColourCommand].value);
        else if (command == moreColoursCommand)
            chooseMoreColours();
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeColorPicker(const layout::Control& spec) {
    return std::make_unique<ColorPicker>(spec);
}

} // namespace win32
