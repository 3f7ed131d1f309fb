// GroupBox: an etched frame with a centred caption, holding controls of its own.
#include "platform/win32/controls/control.h"

#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"

#include <oleacc.h>

#include <string>

namespace win32 {

namespace {

struct GroupBox final : ControlWindow {
    using ControlWindow::ControlWindow;

    CreateArgs createArgs() const override {
        return {.className = L"QuorvelGroupBox", .ownClass = true, .style = WS_CLIPCHILDREN,
                .exStyle = WS_EX_CONTROLPARENT};
    }

    bool keepsPagePicture() const override { return true; }

    // A grouping named by its caption, or, without one, by the name the layout gives it.
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override {
        facts.name = widen(*spec->text ? std::string_view(spec->text) : layout::nameForScreenReader(*spec));
        facts.role = ROLE_SYSTEM_GROUPING;
    }

    void onPaint(HDC dc, const RECT& rc) override {
        paintParentBackground(dc, rc);
        std::wstring caption = widen(spec->text);
        SelectObject(dc, font);
        SIZE extent{0, 0};
        if (!caption.empty()) GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        RECT frame = rc;
        frame.top += extent.cy / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (caption.empty()) return;
        int width = rc.right - rc.left;
        RECT text{(width - extent.cx) / 2, 0, (width + extent.cx) / 2, extent.cy};
        RECT gap = text;
        InflateRect(&gap, scaledPx(4), 0);
        // The caption's gap shows the page below, not the frame line.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, gap.left, gap.top, gap.right, gap.bottom);
        paintParentBackground(dc, rc);
        RestoreDC(dc, saved);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, spec->textColour);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_NOPREFIX | DT_SINGLELINE | DT_CENTER);
    }

    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (routeChildMessage(message, wParam, lParam, result)) return true;
        switch (message) {
        case WM_PRINTCLIENT: {
            // A child asking for what lies below it (paintParentBackground).
            RECT rc;
            GetClientRect(hwnd, &rc);
            onPaint(reinterpret_cast<HDC>(wParam), rc);
            result = 0;
            return true;
        }
        case WM_MOUSEMOVE:
            // Bare area of a group box belongs to the window, as the runtime promises.
            pointerOverBareArea();
            result = 0;
            return true;
        default: return false;
        }
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeGroupBox(const layout::Control& spec) { return std::make_unique<GroupBox>(spec); }

} // namespace win32
