// ColorPicker: a swatch with a drop-down arrow. A click, Space, F4 or Down
// opens a menu of 32 named colours and "其它颜色...", the system's colour dialog.
// Colour codes go in and out as text: Ctrl+V or Shift+Insert pastes one, Ctrl+C
// or Ctrl+Insert copies the picker's, Ctrl+Z takes back the last paste, and the
// context menu offers the same; the pointer resting on it shows its code.
// The eyedropper (the menu's last item, or I) takes a colour from the screen.
#include "platform/win32/controls/control.h"

#include "css/colour_code.h"
#include "css/colour_text.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dpi.h"
#include "platform/win32/eyedropper.h"
#include "platform/win32/gdi.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/system_functions.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/texts.h"

#include <commctrl.h>
#include <commdlg.h>
#include <oleacc.h>

#include <iterator>
#include <optional>
#include <string>

namespace win32 {

namespace {

struct NamedColour {
    const wchar_t* name;
    Colour value;
};

// The drop-down's named colours, in the order they are offered (two columns of sixteen).
constexpr NamedColour namedColours[] = {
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
constexpr UINT namedColourCount = std::size(namedColours);
constexpr UINT copyCodeCommand = 1;
constexpr UINT pasteCodeCommand = 2;
constexpr UINT fromScreenCommand = 3;
constexpr UINT_PTR hintTimer = 1;
constexpr UINT_PTR tipSettleTimer = 2;
constexpr UINT tipSettleMs = 500;
constexpr UINT hintShownMs = 4000;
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
    if (index >= namedColourCount) return;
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

// What the clipboard's text makes of a colour (no text at all is no colour).
ColourCode clipboardColour(HWND owner) {
    std::optional<std::wstring> text = textFromClipboard(owner);
    return text ? parseColourCode(narrow(*text)) : ColourCode{};
}

// A tooltip window of the program, owned by the main window so it goes with it.
HWND makeTooltip(DWORD style) {
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | style,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mainWindow(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tip) SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, scaledPx(300));
    return tip;
}

// A picker as the tool of a tooltip: the whole picker, known by its window.
TTTOOLINFOW toolOf(HWND picker, UINT flags) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | flags;
    tool.hwnd = picker;
    tool.uId = reinterpret_cast<UINT_PTR>(picker);
    return tool;
}

// The pointer resting on a picker shows its colour code: one tooltip for all,
// made when the pointer first comes onto a picker, not while the window starts.
HWND codeTipWindow = nullptr;

HWND codeTip() {
    if (!codeTipWindow) codeTipWindow = makeTooltip(0);
    return codeTipWindow;
}

// No code tip over a menu or dialog a picker opened, nor popping up when it
// closes. The pointer's arrival on the picker has started the tip's delay, a
// click at once does not stop it, and a deactivated tip still shows when that
// delay runs out: so while quiet the tip is told nothing of the pointer and is
// given no text to show, which keeps it hidden whatever its timers do. After
// the menu or dialog closes it stays quiet a moment, and then until the
// pointer has left that picker, as a tool's tip does after a click on it: the
// user is looking at the colour just chosen, not for the code.
struct TipQuietState {
    int open = 0;              // menus and dialogs of the pickers open now
    HWND settling = nullptr;   // the picker whose menu closed last, while its moment runs
};
TipQuietState tipQuiet;

bool codeTipQuiet() { return tipQuiet.open > 0 || tipQuiet.settling; }

// The tip speaks again.
void endCodeTipQuiet() {
    if (tipQuiet.settling) KillTimer(tipQuiet.settling, tipSettleTimer);
    tipQuiet.settling = nullptr;
    HWND tip = codeTipWindow;
    if (!tip) return;
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    // The tip last heard of the pointer on that picker: tell it the pointer
    // is on none, so coming onto a picker again counts as an arrival.
    MSG away{};
    away.hwnd = mainWindow();
    away.message = WM_MOUSEMOVE;
    away.time = GetTickCount();
    GetCursorPos(&away.pt);
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
}

// The moment after a close is over once the pointer is off that picker.
void settleCodeTip() {
    HWND picker = tipQuiet.settling;
    if (!picker || tipQuiet.open > 0) return;
    POINT at;
    if (IsWindow(picker) && GetCursorPos(&at) && WindowFromPoint(at) == picker) return;
    endCodeTipQuiet();
}

struct TipsQuiet {
    explicit TipsQuiet(HWND picker) : picker(picker) {
        if (tipQuiet.open++ > 0) return;
        if (tipQuiet.settling) {
            KillTimer(tipQuiet.settling, tipSettleTimer);
            tipQuiet.settling = nullptr;
        }
        if (HWND tip = codeTipWindow) {
            SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
            SendMessageW(tip, TTM_POP, 0, 0);
        }
    }
    ~TipsQuiet() {
        if (--tipQuiet.open > 0) return;
        tipQuiet.settling = picker;
        // Without a timer the moment cannot be kept: better a tip too soon than none ever.
        if (!SetTimer(picker, tipSettleTimer, tipSettleMs, nullptr)) endCodeTipQuiet();
    }
    TipsQuiet(const TipsQuiet&) = delete;
    TipsQuiet& operator=(const TipsQuiet&) = delete;

private:
    HWND picker;
};

// Once the code tip has shown and gone by itself, the system's tip goes on
// checking every tenth of a second whether the pointer has left the picker
// (under Wine some eighty requests to its server a second, for as long as
// the pointer rests there). So when it goes, it is told the pointer is on no
// picker, which ends those checks, and it hears nothing more from that picker
// until the pointer has been over the window's bare area or another of its
// drawn controls (what lies around every picker): as before, the tip does not
// come back while the pointer stays on the picker it showed for.
HWND tipWentOn = nullptr;

void codeTipWent(HWND picker) {
    POINT at;
    if (!GetCursorPos(&at) || WindowFromPoint(at) != picker) return;
    tipWentOn = picker;
    MSG away{};
    away.hwnd = mainWindow();
    away.message = WM_MOUSEMOVE;
    away.time = GetTickCount();
    away.pt = at;
    SendMessageW(codeTip(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
}

} // namespace

void pointerOver(HWND window) {
    if (window != tipWentOn) tipWentOn = nullptr;
}

namespace {

// The short hints a picker gives when a paste finds no colour: one balloon for
// all, shown beside the picker that speaks, gone after a few seconds or at
// the next thing the user does with it.
HWND hintBalloon() {
    static HWND tip = makeTooltip(TTS_BALLOON);
    return tip;
}

struct ColorPicker final : ControlWindow {
    using ControlWindow::ControlWindow;

    Colour chosen = 0;

    Colour colour() const override { return chosen; }
    void setColour(Colour colour) override { setChosen(colour); }

    // The colour before the last paste or eyedropper, while Ctrl+Z can still bring it back.
    std::optional<Colour> beforeUndoable;
    bool hintShown = false;

    // Known to the code tip since the pointer first came onto this picker.
    bool inCodeTip = false;

    // The code tip hears of the pointer from here rather than by subclassing
    // the picker, which would send every message of the picker (each paint
    // included) through the subclass chain and its window-property reads.
    void relayToCodeTip(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP: {
            if (codeTipQuiet() || tipWentOn == hwnd) return;
            HWND tip = codeTip();
            if (!tip) return;
            if (!inCodeTip) {
                tellCodeTip(TTM_ADDTOOLW);
                inCodeTip = true;
            }
            MSG msg{};
            msg.hwnd = hwnd;
            msg.message = message;
            msg.wParam = wParam;
            msg.lParam = lParam;
            msg.time = static_cast<DWORD>(GetMessageTime());
            const DWORD at = GetMessagePos();
            msg.pt = POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
            SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
            return;
        }
        default: return;
        }
    }
    void showCodeInTip() const {
        if (inCodeTip) tellCodeTip(TTM_UPDATETIPTEXTW);
    }

    // Registers the picker with the code tip, or has it ask for the code
    // again. The tip asks for its text each time it would show.
    void tellCodeTip(UINT message) const {
        HWND tip = codeTip();
        if (!tip) return;
        TTTOOLINFOW tool = toolOf(hwnd, 0);
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tip, message, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // The code to show, or nothing while the tip keeps quiet.
    void giveCodeTipText(NMTTDISPINFOW& info) const {
        info.hinst = nullptr;
        info.lpszText = info.szText;
        info.szText[0] = L'\0';
        if (codeTipQuiet()) return;
        const std::wstring code = widen(cssColourText(chosen));
        lstrcpynW(info.szText, code.c_str(), static_cast<int>(std::size(info.szText)));
    }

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
        case WM_NOTIFY: {
            // The code tip below the picker, never under the pointer, where
            // it would take the click meant for the picker.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (!codeTipWindow || header->hwndFrom != codeTipWindow) return false;
            if (header->code == TTN_GETDISPINFOW) {
                giveCodeTipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
                result = 0;
                return true;
            }
            if (header->code == TTN_POP) {
                codeTipWent(hwnd);
                result = 0;
                return true;
            }
            if (header->code != TTN_SHOW) return false;
            RECT r;
            GetWindowRect(hwnd, &r);
            SetWindowPos(header->hwndFrom, nullptr, r.left, r.bottom + scaledPx(2), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            result = TRUE;
            return true;
        }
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

    void setChosen(Colour colour) {
        Colour before = chosen;
        chosen = colour & 0x00FFFFFF;
        // Only a paste or a colour from the screen can be taken back, and only
        // until the colour changes otherwise.
        beforeUndoable.reset();
        repaintNow();
        showCodeInTip();
        if (chosen != before) announceValueChange(hwnd);
    }

    // The picker's own keys; true when the key was one of them.
    bool onKey(UINT key) {
        const bool ctrl = keyDown(VK_CONTROL), shift = keyDown(VK_SHIFT), alt = keyDown(VK_MENU);
        if (alt) return false;
        if (!ctrl && !shift && (key == VK_SPACE || key == VK_F4 || key == VK_DOWN)) {
            // The space typed with the key would reach the drop-down's own loop
            // and close it at once, as a choice of no item.
            MSG typed;
            if (key == VK_SPACE && PeekMessageW(&typed, hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE) && typed.wParam == L' ')
                PeekMessageW(&typed, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE);
            dropDown();
            return true;
        }
        if ((ctrl && !shift && key == 'V') || (shift && !ctrl && key == VK_INSERT)) {
            pasteCode();
            return true;
        }
        if (ctrl && !shift && (key == 'C' || key == VK_INSERT)) {
            copyCode();
            return true;
        }
        if (ctrl && !shift && key == 'Z') {
            undoPaste();
            return true;
        }
        if (!ctrl && !shift && key == 'I') {
            takeFromScreen();
            return true;
        }
        if (!ctrl && !shift && key == VK_APPS) {
            showContextMenu(std::nullopt);
            return true;
        }
        return false;
    }

    void pasteCode() {
        const ColourCode code = clipboardColour(hwnd);
        switch (code.kind) {
        case ColourCode::Kind::Colour: {
            setChosenUndoably(code.colour);
            return;
        }
        case ColourCode::Kind::Transparent: showHint(L"不支持透明颜色"); return;
        case ColourCode::Kind::NotAColour: showHint(L"剪贴板里没有颜色代码"); return;
        }
    }

    // A change that Ctrl+Z right after it takes back.
    void setChosenUndoably(Colour colour) {
        const Colour before = chosen;
        setChosen(colour);
        beforeUndoable = before;
    }

    void takeFromScreen() {
        ScreenPick pick;
        {
            // No code tip over the loupe, nor as it closes.
            TipsQuiet quiet(hwnd);
            pick = pickFromScreen();
        }
        switch (pick.outcome) {
        case ScreenPick::Outcome::Taken: setChosenUndoably(pick.colour); return;
        case ScreenPick::Outcome::Cancelled: return;
        case ScreenPick::Outcome::NoScreen: showHint(L"无法读取屏幕画面，颜色未改变"); return;
        }
    }

    void copyCode() {
        if (!putTextOnClipboard(hwnd, widen(cssColourText(chosen)))) showHint(widen(texts::copyFailed));
    }

    void undoPaste() {
        if (!beforeUndoable) return;
        const Colour before = *beforeUndoable;
        setChosen(before);
    }

    // A balloon below the picker's middle, pointing at it.
    void showHint(const std::wstring& text) {
        HWND tip = hintBalloon();
        if (!tip) return;
        hideHint();
        TTTOOLINFOW tool = toolOf(hwnd, TTF_TRACK | TTF_ABSOLUTE);
        std::wstring copy = text;
        tool.lpszText = copy.data();
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        RECT r;
        GetWindowRect(hwnd, &r);
        SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM((r.left + r.right) / 2, r.bottom));
        SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
        hintShown = true;
        SetTimer(hwnd, hintTimer, hintShownMs, nullptr);
    }

    void hideHint() {
        if (!hintShown) return;
        hintShown = false;
        KillTimer(hwnd, hintTimer);
        HWND tip = hintBalloon();
        TTTOOLINFOW tool = toolOf(hwnd, TTF_TRACK | TTF_ABSOLUTE);
        SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
        SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    // Copy and paste of the colour code, at the pointer or, from the keyboard,
    // below the picker; paste only when the clipboard holds a colour.
    void showContextMenu(std::optional<POINT> at) {
        SetFocus(hwnd);
        POINT p;
        if (at) {
            p = *at;
        } else {
            RECT r;
            GetWindowRect(hwnd, &r);
            p = {r.left, r.bottom};
        }
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, copyCodeCommand, L"复制颜色代码");
        const bool canPaste = clipboardColour(hwnd).kind == ColourCode::Kind::Colour;
        TipsQuiet quiet(hwnd);
        AppendMenuW(menu, MF_STRING | (canPaste ? 0 : MF_GRAYED), pasteCodeCommand, L"粘贴颜色代码");
        AppendMenuW(menu, MF_STRING, fromScreenCommand, L"屏幕取色");
        UINT command = static_cast<UINT>(TrackPopupMenuEx(
            menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, p.x, p.y, hwnd, nullptr));
        DestroyMenu(menu);
        if (command == copyCodeCommand) copyCode();
        else if (command == pasteCodeCommand) pasteCode();
        else if (command == fromScreenCommand) takeFromScreen();
    }

    void chooseMoreColours() {
        static COLORREF custom[16] = {};
        CHOOSECOLORW cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = mainWindow();
        cc.rgbResult = chosen;
        cc.lpCustColors = custom;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
        // The dialog's library is loaded at its first use, not at every start.
        static const SystemFunction<BOOL(CHOOSECOLORW*)> chooseColour{L"comdlg32.dll", "ChooseColorW"};
        if (!chooseColour) {
            showMessageBox(L"无法打开颜色对话框：系统的 comdlg32.dll 无法载入。颜色未改变。", L"错误");
            return;
        }
        // Cancelling keeps the colour the picker had.
        TipsQuiet quiet(hwnd);
        if (chooseColour(&cc)) setChosen(cc.rgbResult);
    }

    void dropDown() {
        HMENU menu = CreatePopupMenu();
        for (UINT i = 0; i < namedColourCount; ++i) {
            UINT flags = MF_OWNERDRAW | (i > 0 && i % 16 == 0 ? MF_MENUBARBREAK : 0);
            AppendMenuW(menu, flags, firstColourCommand + i, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(i)));
        }
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, moreColoursCommand, L"其它颜色...");
        RECT r;
        GetWindowRect(hwnd, &r);
        TipsQuiet quiet(hwnd);
        UINT command = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, r.left,
                             r.bottom, hwnd, nullptr));
        DestroyMenu(menu);
        if (command >= firstColourCommand && command < firstColourCommand + namedColourCount)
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
