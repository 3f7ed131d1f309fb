// ColorPicker: a swatch with a drop-down arrow. A click, Space, F4 or Down
// opens a menu of 32 named colours and "其它颜色...", the system's colour dialog.
// Colour codes go in and out as text: Ctrl+V or Shift+Insert pastes one, Ctrl+C
// or Ctrl+Insert copies the picker's, Ctrl+Z takes back the last paste, and the
// context menu offers the same; the pointer resting on it shows its code.
// The eyedropper (the menu's last item, or I) takes a colour from the screen.
//
// One kind in files by concern: the swatch, its messages and its colour
// (color_picker.cpp), the drop-down (color_picker_dropdown.cpp), the keys,
// clipboard and context menu (color_picker_keys.cpp), and the code tip, the
// tooltip that shows the colour code (color_picker_code_tip.cpp).
#pragma once

#include "platform/win32/controls/control.h"
#include "platform/win32/gdi.h"
#include "platform/win32/runtime_state.h"

#include <commctrl.h>

#include <optional>
#include <string>

namespace win32 {

struct ColorPicker final : ControlWindow {
    using ControlWindow::ControlWindow;

    Colour colour() const override { return chosen; }
    void setColour(Colour colour) override { setChosen(colour); }
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override;

    // The picker's own timers.
    static constexpr UINT_PTR hintTimer = 1;
    static constexpr UINT_PTR tipSettleTimer = 2;
    // A tooltip window of the program (the code tip, the hint balloon).
    static HWND makeTooltip(DWORD style);

protected:
    CreateArgs createArgs() const override;
    void onCreated() override;
    void onPaint(HDC dc, const RECT& rc) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    Colour chosen = 0;
    // The colour before the last paste or eyedropper, while Ctrl+Z can still bring it back.
    std::optional<Colour> beforeUndoable;
    bool hintShown = false;
    // Known to the code tip since the pointer first came onto this picker.
    bool inCodeTip = false;

    void setChosen(Colour colour);
    // A change that Ctrl+Z right after it takes back.
    void setChosenUndoably(Colour colour);

    // The drop-down (color_picker_dropdown.cpp).
    void dropDown();
    void chooseMoreColours();
    static void measureColourItem(MEASUREITEMSTRUCT& m);
    static void drawColourItem(const DRAWITEMSTRUCT& d);

    // Keys, clipboard and context menu (color_picker_keys.cpp).
    bool onKey(UINT key);
    void pasteCode();
    void copyCode();
    void undoPaste();
    void takeFromScreen();
    void showContextMenu(std::optional<POINT> at);
    void showHint(const std::wstring& text);
    void hideHint();
    static HWND hintBalloon();

    // The code tip (color_picker_code_tip.cpp).
    void relayToCodeTip(UINT message, WPARAM wParam, LPARAM lParam);
    void showCodeInTip() const;
    void tellCodeTip(UINT message) const;
    void giveCodeTipText(NMTTDISPINFOW& info) const;
    bool onCodeTipNotify(const NMHDR& header, LPARAM lParam, LRESULT& result);
    static void settleCodeTip();

    // The picker as the tool of a tooltip.
    TTTOOLINFOW asTool(UINT flags) const;

    // While one lives, the code tip keeps quiet: no tip over a menu or dialog a
    // picker opened, nor popping up as it closes (color_picker_code_tip.cpp).
    class TipsQuiet {
    public:
        explicit TipsQuiet(HWND picker);
        ~TipsQuiet();
        TipsQuiet(const TipsQuiet&) = delete;
        TipsQuiet& operator=(const TipsQuiet&) = delete;

    private:
        HWND picker;
    };
};

} // namespace win32
