// EditBox: a single-line box is the system's edit control, an integer box is
// one with the integer-box rule on top, and a multi-line box is the runtime's
// own text box (text_box.*), which wraps long lines in one pass.
#include "platform/win32/controls/control.h"
#include "platform/text_edit.h"

#include "platform/win32/text.h"
#include "platform/win32/text_box.h"
#include "ui/integer_box.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <string>

namespace win32 {

namespace {

struct EditBox : ControlWindow {
    using ControlWindow::ControlWindow;

    CreateArgs createArgs() const override {
        DWORD style = WS_TABSTOP | (spec->align == layout::Align::Centre ? ES_CENTER : ES_LEFT);
        // No horizontal scrolling in the multi-line boxes: long lines wrap.
        style |= spec->multiLine ? (ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL) : ES_AUTOHSCROLL;
        return {.className = spec->multiLine ? textBoxClass : L"Edit",
                .registerClass = spec->multiLine ? registerTextBoxClass : nullptr,
                .style = style,
                .exStyle = WS_EX_CLIENTEDGE};
    }

    void onCreated() override {
        // No box but the integer boxes has a length limit (the default is about 32K).
        SendMessageW(hwnd, EM_SETLIMITTEXT, textedit::Editor::largestLimit, 0);
        // The runtime's own multi-line box answers screen readers through this object.
        if (spec->multiLine) subclass();
    }

    // The system describes its own edit boxes; the multi-line one is the runtime's.
    bool describesItself() const override { return spec->multiLine; }
    void describe(AccessibleFacts& facts) const override {
        facts.name = widen(layout::nameForScreenReader(*spec));
        facts.value = windowTextWide(hwnd);
        facts.role = ROLE_SYSTEM_TEXT;
        if (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) facts.states |= STATE_SYSTEM_READONLY;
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
