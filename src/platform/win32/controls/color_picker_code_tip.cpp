// The code tip: the pointer resting on a picker shows its colour code, below
// the picker. One tooltip for all pickers, made when the pointer first comes
// onto one, not while the window starts.
#include "platform/win32/controls/color_picker.h"

#include "css/colour_text.h"
#include "platform/win32/dpi.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"

#include <iterator>

namespace win32 {

namespace {

constexpr UINT tipSettleMs = 500;

// What every picker's code tip shares while the program runs is the
// runtime's (Runtime::codeTip).
CodeTip& tipState() { return theRuntime().codeTip; }

// No code tip over a menu or dialog a picker opened, nor popping up when it
// closes. The pointer's arrival on the picker has started the tip's delay, a
// click at once does not stop it, and a deactivated tip still shows when that
// delay runs out: so while quiet the tip is told nothing of the pointer and is
// given no text to show, which keeps it hidden whatever its timers do. After
// the menu or dialog closes it stays quiet a moment, and then until the
// pointer has left that picker, as a tool's tip does after a click on it: the
// user is looking at the colour just chosen, not for the code (CodeTip's
// menusOpen and settling).

// Once the code tip has shown and gone by itself, the system's tip goes on
// checking every tenth of a second whether the pointer has left the picker
// (under Wine some eighty requests to its server a second, for as long as
// the pointer rests there). So when it goes, it is told the pointer is on no
// picker, which ends those checks, and it hears nothing more from that picker
// until the pointer has been over the window's bare area or another of its
// drawn controls (what lies around every picker): as before, the tip does not
// come back while the pointer stays on the picker it showed for (CodeTip's wentOn).

HWND codeTip() {
    HWND& tip = tipState().window;
    if (!tip) tip = ColorPicker::makeTooltip(0);
    return tip;
}

bool codeTipQuiet() { return tipState().menusOpen > 0 || tipState().settling; }

// Tells the tip the pointer is on no picker: a move over the main window,
// which is none of its tools.
void relayPointerAway(HWND tip, POINT at) {
    MSG away{};
    away.hwnd = mainWindow();
    away.message = WM_MOUSEMOVE;
    away.time = GetTickCount();
    away.pt = at;
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&away));
}

// The tip speaks again.
void endCodeTipQuiet() {
    if (tipState().settling) KillTimer(tipState().settling, ColorPicker::tipSettleTimer);
    tipState().settling = nullptr;
    HWND tip = tipState().window;
    if (!tip) return;
    SendMessageW(tip, TTM_ACTIVATE, TRUE, 0);
    // The tip last heard of the pointer on that picker: tell it the pointer
    // is on none, so coming onto a picker again counts as an arrival.
    POINT at{};
    GetCursorPos(&at);
    relayPointerAway(tip, at);
}

void codeTipWent(HWND picker) {
    POINT at;
    if (!GetCursorPos(&at) || WindowFromPoint(at) != picker) return;
    tipState().wentOn = picker;
    relayPointerAway(codeTip(), at);
}

// The pointer moved over one of the window's own controls, or over its bare area (nullptr).
void pointerMoved(HWND over) {
    if (over != tipState().wentOn) tipState().wentOn = nullptr;
}

} // namespace

HWND ColorPicker::makeTooltip(DWORD style) {
    // Owned by the main window, so it goes with it.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP | style,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, mainWindow(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tip) SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, scaledPx(300));
    return tip;
}

// The whole picker, known by its window.
TTTOOLINFOW ColorPicker::asTool(UINT flags) const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | flags;
    tool.hwnd = hwnd;
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd);
    return tool;
}

// The tip follows the pointer from control to control: a picker it went
// quiet on is forgotten once the pointer has been anywhere else.
void ColorPicker::onCreated() { listenToPointer(pointerMoved); }

// The moment after a close is over once the pointer is off that picker.
void ColorPicker::settleCodeTip() {
    HWND picker = tipState().settling;
    if (!picker || tipState().menusOpen > 0) return;
    POINT at;
    if (IsWindow(picker) && GetCursorPos(&at) && WindowFromPoint(at) == picker) return;
    endCodeTipQuiet();
}

ColorPicker::TipsQuiet::TipsQuiet(HWND picker) : picker(picker) {
    if (tipState().menusOpen++ > 0) return;
    if (tipState().settling) {
        KillTimer(tipState().settling, tipSettleTimer);
        tipState().settling = nullptr;
    }
    if (HWND tip = tipState().window) {
        SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
        SendMessageW(tip, TTM_POP, 0, 0);
    }
}

ColorPicker::TipsQuiet::~TipsQuiet() {
    if (--tipState().menusOpen > 0) return;
    tipState().settling = picker;
    // Without a timer the moment cannot be kept: better a tip too soon than none ever.
    if (!SetTimer(picker, tipSettleTimer, tipSettleMs, nullptr)) endCodeTipQuiet();
}

// The code tip hears of the pointer from here rather than by subclassing
// the picker, which would send every message of the picker (each paint
// included) through the subclass chain and its window-property reads.
void ColorPicker::relayToCodeTip(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        if (codeTipQuiet() || tipState().wentOn == hwnd) return;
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

void ColorPicker::showCodeInTip() const {
    if (inCodeTip) tellCodeTip(TTM_UPDATETIPTEXTW);
}

// Registers the picker with the code tip, or has it ask for the code
// again. The tip asks for its text each time it would show.
void ColorPicker::tellCodeTip(UINT message) const {
    HWND tip = codeTip();
    if (!tip) return;
    TTTOOLINFOW tool = asTool(0);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip, message, 0, reinterpret_cast<LPARAM>(&tool));
}

// The code to show, or nothing while the tip keeps quiet.
void ColorPicker::giveCodeTipText(NMTTDISPINFOW& info) const {
    info.hinst = nullptr;
    info.lpszText = info.szText;
    info.szText[0] = L'\0';
    if (codeTipQuiet()) return;
    const std::wstring code = widen(cssColourText(chosen));
    lstrcpynW(info.szText, code.c_str(), static_cast<int>(std::size(info.szText)));
}

// The code tip below the picker, never under the pointer, where it would
// take the click meant for the picker.
bool ColorPicker::onCodeTipNotify(const NMHDR& header, LPARAM lParam, LRESULT& result) {
    if (!tipState().window || header.hwndFrom != tipState().window) return false;
    if (header.code == TTN_GETDISPINFOW) {
        giveCodeTipText(*reinterpret_cast<NMTTDISPINFOW*>(lParam));
        result = 0;
        return true;
    }
    if (header.code == TTN_POP) {
        codeTipWent(hwnd);
        result = 0;
        return true;
    }
    if (header.code != TTN_SHOW) return false;
    RECT r;
    GetWindowRect(hwnd, &r);
    SetWindowPos(header.hwndFrom, nullptr, r.left, r.bottom + scaledPx(2), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    result = TRUE;
    return true;
}

} // namespace win32
