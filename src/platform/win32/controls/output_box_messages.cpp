// The output box's answers to the edit-control messages, as the system's
// multi-line edit box gives them.
#include "platform/win32/accessible.h"
#include "platform/win32/controls/output_box.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

namespace win32 {

LRESULT OutputBox::onEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    textedit::Editor& e = editor_;
    // Taken before the message acts; the cases that edit do not read it afterwards.
    const size_t lineCount = e.lines().size();
    switch (message) {
    case EM_GETSEL: {
        DWORD start = static_cast<DWORD>(e.selectionStart()), end = static_cast<DWORD>(e.selectionEnd());
        // The full positions go through the pointers; the packed result caps each at 0xFFFF, so a
        // position of 70000 reads there as 65535.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETSEL: {
        long start = static_cast<long>(wParam), end = static_cast<long>(lParam);
        // A negative start takes the selection away at the caret; a negative end runs the
        // selection to the end of the text.
        if (start < 0) {
            e.select(e.caret(), e.caret()); // -1 takes the selection away
        } else {
            size_t size = e.text().size();
            e.select(static_cast<size_t>(start), end < 0 ? size : static_cast<size_t>(end));
        }
        refresh();
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        // A non-zero wParam is passed on as the replacement's undo flag; a null string replaces
        // the selection with nothing.
        edited(e.replaceSelection(text ? toU16(text, wcslen(text)) : std::u16string(), wParam != 0));
        return 0;
    }
    case EM_GETLINECOUNT: return static_cast<LRESULT>(lineCount);
    case EM_LINEFROMCHAR:
        // A negative wParam asks for the line of the selection's start; a position past the text
        // counts as its end.
        return static_cast<LRESULT>(static_cast<int>(wParam) < 0 ? e.lineOf(e.selectionStart())
                                                                 : e.lineOf(std::min<size_t>(wParam, e.text().size())));
    case EM_LINEINDEX: {
        // Here wParam is a line number, not a position; a line past the last gives -1.
        const size_t line = static_cast<int>(wParam) < 0 ? e.caretLine() : static_cast<size_t>(wParam);
        return line < lineCount ? static_cast<LRESULT>(e.lines()[line].start) : -1;
    }
    case EM_LINELENGTH: {
        // Here wParam is a character position, so the answer is the length of the line holding it,
        // e.g. position 30 on a line from 25 to 40 gives 15.
        size_t line = static_cast<int>(wParam) < 0 ? e.caretLine() : e.lineOf(std::min<size_t>(wParam, e.text().size()));
        return static_cast<LRESULT>(e.lines()[line].end - e.lines()[line].start);
    }
    case EM_GETLINE: {
        // The buffer's first word gives its size in characters; no end mark is written.
        if (wParam >= lineCount || !lParam) return 0;
        auto* buffer = reinterpret_cast<wchar_t*>(lParam);
        size_t room = *reinterpret_cast<WORD*>(lParam);
        const textedit::Line& line = e.lines()[wParam];
        size_t n = std::min(room, line.end - line.start);
        if (n) std::memcpy(buffer, e.text().data() + line.start, n * sizeof(wchar_t));
        return static_cast<LRESULT>(n);
    }
    case EM_SCROLLCARET: caretMoved(); return 1;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(view_.firstLine());
    // Only the line count in lParam is used; the box wraps, so there is nothing to scroll across.
    case EM_LINESCROLL: scrollBy(static_cast<long>(lParam)); return TRUE;
    case EM_CANUNDO: return e.canUndo();
    case EM_UNDO:
    // WM_UNDO reaches here from onMessage and shares EM_UNDO's answer.
    case WM_UNDO: return undo() ? TRUE : FALSE;
    case EM_SETREADONLY: {
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        // readOnly() reads this style bit alone; the repaint shows the changed ground colour.
        SetWindowLongW(hwnd, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
        InvalidateRect(hwnd, nullptr, FALSE);
        announceStateChange(hwnd);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER: e.clearUndo(); return 0;
    case EM_GETMODIFY: return e.modified();
    case EM_SETMODIFY: e.setModified(wParam != 0); return 0;
    // Zero asks for the largest limit, which is what onCreated sends.
    case EM_SETLIMITTEXT: e.setLimit(wParam ? wParam : textedit::Editor::largestLimit); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(std::min<size_t>(e.limit(), textedit::Editor::largestLimit));
    case EM_POSFROMCHAR: {
        size_t position = std::min<size_t>(wParam, e.text().size());
        const textedit::View::Point p = view_.pointOf(position, e.lineOf(position));
        // Each coordinate is cut to 16 bits to fit the packed result.
        return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
        const textedit::View::Hit hit = view_.hit(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const size_t position = e.positionAt(hit.line, hit.x);
        // The position and the line are each capped at 0xFFFF for the packed result.
        return MAKELRESULT(static_cast<WORD>(std::min<size_t>(position, 0xFFFF)),
                           static_cast<WORD>(std::min<size_t>(hit.line, 0xFFFF)));
    }
    case EM_GETRECT: {
        if (!lParam) return 0;
        const textedit::View::Metrics& m = view_.metrics();
        *reinterpret_cast<RECT*>(lParam) = RECT{m.marginX, m.marginTop, m.width - m.marginX, m.height};
        return 0;
    }
    // Any other message in the edit range gets the default window answer.
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace win32
