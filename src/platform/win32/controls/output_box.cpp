#include "platform/win32/controls/output_box.h"

#include "platform/win32/accessible.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"

#include <imm.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace win32 {

namespace {

using textedit::Move;

// Between the edge and the text, left and right, and above the first line;
// with the caret's width, 96-DPI figures that follow the display scale.
int marginX() { return scaledPx(2); }
int marginTop() { return scaledPx(1); }
int caretWidth() { return scaledPx(1); }
constexpr UINT_PTR dragTimer = 1;

std::wstring toWide(std::u16string_view text) {
    std::wstring s(text.size(), L'\0');
    if (!text.empty()) std::memcpy(s.data(), text.data(), text.size() * sizeof(wchar_t));
    return s;
}

RECT clientRectOf(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

} // namespace

std::u16string toU16(const wchar_t* text, size_t length) {
    std::u16string s(length, u'\0');
    if (length) std::memcpy(s.data(), text, length * sizeof(wchar_t));
    return s;
}

// ---- measuring ----------------------------------------------------------------

void FontMeasure::setFont(HFONT font) {
    font_ = font;
    std::fill(basic_.begin(), basic_.end(), -1);
    beyond_.clear();
}

int FontMeasure::advance(char32_t c) {
    if (c < 0x10000) {
        std::int16_t& w = basic_[c];
        if (w < 0) w = static_cast<std::int16_t>(std::clamp(measure(c), 0, 0x7FFF));
        return w;
    }
    auto it = beyond_.find(c);
    if (it == beyond_.end()) it = beyond_.emplace(c, measure(c)).first;
    return it->second;
}

int FontMeasure::measure(char32_t c) const {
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
    SIZE size{};
    {
        SelectedObject selected(dc, fontOrStock(font_));
        GetTextExtentPoint32W(dc, units, n, &size);
    }
    ReleaseDC(hwnd_, dc);
    return size.cx;
}

// ---- the kind -------------------------------------------------------------------

CreateArgs OutputBox::createArgs() const {
    // No horizontal scrolling: long lines wrap.
    DWORD style = WS_TABSTOP | (spec->align == layout::Align::Centre ? ES_CENTER : ES_LEFT) | ES_MULTILINE |
                  ES_WANTRETURN | ES_AUTOVSCROLL;
    // The class name ends in "Edit" so a skin frames it like the system's edit boxes.
    return {.className = L"QuorvelTextEdit",
            .ownClass = true,
            .classStyle = CS_DBLCLKS,
            .cursor = IDC_IBEAM,
            .style = style,
            .exStyle = WS_EX_CLIENTEDGE};
}

void OutputBox::onCreated() {
    setFont(font, false);
    // The generated rules have no length limit (a system box's default is about 32K).
    SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);
}

void OutputBox::onDpiChanged() { setFont(font, false); }

void OutputBox::describe(AccessibleFacts& facts) const {
    facts.name = widen(layout::nameForScreenReader(*spec));
    facts.value = windowTextWide(hwnd);
    facts.role = ROLE_SYSTEM_TEXT;
    if (readOnly()) facts.states |= STATE_SYSTEM_READONLY;
}

// A read-only box still selects, copies and scrolls; only the program changes its text.
bool OutputBox::readOnly() const { return (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0; }

void OutputBox::notifyParent(WORD code) const {
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// The line height and wrap width for the present font and size.
void OutputBox::measureFont() {
    TEXTMETRICW tm{};
    if (HDC dc = GetDC(hwnd)) {
        {
            SelectedObject selected(dc, fontOrStock(font));
            GetTextMetricsW(dc, &tm);
        }
        ReleaseDC(hwnd, dc);
    }
    const RECT r = clientRectOf(hwnd);
    view_.setMetrics({.lineHeight = std::max<int>(1, tm.tmHeight),
                      .marginX = marginX(),
                      .marginTop = marginTop(),
                      .width = static_cast<int>(r.right),
                      .height = static_cast<int>(r.bottom)});
    // Tab stops every eight average characters, as in the system's edit box.
    editor_.setGeometry(static_cast<int>(r.right) - 2 * marginX(), std::max<int>(1, tm.tmAveCharWidth) * 8);
}

void OutputBox::placeCaret() {
    if (!focused_) return;
    const textedit::View::Point at = view_.caretPoint();
    const POINT p{at.x, at.y};
    SetCaretPos(p.x, p.y);
    // Windows' own caret announces its moves too, Wine's does not: a screen
    // reader on Windows may hear of a move twice, and only looks again.
    if (!caretAt_ || caretAt_->x != p.x || caretAt_->y != p.y) {
        caretAt_ = p;
        announceCaretMove(hwnd);
    }
    // An input method shows what is being composed where the caret is.
    if (HIMC context = ImmGetContext(hwnd)) {
        COMPOSITIONFORM form{};
        form.dwStyle = CFS_POINT;
        form.ptCurrentPos = p;
        ImmSetCompositionWindow(context, &form);
        ImmReleaseContext(hwnd, context);
    }
}

void OutputBox::refresh() {
    InvalidateRect(hwnd, nullptr, FALSE);
    placeCaret();
}

// After the caret moved: bring it into view and redraw.
void OutputBox::caretMoved() {
    view_.scrollToCaret();
    refresh();
}

void OutputBox::textChanged() {
    // The settings kept for "撤消设置" belong to the code the box held.
    forgetUndo(spec->name);
    caretMoved();
    announceValueChange(hwnd);
    notifyParent(EN_UPDATE);
    notifyParent(EN_CHANGE);
}

// After an edit: the parent hears of it only when the text really changed.
void OutputBox::edited(bool changed) {
    if (changed) textChanged();
    else caretMoved();
}

void OutputBox::scrollBy(long lines) {
    view_.scrollBy(lines);
    refresh();
}

// ---- clipboard --------------------------------------------------------------

void OutputBox::copy() {
    if (editor_.hasSelection()) putTextOnClipboard(hwnd, toWide(editor_.selectedText()));
}

void OutputBox::cut() {
    if (!editor_.hasSelection() || readOnly()) return;
    // Nothing is taken out of the box unless it reached the clipboard.
    if (!putTextOnClipboard(hwnd, toWide(editor_.selectedText()))) return;
    edited(editor_.paste(u""));
}

void OutputBox::paste() {
    if (readOnly()) return;
    std::optional<std::wstring> text = textFromClipboard(hwnd);
    if (!text) return;
    edited(editor_.paste(toU16(text->data(), text->size())));
}

void OutputBox::clearSelection() {
    if (!readOnly()) edited(editor_.paste(u""));
}

bool OutputBox::undo() {
    if (readOnly() || !editor_.undo()) return false;
    textChanged();
    return true;
}

// ---- painting ---------------------------------------------------------------

void OutputBox::drawLine(HDC dc, size_t index, int y, size_t selStart, size_t selEnd, int right, COLORREF fore,
                         COLORREF back) {
    const textedit::Line& line = editor_.lines()[index];
    const std::u16string& text = editor_.text();
    const int lineHeight = view_.metrics().lineHeight;
    // Only what reaches into the box is drawn (blanks may hang far past its edge).
    std::wstring units;
    std::vector<int> dx;
    for (size_t i = line.start, x = 0; i < line.end && marginX() + static_cast<int>(x) < right; ++i) {
        int w = textedit::advanceAt(text, i, static_cast<int>(x), editor_.tabWidth(), measure_);
        // A tab is drawn as a blank as wide as its stop.
        units += text[i] == u'\t' ? L' ' : static_cast<wchar_t>(text[i]);
        dx.push_back(w);
        x += static_cast<size_t>(w);
    }
    const size_t n = units.size();
    if (n == 0) return;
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
        RECT cell{runX, y, runX + width, y + lineHeight};
        SetTextColor(dc, run.selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fore);
        SetBkColor(dc, run.selected ? GetSysColor(COLOR_HIGHLIGHT) : back);
        ExtTextOutW(dc, cell.left, y, ETO_OPAQUE | ETO_CLIPPED, &cell, units.data() + run.begin,
                    static_cast<UINT>(run.end - run.begin), dx.data() + run.begin);
        runX += width;
    }
}

void OutputBox::onPaint(HDC dc, const RECT& r) {
    const bool enabled = IsWindowEnabled(hwnd);
    // Greyed text when disabled; a grey ground, as the system's boxes have, when read-only too.
    const COLORREF fore = enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF back = enabled && !readOnly() ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE);
    fillRect(dc, r, back);
    // The paint's DC is restored after it: nothing to put back.
    SelectObject(dc, fontOrStock(font));
    SetBkMode(dc, OPAQUE);
    // The selection shows only while the box has the keyboard focus.
    const size_t selStart = focused_ ? editor_.selectionStart() : 0;
    const size_t selEnd = focused_ ? editor_.selectionEnd() : 0;
    const size_t count = editor_.lines().size();
    for (size_t i = view_.firstLine(); i < count; ++i) {
        const int y = view_.pointOf(editor_.lines()[i].start, i).y;
        if (y >= r.bottom) break;
        drawLine(dc, i, y, selStart, selEnd, r.right - marginX(), fore, back);
    }
}

// ---- mouse --------------------------------------------------------------------

void OutputBox::onButtonDown(int x, int y, bool shift) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const textedit::View::Hit hit = view_.hit(x, y);
    editor_.placeCaret(hit.line, hit.x, shift);
    dragging_ = true;
    SetCapture(hwnd);
    SetTimer(hwnd, dragTimer, 50, nullptr);
    caretMoved();
}

void OutputBox::onDrag(int x, int y) {
    if (!dragging_) return;
    const textedit::View::Hit hit = view_.hit(x, y);
    editor_.placeCaret(hit.line, hit.x, true);
    caretMoved();
}

void OutputBox::stopDragging() {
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
    const RECT r = clientRectOf(hwnd);
    if (p.y < 0 || p.y >= r.bottom) onDrag(p.x, p.y);
}

void OutputBox::onWheel(short delta) {
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    if (perNotch == WHEEL_PAGESCROLL) perNotch = static_cast<UINT>(view_.visibleLines());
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
    case VK_DELETE:
        if (readOnly()) return true;
        if (shift) cut();
        else edited(editor_.deleteForward(ctrl));
        return true;
    case VK_INSERT:
        if (ctrl) copy();
        else if (shift) paste();
        return true;
    default: return false;
    }
}

void OutputBox::onChar(wchar_t c) {
    switch (c) {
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
    case L'\r':
    case L'\n': edited(editor_.type(u"\r\n")); return;
    default: break;
    }
    if (c < 0x20 && c != L'\t') return;
    if (c >= 0xD800 && c <= 0xDBFF) {
        pendingHigh_ = c;
        return;
    }
    char16_t units[2];
    size_t n = 0;
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!pendingHigh_) return;
        units[n++] = static_cast<char16_t>(pendingHigh_);
    }
    pendingHigh_ = 0;
    units[n++] = static_cast<char16_t>(c);
    edited(editor_.type(std::u16string_view(units, n)));
}

// ---- context menu ---------------------------------------------------------------

void OutputBox::onContextMenu(LPARAM at) {
    enum MenuCommand : UINT { cmdUndo = 1, cmdCut, cmdCopy, cmdPaste, cmdDelete, cmdSelectAll, cmdFirstBound };
    if (GetFocus() != hwnd) SetFocus(hwnd);
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        // From the keyboard: at the caret.
        const textedit::View::Point caret = view_.caretPoint();
        p = {caret.x, caret.y};
        ClientToScreen(hwnd, &p);
    }
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const bool selected = editor_.hasSelection();
    const bool editable = !readOnly();
    auto add = [&](UINT id, const wchar_t* caption, bool enabled) {
        AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
    };
    add(cmdUndo, L"撤消(&U)", editable && editor_.canUndo());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(cmdCut, L"剪切(&T)", editable && selected);
    add(cmdCopy, L"复制(&C)", selected);
    add(cmdPaste, L"粘贴(&P)",
        editable && (IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT)));
    add(cmdDelete, L"删除(&D)", editable && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(cmdSelectAll, L"全选(&A)", !editor_.text().empty());
    // The program's commands on the code in the box: the rows bound to it
    // with a menu item, in the table's order; "撤消设置" only while the box
    // keeps settings to put back.
    const std::span<const bindings::Binding> commands = bindings();
    bool separated = false;
    for (UINT i = 0; i < commands.size(); ++i) {
        const bindings::Binding& command = commands[i];
        if (command.menuItem.empty()) continue;
        if (command.event == bindings::Event::UndoSettings && !undoOffered(spec->name)) continue;
        if (!separated) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        separated = true;
        add(cmdFirstBound + i, widen(command.menuItem).c_str(), true);
    }
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    switch (chosen) {
    case cmdUndo: undo(); break;
    case cmdCut: cut(); break;
    case cmdCopy: copy(); break;
    case cmdPaste: paste(); break;
    case cmdDelete: clearSelection(); break;
    case cmdSelectAll: editor_.selectAll(); caretMoved(); break;
    default:
        if (chosen >= cmdFirstBound && chosen < cmdFirstBound + commands.size())
            fire(commands[chosen - cmdFirstBound].event);
        break;
    }
}

// ---- focus and font ---------------------------------------------------------------

void OutputBox::onSetFocus() {
    focused_ = true;
    caretAt_.reset(); // a new caret: its first place is news
    CreateCaret(hwnd, nullptr, caretWidth(), view_.metrics().lineHeight);
    placeCaret();
    ShowCaret(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(EN_SETFOCUS);
}

void OutputBox::onKillFocus() {
    focused_ = false;
    stopDragging();
    DestroyCaret();
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(EN_KILLFOCUS);
}

void OutputBox::setFont(HFONT newFont, bool redraw) {
    font = newFont;
    measure_.setFont(newFont);
    measureFont();
    if (focused_) {
        // The caret takes the new line height.
        DestroyCaret();
        CreateCaret(hwnd, nullptr, caretWidth(), view_.metrics().lineHeight);
        ShowCaret(hwnd);
    }
    view_.clampFirstLine();
    if (redraw) refresh();
}

// ---- the window's messages -----------------------------------------------------------

LRESULT OutputBox::onSetText(const wchar_t* text) {
    editor_.setText(text ? toU16(text, wcslen(text)) : std::u16string());
    view_.scrollToTop();
    textChanged();
    return TRUE;
}

LRESULT OutputBox::onGetText(WPARAM size, wchar_t* buffer) const {
    if (!buffer || size == 0) return 0;
    const size_t n = std::min<size_t>(size - 1, editor_.text().size());
    if (n) std::memcpy(buffer, editor_.text().data(), n * sizeof(wchar_t));
    buffer[n] = L'\0';
    return static_cast<LRESULT>(n);
}

bool OutputBox::onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_NCCREATE: {
        measure_.setWindow(hwnd);
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create->lpszName && !IS_INTRESOURCE(create->lpszName))
            editor_.setText(toU16(create->lpszName, wcslen(create->lpszName)));
        return false; // the system keeps the window text too
    }
    case WM_CREATE: measureFont(); return true;
    case WM_SIZE: measureFont(); caretMoved(); return true;
    case WM_SETFONT: setFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return true;
    case WM_GETFONT: result = reinterpret_cast<LRESULT>(font); return true;
    case WM_SETTEXT: result = onSetText(reinterpret_cast<const wchar_t*>(lParam)); return true;
    case WM_GETTEXT: result = onGetText(wParam, reinterpret_cast<wchar_t*>(lParam)); return true;
    case WM_GETTEXTLENGTH: result = static_cast<LRESULT>(editor_.text().size()); return true;
    // A multi-line box keeps Return for itself.
    case WM_GETDLGCODE: result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTALLKEYS; return true;
    case WM_SETFOCUS: onSetFocus(); return true;
    case WM_KILLFOCUS: onKillFocus(); return true;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return true;
    case WM_KEYDOWN: return onKeyDown(wParam);
    case WM_CHAR: onChar(static_cast<wchar_t>(wParam)); return true;
    case WM_LBUTTONDOWN: onButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0); return true;
    case WM_LBUTTONDBLCLK: {
        const textedit::View::Hit hit = view_.hit(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        editor_.selectWordAt(editor_.positionAt(hit.line, hit.x));
        caretMoved();
        return true;
    }
    case WM_MOUSEMOVE: onDrag(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return true;
    case WM_LBUTTONUP: stopDragging(); return true;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) stopDragging();
        return true;
    case WM_TIMER:
        if (wParam == dragTimer) onDragTimer();
        return true;
    case WM_RBUTTONDOWN:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        return true;
    case WM_MOUSEWHEEL: onWheel(GET_WHEEL_DELTA_WPARAM(wParam)); return true;
    case WM_CONTEXTMENU: onContextMenu(lParam); return true;
    case WM_CUT: cut(); return true;
    case WM_COPY: copy(); return true;
    case WM_PASTE: paste(); return true;
    case WM_CLEAR: clearSelection(); return true;
    case WM_UNDO: result = onEditMessage(message, wParam, lParam); return true;
    default:
        if (message >= EM_GETSEL && message <= EM_CHARFROMPOS) {
            result = onEditMessage(message, wParam, lParam);
            return true;
        }
        return false;
    }
}

std::unique_ptr<ControlWindow> makeOutputBox(const layout::Control& spec) { return std::make_unique<OutputBox>(spec); }

} // namespace win32
