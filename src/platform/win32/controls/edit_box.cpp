// EditBox: a single-line box is the system's edit control, and an integer box
// is one with the integer-box rule on top. A multi-line box is the output box
// (output_box.*), a kind of its own.
#include "platform/win32/controls/control.h"
#include "platform/text_edit.h"

#include "platform/win32/text.h"
#include "ui/integer_box.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace win32 {

namespace {

struct EditBox : ControlWindow {
    using ControlWindow::ControlWindow;

    CreateArgs createArgs() const override {
        const DWORD style = WS_TABSTOP | ES_AUTOHSCROLL | (spec->align == layout::Align::Centre ? ES_CENTER : ES_LEFT);
        return {.className = L"Edit", .style = style, .exStyle = WS_EX_CLIENTEDGE};
    }

    void onCreated() override {
        // No box but the integer boxes has a length limit (the default is about 32K).
        SendMessageW(hwnd, EM_SETLIMITTEXT, textedit::Editor::largestLimit, 0);
        if (describesItself()) subclass();
    }

    // The system names an edit box by a static control in front of it; the
    // label in front of this one is drawn by the runtime, so the name comes
    // from the layout and the rest from the system.
    bool describesItself() const override { return !layout::nameForScreenReader(*spec).empty(); }
    void describe(AccessibleFacts& facts) const override {
        facts.name = widen(layout::nameForScreenReader(*spec));
        facts.nameOnly = true;
    }
};

// An integer box: a typing filter, and the rewrite when the box loses the focus.
struct IntegerBox final : EditBox {
    using EditBox::EditBox;

    void onCreated() override {
        SendMessageW(hwnd, EM_SETLIMITTEXT, static_cast<WPARAM>(spec->integerLimit), 0);
        subclass();
    }

    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_CHAR && !integerBox::acceptsTypedCharacter(static_cast<char32_t>(wParam))) {
            result = 0;
            return true;
        }
        if (message == WM_KILLFOCUS) {
            result = onKillFocus(wParam, lParam);
            return true;
        }
        return false;
    }

    LRESULT onKillFocus(WPARAM wParam, LPARAM lParam) {
        DWORD selectionStart = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart), 0);
        LRESULT r = defaultProcedure(WM_KILLFOCUS, wParam, lParam);
        std::string text = windowText(hwnd);
        std::string value = integerBox::normalised(text);
        if (value != text) {
            SetWindowTextW(hwnd, widen(value).c_str());
            // The caret goes back to where the selection began, as far as the new text reaches.
            DWORD caret = std::min<DWORD>(selectionStart, static_cast<DWORD>(value.size()));
            SendMessageW(hwnd, EM_SETSEL, caret, caret);
        }
        return r;
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeEditBox(const layout::Control& spec) {
    if (spec.integerLimit > 0) return std::make_unique<IntegerBox>(spec);
    return std::make_unique<EditBox>(spec);
}

} // namespace win32
