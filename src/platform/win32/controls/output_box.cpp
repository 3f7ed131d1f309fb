// The output box itself: its class, its measuring and painting, its caret,
// focus and font, and the window's messages. Mouse and keys, and the commands
// with the context menu, are in files of their own (output_box.h).
#include "platform/win32/controls/output_box.h"

#include "platform/win32/accessible.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "velmora_edit_class.h"

#include <imm.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace win32 {

namespace {

// Between the edge and the text, left and right, and above the first line;
// with the caret's width, 96-DPI figures that follow the display scale.
int marginX() { return scaledPx(2); }
int marginTop() { return scaledPx(1); }
int caretWidth() { return scaledPx(1); }

// A class name of the runtime's own with the ending by which the skin engine
// knows an edit box, so that the box wears the skin's edit frame.
template <std::size_t N>
constexpr std::array<wchar_t, N + velmora::editClassSuffixLength> editClassName(const wchar_t (&stem)[N]) {
    std::array<wchar_t, N + velmora::editClassSuffixLength> name{};
    for (std::size_t i = 0; i + 1 < N; ++i) name[i] = stem[i];
    for (int i = 0; i < velmora::editClassSuffixLength; ++i) name[N - 1 + i] = velmora::editClassSuffix[i];
    return name;
}
constexpr auto outputBoxClass = editClassName(L"QuorvelText");

} // namespace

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
    const WindowDc window(hwnd_);
    if (!window.dc()) return 0;
    SIZE size{};
    const SelectedObject selected(window.dc(), fontOrStock(font_));
    GetTextExtentPoint32W(window.dc(), units, n, &size);
    return size.cx;
}

// ---- the kind -------------------------------------------------------------------

CreateArgs OutputBox::createArgs() const {
    // No horizontal scrolling: long lines wrap.
    DWORD style = WS_TABSTOP | (spec->align == layout::Align::Centre ? ES_CENTER : ES_LEFT) | ES_MULTILINE |
                  ES_WANTRETURN | ES_AUTOVSCROLL;
    return {.className = outputBoxClass.data(),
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

RECT OutputBox::clientRect() const {
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

void OutputBox::notifyParent(WORD code) const {
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

// The line height and wrap width for the present font and size.
void OutputBox::measureFont() {
    TEXTMETRICW tm{};
    if (const WindowDc window(hwnd); window.dc()) {
        const SelectedObject selected(window.dc(), fontOrStock(font));
        GetTextMetricsW(window.dc(), &tm);
    }
    const RECT r = clientRect();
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
