// The colour picker's keys, its colour codes on the clipboard, its context
// menu, and the balloon that says why a paste or the eyedropper changed nothing.
#include "platform/win32/controls/color_picker.h"

#include "css/colour_code.h"
#include "css/colour_text.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/eyedropper.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/text.h"
#include "ui/texts.h"

namespace win32 {

namespace {

constexpr UINT copyCodeCommand = 1;
constexpr UINT pasteCodeCommand = 2;
constexpr UINT fromScreenCommand = 3;
constexpr UINT hintShownMs = 4000;

// What the clipboard's text makes of a colour (no text at all is no colour).
ColourCode clipboardColour(HWND owner) {
    std::optional<std::wstring> text = textFromClipboard(owner);
    return text ? parseColourCode(narrow(*text)) : ColourCode{};
}

} // namespace

// The picker's own keys; true when the key was one of them.
bool ColorPicker::onKey(UINT key) {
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

void ColorPicker::pasteCode() {
    const ColourCode code = clipboardColour(hwnd);
    switch (code.kind) {
    case ColourCode::Kind::Colour: {
        setChosenUndoably(code.colour);
        return;
    }
    case ColourCode::Kind::Transparent: showHint(widen(texts::transparentColourPasted)); return;
    case ColourCode::Kind::NotAColour: showHint(widen(texts::noColourOnClipboard)); return;
    }
}

void ColorPicker::setChosenUndoably(Colour colour) {
    const Colour before = chosen;
    setChosen(colour);
    beforeUndoable = before;
}

void ColorPicker::takeFromScreen() {
    ScreenPick pick;
    {
        // No code tip over the loupe, nor as it closes.
        TipsQuiet quiet(hwnd);
        pick = pickFromScreen();
    }
    switch (pick.outcome) {
    case ScreenPick::Outcome::Taken: setChosenUndoably(pick.colour); return;
    case ScreenPick::Outcome::Cancelled: return;
    case ScreenPick::Outcome::NoScreen: showHint(widen(texts::screenUnreadable)); return;
    }
}

void ColorPicker::copyCode() {
    if (!putTextOnClipboard(hwnd, widen(cssColourText(chosen)))) showHint(widen(texts::copyFailed));
}

void ColorPicker::undoPaste() {
    if (!beforeUndoable) return;
    const Colour before = *beforeUndoable;
    setChosen(before);
}

// The short hints a picker gives when a paste finds no colour: one balloon for
// all, shown beside the picker that speaks, gone after a few seconds or at
// the next thing the user does with it.
HWND ColorPicker::hintBalloon() {
    HWND& tip = theRuntime().hintBalloon;
    if (!tip) tip = makeTooltip(TTS_BALLOON);
    return tip;
}

// A balloon below the picker's middle, pointing at it.
void ColorPicker::showHint(const std::wstring& text) {
    HWND tip = hintBalloon();
    if (!tip) return;
    hideHint();
    TTTOOLINFOW tool = asTool(TTF_TRACK | TTF_ABSOLUTE);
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

void ColorPicker::hideHint() {
    if (!hintShown) return;
    hintShown = false;
    KillTimer(hwnd, hintTimer);
    HWND tip = hintBalloon();
    TTTOOLINFOW tool = asTool(TTF_TRACK | TTF_ABSOLUTE);
    SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Copy and paste of the colour code, at the pointer or, from the keyboard,
// below the picker; paste only when the clipboard holds a colour.
void ColorPicker::showContextMenu(std::optional<POINT> at) {
    SetFocus(hwnd);
    POINT p;
    if (at) {
        p = *at;
    } else {
        RECT r;
        GetWindowRect(hwnd, &r);
        p = {r.left, r.bottom};
    }
    const PopupMenu popup;
    HMENU menu = popup.handle();
    if (!menu) return;
    AppendMenuW(menu, MF_STRING, copyCodeCommand, widen(texts::copyCodeItem).c_str());
    const bool canPaste = clipboardColour(hwnd).kind == ColourCode::Kind::Colour;
    TipsQuiet quiet(hwnd);
    AppendMenuW(menu, MF_STRING | (canPaste ? 0 : MF_GRAYED), pasteCodeCommand, widen(texts::pasteCodeItem).c_str());
    AppendMenuW(menu, MF_STRING, fromScreenCommand, widen(texts::fromScreenItem).c_str());
    UINT command = static_cast<UINT>(TrackPopupMenuEx(
        menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, p.x, p.y, hwnd, nullptr));
    if (command == copyCodeCommand) copyCode();
    else if (command == pasteCodeCommand) pasteCode();
    else if (command == fromScreenCommand) takeFromScreen();
}

} // namespace win32
