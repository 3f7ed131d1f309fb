// The output box's mouse and keys: selecting with the pointer, scrolling by
// the wheel, moving the caret, typing and the editing keys.
#include "platform/win32/controls/output_box.h"

#include "platform/win32/keyboard.h"

namespace win32 {

using textedit::Move;

// ---- mouse --------------------------------------------------------------------

void OutputBox::onButtonDown(int x, int y, bool shift) {
    // Clicking takes the focus first, so onSetFocus has created the caret before caretMoved places
    // it.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const textedit::View::Hit hit = view_.hit(x, y);
    editor_.placeCaret(hit.line, hit.x, shift);
    // A drag is three things set together (the flag, the mouse capture and a 50 ms timer), and
    // stopDragging undoes all three; the capture keeps mouse moves coming once the pointer leaves
    // the box.
    dragging_ = true;
    SetCapture(hwnd);
    SetTimer(hwnd, dragTimer, 50, nullptr);
    caretMoved();
}

void OutputBox::onDrag(int x, int y) {
    if (!dragging_) return;
    const textedit::View::Hit hit = view_.hit(x, y);
    // Passing true extends the selection from the anchor the button-down left, rather than moving
    // it.
    editor_.placeCaret(hit.line, hit.x, true);
    caretMoved();
}

void OutputBox::stopDragging() {
    // stopDragging is also called on focus loss and when the capture moves elsewhere, so a second
    // call returns at once here.
    if (!dragging_) return;
    dragging_ = false;
    KillTimer(hwnd, dragTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
}

void OutputBox::onDragTimer() {
    // Held above or below the box: the text scrolls a line at a time under the pointer.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(hwnd, &p);
    const RECT r = clientRect();
    // Inside the box WM_MOUSEMOVE already follows the pointer; only outside does the timer repeat
    // onDrag, and caretMoved's scroll to the caret brings the next line in while the pointer holds
    // still.
    if (p.y < 0 || p.y >= r.bottom) onDrag(p.x, p.y);
}

void OutputBox::onWheel(short delta) {
    // Three lines a notch stays if the system query fails; the page setting means a whole visible
    // page per notch.
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    if (perNotch == WHEEL_PAGESCROLL) perNotch = static_cast<UINT>(view_.visibleLines());
    // Multiplying before dividing keeps small deltas: one notch away from the user (120) at 3
    // lines gives -120*3/120 = -3, up three lines; a fine wheel's 40 gives -1, and 30 gives 0.
    scrollBy(-static_cast<long>(delta) * static_cast<long>(perNotch) / WHEEL_DELTA);
}

// ---- keyboard -------------------------------------------------------------------

bool OutputBox::onKeyDown(WPARAM key) {
    const bool ctrl = keyDown(VK_CONTROL), shift = keyDown(VK_SHIFT);
    auto go = [&](Move move) {
        editor_.move(move, shift, view_.visibleLines());
        caretMoved();
    };
    switch (key) {
    case VK_LEFT: go(ctrl ? Move::WordLeft : Move::Left); return true;
    case VK_RIGHT: go(ctrl ? Move::WordRight : Move::Right); return true;
    case VK_UP: go(Move::Up); return true;
    case VK_DOWN: go(Move::Down); return true;
    case VK_HOME: go(ctrl ? Move::Start : Move::LineStart); return true;
    case VK_END: go(ctrl ? Move::End : Move::LineEnd); return true;
    case VK_PRIOR: go(Move::PageUp); return true;
    case VK_NEXT: go(Move::PageDown); return true;
    // Delete is swallowed in a read-only box; Shift+Delete cuts, and Ctrl+Delete passes true to
    // deleteForward.
    case VK_DELETE:
        if (readOnly()) return true;
        if (shift) cut();
        else edited(editor_.deleteForward(ctrl));
        return true;
    // Ctrl+Insert copies and Shift+Insert pastes; a plain Insert is still taken as handled.
    case VK_INSERT:
        if (ctrl) copy();
        else if (shift) paste();
        return true;
    default: return false;
    }
}

void OutputBox::onChar(wchar_t c) {
    switch (c) {
    // Select-all and copy come before the read-only check, since they leave the text as it is.
    case 0x01: editor_.selectAll(); caretMoved(); return; // Ctrl+A
    case 0x03: copy(); return;                            // Ctrl+C
    default: break;
    }
    if (readOnly()) return;
    switch (c) {
    case 0x16: paste(); return;                                 // Ctrl+V
    case 0x18: cut(); return;                                   // Ctrl+X
    case 0x1A: undo(); return;                                  // Ctrl+Z
    case 0x08: edited(editor_.deleteBackward(false)); return;
    case 0x7F: edited(editor_.deleteBackward(true)); return; // Ctrl+Backspace
    // Either Return form types the CR LF pair the box keeps between lines.
    case L'\r':
    case L'\n': edited(editor_.type(u"\r\n")); return;
    default: break;
    }
    // Other control characters are dropped; a tab is typed.
    if (c < 0x20 && c != L'\t') return;
    // A high surrogate waits in pendingHigh_ for its low half in the next WM_CHAR.
    if (c >= 0xD800 && c <= 0xDBFF) {
        pendingHigh_ = c;
        return;
    }
    char16_t units[2];
    size_t n = 0;
    // A low half with no high half waiting is dropped; a waiting high half followed by anything
    // else is cleared unused below.
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!pendingHigh_) return;
        units[n++] = static_cast<char16_t>(pendingHigh_);
    }
    pendingHigh_ = 0;
    units[n++] = static_cast<char16_t>(c);
    edited(editor_.type(std::u16string_view(units, n)));
}

} // namespace win32
