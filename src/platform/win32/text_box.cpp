/*
 * Implements an edit box as its own window class. Each window owns a TextBox, stored in its user
 * data from WM_NCCREATE to WM_NCDESTROY. The TextBox holds a textedit::Editor for the text, lines,
 * selection and undo, and a FontMeasure that gives the editor character widths in the box's font.
 * Keys, characters, mouse, menu and clipboard input each become an editor call. The call then goes
 * to edited or caretMoved, which scroll the caret into view, invalidate the window and place the
 * caret. When the text really changed, it also tells a screen reader and sends the parent
 * EN_UPDATE and then EN_CHANGE. Painting goes to a buffer, one line at a time, in up to three runs
 * split by the selection. The box also answers the system edit box's EM_ messages in their form.
 */
#include "platform/win32/text_box.h"
#include "platform/win32/profile.h"

#include "platform/text_edit.h"
#include "platform/win32/accessible.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/window_class.h"

#include <imm.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace win32 {

namespace {

using textedit::Move;

// Between the edge and the text, left and right, and above the first line;
// with the caret's width, 96-DPI figures that follow the display scale.
int marginX() { return scaledPx(2); }
int marginTop() { return scaledPx(1); }
int caretWidth() { return scaledPx(1); }
// Timer id for the 50 ms tick that keeps a drag selecting while the button is held above or below
// the box.
constexpr UINT_PTR dragTimer = 1;

// Copies the units bytewise between wchar_t and char16_t, which both have 16 bits on Windows.
std::u16string toU16(const wchar_t* text, size_t length) {
    std::u16string s(length, u'\0');
    if (length) std::memcpy(s.data(), text, length * sizeof(wchar_t));
    return s;
}

std::wstring toWide(std::u16string_view text) {
    std::wstring s(text.size(), L'\0');
    if (!text.empty()) std::memcpy(s.data(), text.data(), text.size() * sizeof(wchar_t));
    return s;
}

// Character widths in the box's font, each measured once.
class FontMeasure final : public textedit::Measure {
public:
    // Each measurement fetches the window's DC and releases it again.
    explicit FontMeasure(HWND hwnd) : hwnd_(hwnd) {}
    // A new font makes every cached width stale. The table is reset to -1, meaning not yet
    // measured, and the map of supplementary characters is emptied.
    void setFont(HFONT font) {
        font_ = font;
        std::fill(basic_.begin(), basic_.end(), -1);
        beyond_.clear();
    }
    // Characters below U+10000 are cached in a 65536-entry table of 16-bit widths. A width is
    // clamped to 0..32767 so that it can never read as the -1 mark. Other characters are cached in
    // the map.
    int advance(char32_t c) override {
        if (c < 0x10000) {
            std::int16_t& w = basic_[c];
            if (w < 0) w = static_cast<std::int16_t>(std::clamp(measure(c), 0, 0x7FFF));
            return w;
        }
        auto it = beyond_.find(c);
        if (it == beyond_.end()) it = beyond_.emplace(c, measure(c)).first;
        return it->second;
    }

private:
    // Encodes a supplementary character as a surrogate pair. For U+1F600: 0x1F600-0x10000 =
    // 0xF600, high half 0xD800+(0xF600>>10) = 0xD83D, low half 0xDC00+(0xF600&0x3FF) = 0xDE00. The
    // extent is taken in the box's font or, without one, the default GUI font. Without a DC the
    // width is 0.
    int measure(char32_t c) const {
        wchar_t units[2];
        int n = 1;
        if (c >= 0x10000) {
            units[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            units[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            n = 2;
        } else {
            units[0] = static_cast<wchar_t>(c);
        }
        HDC dc = GetDC(hwnd_);
        if (!dc) return 0;
        HGDIOBJ old = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        GetTextExtentPoint32W(dc, units, n, &size);
        SelectObject(dc, old);
        ReleaseDC(hwnd_, dc);
        return size.cx;
    }

    HWND hwnd_;
    HFONT font_ = nullptr;
    // One entry for every UTF-16 code unit value, each starting at -1, the mark for not yet
    // measured.
    std::vector<std::int16_t> basic_ = std::vector<std::int16_t>(0x10000, -1);
    std::unordered_map<char32_t, int> beyond_;
};

// Per-window state, made at WM_NCCREATE and deleted at WM_NCDESTROY through the pointer in the
// window's user data.
struct TextBox {
    // measure is declared before editor because the editor is built with a reference to it, and
    // members are constructed in declaration order.
    explicit TextBox(HWND h) : hwnd(h), measure(h), editor(measure) {}
    HWND hwnd;
    FontMeasure measure;
    textedit::Editor editor;
    HFONT font = nullptr;
    // A placeholder used only until setGeometry reads the font's real height.
    int lineHeight = 16;
    // Index of the line drawn at the top. It is kept within clampFirstLine's range.
    size_t firstLine = 0;
    bool focused = false;
    // True from a left-button press in the box until release, loss of capture or loss of focus.
    bool dragging = false;
    wchar_t pendingHigh = 0; // first half of a pair typed as two characters
    // Where the caret was last put, so a screen reader hears of real moves only.
    std::optional<POINT> caretAt;
};

// Returns null before WM_NCCREATE has stored the box and after WM_NCDESTROY has cleared the
// pointer.
TextBox* boxOf(HWND hwnd) { return reinterpret_cast<TextBox*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The style is read on every call, so a change such as EM_SETREADONLY takes effect at once.
bool multiLine(const TextBox& b) { return (GetWindowLongW(b.hwnd, GWL_STYLE) & ES_MULTILINE) != 0; }

// A read-only box still selects, copies and scrolls; only the program changes its text.
bool readOnly(const TextBox& b) { return (GetWindowLongW(b.hwnd, GWL_STYLE) & ES_READONLY) != 0; }

RECT clientRect(const TextBox& b) {
    RECT r{};
    GetClientRect(b.hwnd, &r);
    return r;
}

// Counts the whole lines that fit below the top margin, at least one. A 100-pixel client with a
// 1-pixel margin and 16-pixel lines gives 99/16 = 6.
size_t visibleLines(const TextBox& b) {
    RECT r = clientRect(b);
    return static_cast<size_t>(std::max(1, static_cast<int>(r.bottom - marginTop()) / std::max(1, b.lineHeight)));
}

// Sends WM_COMMAND with the control id and notification code, in the form the system edit box
// uses.
void notifyParent(const TextBox& b, WORD code) {
    SendMessageW(GetParent(b.hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(b.hwnd), code), reinterpret_cast<LPARAM>(b.hwnd));
}

// The line height is the font's tmHeight, at least 1. Without a DC the zeroed metrics give 1-pixel
// lines and a tab stop of 8. The editor gets the client width less both margins.
void setGeometry(TextBox& b) {
    HDC dc = GetDC(b.hwnd);
    TEXTMETRICW tm{};
    if (dc) {
        HGDIOBJ old = SelectObject(dc, b.font ? static_cast<HGDIOBJ>(b.font) : GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(b.hwnd, dc);
    }
    b.lineHeight = std::max<int>(1, tm.tmHeight);
    RECT r = clientRect(b);
    // Tab stops every eight average characters, as in the system's edit box.
    b.editor.setGeometry(static_cast<int>(r.right) - 2 * marginX(), std::max<int>(1, tm.tmAveCharWidth) * 8);
}

// x is capped at the text area's width, so a caret after trailing blanks stays inside the box. y
// is measured from firstLine and is negative or below the box when the caret's line is scrolled
// out.
POINT caretPoint(const TextBox& b) {
    size_t line = b.editor.caretLine();
    RECT r = clientRect(b);
    int x = marginX() + std::min(b.editor.xOf(b.editor.caret(), line), std::max(0, static_cast<int>(r.right) - 2 * marginX()));
    int y = marginTop() + (static_cast<int>(line) - static_cast<int>(b.firstLine)) * b.lineHeight;
    return {x, y};
}

// Only a focused box has a caret, since one is made at WM_SETFOCUS and destroyed at WM_KILLFOCUS.
void placeCaret(TextBox& b) {
    if (!b.focused) return;
    POINT p = caretPoint(b);
    SetCaretPos(p.x, p.y);
    // Windows' own caret announces its moves too, Wine's does not: a screen
    // reader on Windows may hear of a move twice, and only looks again.
    if (!b.caretAt || b.caretAt->x != p.x || b.caretAt->y != p.y) {
        b.caretAt = p;
        announceCaretMove(b.hwnd);
    }
    // An input method shows what is being composed where the caret is.
    if (HIMC context = ImmGetContext(b.hwnd)) {
        COMPOSITIONFORM form{};
        form.dwStyle = CFS_POINT;
        form.ptCurrentPos = p;
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(b.hwnd, context);
    }
}

// Keeps the last page full. With 10 lines and 4 visible, firstLine is at most 6; when all lines
// fit it is 0.
void clampFirstLine(TextBox& b) {
    size_t count = b.editor.lines().size();
    size_t visible = visibleLines(b);
    b.firstLine = std::min(b.firstLine, count > visible ? count - visible : 0);
}

void scrollToCaret(TextBox& b) {
    size_t line = b.editor.caretLine();
    size_t visible = visibleLines(b);
    if (line < b.firstLine) b.firstLine = line;
    else if (line >= b.firstLine + visible) b.firstLine = line - visible + 1;
    clampFirstLine(b);
}

// Invalidates without erasing, since onPaint fills the whole client. The caret is placed again
// because its position depends on firstLine.
void refresh(TextBox& b) {
    InvalidateRect(b.hwnd, nullptr, FALSE);
    placeCaret(b);
}

// After the caret moved: bring it into view and redraw.
void caretMoved(TextBox& b) {
    scrollToCaret(b);
    refresh(b);
}

// Order matters: the view and caret are updated before the screen reader and the parent hear of
// the change, so either one sees the new state.
void textChanged(TextBox& b) {
    caretMoved(b);
    announceValueChange(b.hwnd);
    notifyParent(b, EN_UPDATE);
    notifyParent(b, EN_CHANGE);
}

// After an edit: the parent hears of it only when the text really changed.
void edited(TextBox& b, bool changed) {
    if (changed) textChanged(b);
    else caretMoved(b);
}

void scrollBy(TextBox& b, long lines) {
    long target = static_cast<long>(b.firstLine) + lines;
    b.firstLine = static_cast<size_t>(std::max(0L, target));
    clampFirstLine(b);
    refresh(b);
}

// ---- clipboard --------------------------------------------------------------

void copy(TextBox& b) {
    // Does nothing without a selection.
    if (b.editor.hasSelection()) putTextOnClipboard(b.hwnd, toWide(b.editor.selectedText()));
}

void cut(TextBox& b) {
    if (!b.editor.hasSelection() || readOnly(b)) return;
    // Nothing is taken out of the box unless it reached the clipboard.
    if (!putTextOnClipboard(b.hwnd, toWide(b.editor.selectedText()))) return;
    // Pasting an empty string removes the selection.
    edited(b, b.editor.paste(u""));
}

// Does nothing when the box is read-only or the clipboard has no text.
void paste(TextBox& b) {
    if (readOnly(b)) return;
    std::optional<std::wstring> text = textFromClipboard(b.hwnd);
    if (!text) return;
    edited(b, b.editor.paste(toU16(text->data(), text->size())));
}

void clearSelection(TextBox& b) {
    if (!readOnly(b)) edited(b, b.editor.paste(u""));
}

// Reports whether the editor undid a step. An undo always counts as a change, so the parent is
// notified.
bool undo(TextBox& b) {
    if (readOnly(b) || !b.editor.undo()) return false;
    textChanged(b);
    return true;
}

// ---- painting ---------------------------------------------------------------

void drawLine(TextBox& b, HDC dc, size_t index, int y, size_t selStart, size_t selEnd, int right, COLORREF fore,
              COLORREF back) {
    // Builds the drawn characters and their advances, then draws them in up to three runs.
    const textedit::Line& line = b.editor.lines()[index];
    const std::u16string& text = b.editor.text();
    // Only what reaches into the box is drawn (blanks may hang far past its edge).
    std::wstring units;
    std::vector<int> dx;
    // x adds up the advance of each character from the line's start, so each tab reaches its stop.
    // The loop ends once the next character would begin at or past right.
    for (size_t i = line.start, x = 0; i < line.end && marginX() + static_cast<int>(x) < right; ++i) {
        int w = textedit::advanceAt(text, i, static_cast<int>(x), b.editor.tabWidth(), b.measure);
        // A tab is drawn as a blank as wide as its stop.
        units += text[i] == u'\t' ? L' ' : static_cast<wchar_t>(text[i]);
        dx.push_back(w);
        x += static_cast<size_t>(w);
    }
    const size_t n = units.size();
    if (n == 0) return;
    // The selection is clamped to this line and to the drawn part. A selection 3..20 on a line
    // spanning 10..15 with 5 units drawn gives from 0 and to 5.
    size_t from = std::min(std::clamp(selStart, line.start, line.end) - line.start, n);
    size_t to = std::min(std::clamp(selEnd, line.start, line.end) - line.start, n);
    struct Run {
        size_t begin, end;
        bool selected;
    } runs[] = {{0, from, false}, {from, to, true}, {to, n, false}};
    int runX = marginX();
    for (const Run& run : runs) {
        if (run.begin >= run.end) continue;
        int width = 0;
        for (size_t i = run.begin; i < run.end; ++i) width += dx[i];
        RECT cell{runX, y, runX + width, y + b.lineHeight};
        SetTextColor(dc, run.selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fore);
        SetBkColor(dc, run.selected ? GetSysColor(COLOR_HIGHLIGHT) : back);
        // ETO_OPAQUE fills the cell with the run's ground. dx places each character at the advance
        // the editor measured, so the drawing matches caret placement and hit testing.
        ExtTextOutW(dc, cell.left, y, ETO_OPAQUE | ETO_CLIPPED, &cell, units.data() + run.begin,
                    static_cast<UINT>(run.end - run.begin), dx.data() + run.begin);
        runX += width;
    }
}

// Draws into a buffer and copies it out at finish. Together with the nonzero WM_ERASEBKGND answer,
// nothing unfinished reaches the screen.
void onPaint(TextBox& b) {
    PAINTSTRUCT ps;
    HDC target = BeginPaint(b.hwnd, &ps);
    if (!target) return;
    RECT r = clientRect(b);
    // A client with no width or height draws nothing, but the paint is still ended.
    if (r.right > 0 && r.bottom > 0) {
        BufferedPaint buffer(target, r);
        HDC dc = buffer.dc();
        bool enabled = IsWindowEnabled(b.hwnd);
        // Greyed text when disabled; a grey ground, as the system's boxes have, when read-only too.
        COLORREF fore = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
        COLORREF back = enabled && !readOnly(b) ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE);
        fillRect(dc, r, back);
        SelectObject(dc, b.font ? static_cast<HGDIOBJ>(b.font) : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, OPAQUE);
        // The selection shows only while the box has the keyboard focus.
        size_t selStart = b.focused ? b.editor.selectionStart() : 0;
        size_t selEnd = b.focused ? b.editor.selectionEnd() : 0;
        const size_t count = b.editor.lines().size();
        // Rows start at firstLine and stop at the first one whose top is at or below the client's
        // bottom.
        for (size_t i = b.firstLine, row = 0; i < count; ++i, ++row) {
            int y = marginTop() + static_cast<int>(row) * b.lineHeight;
            if (y >= r.bottom) break;
            drawLine(b, dc, i, y, selStart, selEnd, r.right - marginX(), fore, back);
        }
        buffer.finish();
    }
    EndPaint(b.hwnd, &ps);
}

// ---- mouse --------------------------------------------------------------------

size_t lineAtY(const TextBox& b, int y) {
    // Rounds toward the row above for points over the top margin too. With a margin of 1 and
    // 16-pixel lines, y = -5 gives -1-(1+5-1)/16 = -1, the line above firstLine. The result is
    // clamped to the existing lines.
    int row = y >= marginTop() ? (y - marginTop()) / b.lineHeight : -1 - (marginTop() - y - 1) / b.lineHeight;
    long line = static_cast<long>(b.firstLine) + row;
    long last = static_cast<long>(b.editor.lines().size()) - 1;
    return static_cast<size_t>(std::clamp(line, 0L, last));
}

// Shift extends the selection from its anchor. Capture and the timer let the drag go on when the
// pointer leaves the box.
void onButtonDown(TextBox& b, int x, int y, bool shift) {
    if (GetFocus() != b.hwnd) SetFocus(b.hwnd);
    b.editor.placeCaret(lineAtY(b, y), x - marginX(), shift);
    b.dragging = true;
    SetCapture(b.hwnd);
    SetTimer(b.hwnd, dragTimer, 50, nullptr);
    caretMoved(b);
}

void onDrag(TextBox& b, int x, int y) {
    if (!b.dragging) return;
    b.editor.placeCaret(lineAtY(b, y), x - marginX(), true);
    caretMoved(b);
}

// Capture is released only when this box still holds it.
void stopDragging(TextBox& b) {
    if (!b.dragging) return;
    b.dragging = false;
    KillTimer(b.hwnd, dragTimer);
    if (GetCapture() == b.hwnd) ReleaseCapture();
}

void onDragTimer(TextBox& b) {
    // Held above or below the box: the text scrolls a line at a time under the pointer.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(b.hwnd, &p);
    RECT r = clientRect(b);
    // Inside the box WM_MOUSEMOVE already drags. Only outside, above or below, does the tick
    // extend and scroll.
    if (p.y < 0 || p.y >= r.bottom) onDrag(b, p.x, p.y);
}

// One notch is WHEEL_DELTA (120). With 3 lines a notch, +120 scrolls 3 lines up and -240 scrolls 6
// down. The page setting scrolls one visible page per notch.
void onWheel(TextBox& b, short delta) {
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    if (perNotch == WHEEL_PAGESCROLL) perNotch = static_cast<UINT>(visibleLines(b));
    scrollBy(b, -static_cast<long>(delta) * static_cast<long>(perNotch) / WHEEL_DELTA);
}

// ---- keyboard -------------------------------------------------------------------

bool keyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Returns true for the keys it handles and false for the rest, which the window procedure passes
// to DefWindowProc. Shift turns each move into a selection.
bool onKeyDown(TextBox& b, WPARAM key) {
    bool ctrl = keyDown(VK_CONTROL), shift = keyDown(VK_SHIFT);
    auto go = [&](Move move) {
        b.editor.move(move, shift, visibleLines(b));
        caretMoved(b);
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
    // Swallowed in a read-only box. Shift+Delete cuts; otherwise the editor deletes forward, told
    // whether Ctrl is held.
    case VK_DELETE:
        if (readOnly(b)) return true;
        if (shift) {
            cut(b);
        } else {
            edited(b, b.editor.deleteForward(ctrl));
        }
        return true;
    // Ctrl+Insert copies and Shift+Insert pastes.
    case VK_INSERT:
        if (ctrl) copy(b);
        else if (shift) paste(b);
        return true;
    default: return false;
    }
}

// Ctrl combinations arrive as control characters. Select all and copy come before the read-only
// check, so they work in a read-only box.
void onChar(TextBox& b, wchar_t c) {
    switch (c) {
    case 0x01: b.editor.selectAll(); caretMoved(b); return;      // Ctrl+A
    case 0x03: copy(b); return;                                  // Ctrl+C
    default: break;
    }
    if (readOnly(b)) return;
    switch (c) {
    case 0x16: paste(b); return;                                 // Ctrl+V
    case 0x18: cut(b); return;                                   // Ctrl+X
    case 0x1A: undo(b); return;                                  // Ctrl+Z
    case 0x08: edited(b, b.editor.deleteBackward(false)); return;
    case 0x7F: edited(b, b.editor.deleteBackward(true)); return; // Ctrl+Backspace
    case L'\r':
    case L'\n':
        if (multiLine(b)) edited(b, b.editor.type(u"\r\n"));
        return;
    default: break;
    }
    // Any other control character, such as Escape (0x1B), is dropped; tab is typed.
    if (c < 0x20 && c != L'\t') return;
    // A high surrogate is kept until its low half arrives in the next WM_CHAR.
    if (c >= 0xD800 && c <= 0xDBFF) {
        b.pendingHigh = c;
        return;
    }
    char16_t units[2];
    size_t n = 0;
    // A low surrogate without a kept high one is dropped.
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!b.pendingHigh) return;
        units[n++] = static_cast<char16_t>(b.pendingHigh);
    }
    // Cleared for every typed character, so a high surrogate followed by anything but a low one is
    // lost.
    b.pendingHigh = 0;
    units[n++] = static_cast<char16_t>(c);
    edited(b, b.editor.type(std::u16string_view(units, n)));
}

// ---- context menu ---------------------------------------------------------------

enum MenuCommand : UINT { cmdUndo = 1, cmdCut, cmdCopy, cmdPaste, cmdDelete, cmdSelectAll };

// An lParam of -1 means the menu was asked for from the keyboard, not with the mouse.
void onContextMenu(TextBox& b, LPARAM at) {
    if (GetFocus() != b.hwnd) SetFocus(b.hwnd);
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: at the caret.
        p = caretPoint(b);
        ClientToScreen(b.hwnd, &p);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    bool selected = b.editor.hasSelection();
    bool editable = !readOnly(b);
    auto add = [&](UINT id, const wchar_t* caption, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
    };
    // Each item is enabled only when its command could act now.
    add(cmdUndo, L"撤消(&U)", editable && b.editor.canUndo());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(cmdCut, L"剪切(&T)", editable && selected);
    add(cmdCopy, L"复制(&C)", selected);
    add(cmdPaste, L"粘贴(&P)",
        editable && (IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT)));
    add(cmdDelete, L"删除(&D)", editable && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(cmdSelectAll, L"全选(&A)", !b.editor.text().empty());
    // TPM_RETURNCMD returns the chosen id, or 0 when the menu is dismissed, rather than posting
    // WM_COMMAND. TPM_NONOTIFY keeps menu notifications away from the box.
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, b.hwnd, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case cmdUndo: undo(b); break;
    case cmdCut: cut(b); break;
    case cmdCopy: copy(b); break;
    case cmdPaste: paste(b); break;
    case cmdDelete: clearSelection(b); break;
    case cmdSelectAll: b.editor.selectAll(); caretMoved(b); break;
    default: break;
    }
}

// ---- focus and font ---------------------------------------------------------------

void onSetFocus(TextBox& b) {
    b.focused = true;
    b.caretAt.reset(); // a new caret: its first place is news
    CreateCaret(b.hwnd, nullptr, caretWidth(), b.lineHeight);
    placeCaret(b);
    ShowCaret(b.hwnd);
    InvalidateRect(b.hwnd, nullptr, FALSE);
    notifyParent(b, EN_SETFOCUS);
}

void onKillFocus(TextBox& b) {
    b.focused = false;
    stopDragging(b);
    DestroyCaret();
    InvalidateRect(b.hwnd, nullptr, FALSE);
    notifyParent(b, EN_KILLFOCUS);
}

// The cached widths are dropped before setGeometry hands the editor its new width and tab stop, so
// widths measured after that call come from the new font.
void onSetFont(TextBox& b, HFONT font, bool redraw) {
    b.font = font;
    b.measure.setFont(font);
    setGeometry(b);
    if (b.focused) {
        // The caret takes the new line height.
        DestroyCaret();
        CreateCaret(b.hwnd, nullptr, caretWidth(), b.lineHeight);
        ShowCaret(b.hwnd);
    }
    clampFirstLine(b);
    if (redraw) refresh(b);
}

// ---- edit-control messages ---------------------------------------------------------

size_t lineIndexArgument(const TextBox& b, WPARAM w) {
    // A negative wParam such as -1 means the caret's line; other values are line indexes.
    return static_cast<int>(w) < 0 ? b.editor.caretLine() : static_cast<size_t>(w);
}

LRESULT onEditMessage(TextBox& b, UINT message, WPARAM wParam, LPARAM lParam) {
    textedit::Editor& e = b.editor;
    const size_t lineCount = e.lines().size();
    switch (message) {
    // The return value holds each position capped at 0xFFFF. Callers that pass pointers get the
    // full values.
    case EM_GETSEL: {
        DWORD start = static_cast<DWORD>(e.selectionStart()), end = static_cast<DWORD>(e.selectionEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
        long start = static_cast<long>(wParam), end = static_cast<long>(lParam);
        // A negative start removes the selection and keeps the caret. A negative end selects to
        // the end, so (0, -1) selects everything.
        if (start < 0) {
            e.select(e.caret(), e.caret()); // -1 takes the selection away
        } else {
            size_t size = e.text().size();
            e.select(static_cast<size_t>(start), end < 0 ? size : static_cast<size_t>(end));
        }
        refresh(b);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        // A nonzero wParam is passed to the editor's replaceSelection, and a null lParam replaces
        // with nothing.
        edited(b, e.replaceSelection(text ? toU16(text, wcslen(text)) : std::u16string(), wParam != 0));
        return 0;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lineCount);
    case EM_LINEFROMCHAR:
        // A negative wParam asks for the line of the selection's start.
        return static_cast<LRESULT>(static_cast<int>(wParam) < 0 ? e.lineOf(e.selectionStart())
                                                                 : e.lineOf(std::min<size_t>(wParam, e.text().size())));
    case EM_LINEINDEX: {
        size_t line = lineIndexArgument(b, wParam);
        return line < lineCount ? static_cast<LRESULT>(e.lines()[line].start) : -1;
    }
    case EM_LINELENGTH: {
        // Here wParam is a character index, clamped to the text, not a line index.
        size_t line = static_cast<int>(wParam) < 0 ? e.caretLine() : e.lineOf(std::min<size_t>(wParam, e.text().size()));
        return static_cast<LRESULT>(e.lines()[line].end - e.lines()[line].start);
    }
    case EM_GETLINE: {
        // The buffer's first word gives its size in characters; no end mark is written.
        if (wParam >= lineCount || !lParam) return 0;
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        // The size is read before the buffer is overwritten, since both share the same memory.
        size_t room = *reinterpret_cast<WORD*>(lParam);
        const textedit::Line& line = e.lines()[wParam];
        size_t n = std::min(room, line.end - line.start);
        if (n) std::memcpy(buffer, e.text().data() + line.start, n * sizeof(wchar_t));
        return static_cast<LRESULT>(n);
    }
    case EM_SCROLLCARET: caretMoved(b); return 1;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(b.firstLine);
    // Only the vertical count in lParam is used.
    case EM_LINESCROLL: scrollBy(b, static_cast<long>(lParam)); return TRUE;
    case EM_CANUNDO: return e.canUndo();
    case EM_UNDO:
    case WM_UNDO: return undo(b) ? TRUE : FALSE;
    case EM_SETREADONLY: {
        LONG style = GetWindowLongW(b.hwnd, GWL_STYLE);
        SetWindowLongW(b.hwnd, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
        InvalidateRect(b.hwnd, nullptr, FALSE);
        announceStateChange(b.hwnd);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER: e.clearUndo(); return 0;
    case EM_GETMODIFY: return e.modified();
    case EM_SETMODIFY: e.setModified(wParam != 0); return 0;
    // A limit of zero means the largest limit.
    case EM_SETLIMITTEXT: e.setLimit(wParam ? wParam : textedit::Editor::largestLimit); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(std::min<size_t>(e.limit(), textedit::Editor::largestLimit));
    case EM_POSFROMCHAR: {
        size_t position = std::min<size_t>(wParam, e.text().size());
        size_t line = e.lineOf(position);
        int x = marginX() + e.xOf(position, line);
        int y = marginTop() + (static_cast<int>(line) - static_cast<int>(b.firstLine)) * b.lineHeight;
        // Packs x and y into the low and high words of the result.
        return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    case EM_CHARFROMPOS: {
        size_t line = lineAtY(b, GET_Y_LPARAM(lParam));
        size_t position = e.positionAt(line, GET_X_LPARAM(lParam) - marginX());
        // The position and the line are each capped at 0xFFFF to fit a word.
        return MAKELRESULT(static_cast<WORD>(std::min<size_t>(position, 0xFFFF)), static_cast<WORD>(std::min<size_t>(line, 0xFFFF)));
    }
    case EM_GETRECT: {
        if (!lParam) return 0;
        RECT r = clientRect(b);
        *reinterpret_cast<RECT*>(lParam) = RECT{marginX(), marginTop(), r.right - marginX(), r.bottom};
        return 0;
    }
    default: return DefWindowProcW(b.hwnd, message, wParam, lParam);
    }
}

// ---- the window procedure -------------------------------------------------------------

LRESULT onSetText(TextBox& b, const wchar_t* text) {
    // A null text empties the box. The view returns to the top, and the parent hears of a change.
    b.editor.setText(text ? toU16(text, wcslen(text)) : std::u16string());
    b.firstLine = 0;
    textChanged(b);
    return TRUE;
}

// size counts the terminator. With size 4 and the text "hello", "hel" is written and 3 is
// returned.
LRESULT onGetText(const TextBox& b, WPARAM size, wchar_t* buffer) {
    if (!buffer || size == 0) return 0;
    size_t n = std::min<size_t>(size - 1, b.editor.text().size());
    if (n) std::memcpy(buffer, b.editor.text().data(), n * sizeof(wchar_t));
    buffer[n] = L'\0';
    return static_cast<LRESULT>(n);
}

LRESULT onGetDialogCode(const TextBox& b) {
    // A single-line box leaves Return and Escape to the dialog, for its default and cancel
    // buttons.
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    // A multi-line box keeps Return for itself.
    if (multiLine(b)) code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT CALLBACK textBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Returning FALSE from WM_NCCREATE makes CreateWindowEx fail when the box cannot be
        // allocated.
        auto* b = new (std::nothrow) TextBox(hwnd);
        if (!b) return FALSE;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(b));
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The window name given at creation becomes the first text; IS_INTRESOURCE excludes a
        // resource id.
        if (create->lpszName && !IS_INTRESOURCE(create->lpszName))
            b->editor.setText(toU16(create->lpszName, wcslen(create->lpszName)));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    TextBox* b = boxOf(hwnd);
    if (!b) return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    // The pointer is cleared before the delete, so a later message finds no box instead of a
    // deleted one.
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete b;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CREATE: setGeometry(*b); return 0;
    // A new size changes the wrap width and the number of visible lines, so the caret is brought
    // back into view.
    case WM_SIZE: setGeometry(*b); caretMoved(*b); return 0;
    case WM_PAINT: {
        // Paint time is added up under "paint-text-boxes" when profiling.
        ProfileSpan span("paint-text-boxes");
        onPaint(*b);
        return 0;
    }
    // Nonzero says the ground is erased; onPaint fills it.
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: onSetFont(*b, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(b->font);
    case WM_SETTEXT: return onSetText(*b, reinterpret_cast<const wchar_t*>(lParam));
    case WM_GETTEXT: return onGetText(*b, wParam, reinterpret_cast<wchar_t*>(lParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(b->editor.text().size());
    case WM_GETDLGCODE: return onGetDialogCode(*b);
    case WM_SETFOCUS: onSetFocus(*b); return 0;
    case WM_KILLFOCUS: onKillFocus(*b); return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KEYDOWN:
        if (onKeyDown(*b, wParam)) return 0;
        break;
    case WM_CHAR: onChar(*b, static_cast<wchar_t>(wParam)); return 0;
    case WM_LBUTTONDOWN: onButtonDown(*b, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0); return 0;
    case WM_LBUTTONDBLCLK: {
        size_t line = lineAtY(*b, GET_Y_LPARAM(lParam));
        // A double click selects the word under the pointer.
        b->editor.selectWordAt(b->editor.positionAt(line, GET_X_LPARAM(lParam) - marginX()));
        caretMoved(*b);
        return 0;
    }
    case WM_MOUSEMOVE: onDrag(*b, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
    case WM_LBUTTONUP: stopDragging(*b); return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the drag ends.
        if (reinterpret_cast<HWND>(lParam) != hwnd) stopDragging(*b);
        return 0;
    case WM_TIMER:
        if (wParam == dragTimer) onDragTimer(*b);
        return 0;
    case WM_RBUTTONDOWN:
        // Only focus moves; the caret stays. The menu follows through WM_CONTEXTMENU, which
        // DefWindowProc makes from the button's release.
        if (GetFocus() != hwnd) SetFocus(hwnd);
        return 0;
    case WM_MOUSEWHEEL: onWheel(*b, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_CONTEXTMENU: onContextMenu(*b, lParam); return 0;
    case WM_CUT: cut(*b); return 0;
    case WM_COPY: copy(*b); return 0;
    case WM_PASTE: paste(*b); return 0;
    case WM_CLEAR: clearSelection(*b); return 0;
    case WM_UNDO: return onEditMessage(*b, message, wParam, lParam);
    default:
        // Edit messages in this range that onEditMessage does not handle fall through to
        // DefWindowProc there.
        if (message >= EM_GETSEL && message <= EM_CHARFROMPOS) return onEditMessage(*b, message, wParam, lParam);
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

void registerTextBoxClass(HINSTANCE instance) {
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive at all.
    registerWindowClass(instance, textBoxClass, CS_DBLCLKS, textBoxProc, IDC_IBEAM);
}

// True for any box of this class whatever its style, and for a system Edit control only with
// ES_MULTILINE.
bool isMultiLineBox(HWND hwnd) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    if (lstrcmpiW(name, textBoxClass) == 0) return true;
    return lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongW(hwnd, GWL_STYLE) & ES_MULTILINE);
}

} // namespace win32
