// Tab: the system's tab control holding the three pages.
#include "platform/win32/controls/control.h"

#include "platform/win32/text.h"

#include <commctrl.h>
#include <windowsx.h>

namespace win32 {

namespace {

struct Tab final : ControlWindow {
    using ControlWindow::ControlWindow;

    CreateArgs createArgs() const override {
        // The captions are items, not the window text.
        return {.className = WC_TABCONTROLW,
                .style = WS_CLIPCHILDREN | TCS_SINGLELINE | TCS_TABS,
                .exStyle = WS_EX_CONTROLPARENT,
                .withText = false};
    }

    void onCreated() override {
        auto captions = layout::tabCaptions();
        for (size_t i = 0; i < captions.size(); ++i) {
            std::wstring caption = widen(captions[i]);
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            SendMessageW(hwnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        subclass();
    }

    // The system describes the tabs; the list of them has no text of its own
    // to be named by, so the layout names it.
    bool describesItself() const override { return !layout::nameForScreenReader(*spec).empty(); }
    void describe(AccessibleFacts& facts) const override {
        facts.name = widen(layout::nameForScreenReader(*spec));
        facts.nameOnly = true;
    }

    bool onNotify(const NMHDR& header, LRESULT& result) override {
        if (header.code != TCN_SELCHANGE) return false;
        showChosenPage();
        result = 0;
        return true;
    }

    bool keepsPagePicture() const override { return true; }
    bool holdsPages() const override { return true; }

    void selectNeighbourPage(bool backwards) override {
        int count = static_cast<int>(SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0));
        if (count <= 0) return;
        int current = static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0));
        int next = ((current < 0 ? 0 : current) + (backwards ? count - 1 : 1)) % count;
        SendMessageW(hwnd, TCM_SETCURSEL, next, 0);
        showChosenPage();
    }

    void showChosenPage() { showPage(static_cast<int>(SendMessageW(hwnd, TCM_GETCURSEL, 0, 0)) + 1); }

    // Page children send their commands to the tab control, and its area
    // outside the tab headers lets the pointer through to the window.
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (routeChildMessage(message, wParam, lParam, result)) return true;
        if (message == WM_MOUSEMOVE) {
            TCHITTESTINFO hit{{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, 0};
            if (SendMessageW(hwnd, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) pointerOverBareArea();
        }
        return false;
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeTab(const layout::Control& spec) { return std::make_unique<Tab>(spec); }

} // namespace win32
