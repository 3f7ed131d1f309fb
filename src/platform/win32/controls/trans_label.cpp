// TransLabel: text drawn over whatever lies below it (the page, and the tiles
// under it), optionally with a white relief copy.
#include "platform/win32/controls/control.h"

#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"

#include <oleacc.h>

#include <string>

namespace win32 {

namespace {

struct TransLabel final : ControlWindow {
    explicit TransLabel(const layout::Control& spec)
        : ControlWindow(spec), textColour(spec.textColour), caption(widen(spec.text)) {}

    Colour textColour;
    std::wstring caption;

    void setTextColour(Colour colour) override {
        textColour = colour;
        repaintNow();
        // A tile's caption: the tile's name says its colour.
        forEachOverlappingSibling(*this, Stacking::Below, layout::Kind::ShapeBox, [](ControlWindow& tile, const RECT&) {
            tile.nameMayHaveChanged();
            return true;
        });
    }
    std::optional<Colour> shownTextColour() const override { return textColour; }

    // A status line's new text: the window text too, so that it is read like
    // any label's, and a screen reader hears that the name changed.
    void setCaption(std::string_view text) override {
        caption = widen(text);
        SetWindowTextW(hwnd, caption.c_str());
        repaintNow();
        if (spec->status) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    }

    // Static text named by what it says (a status line too, as it changes);
    // a label that opens a page is a link.
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override {
        if (link()) return describeAsLink(facts, caption);
        facts.name = caption;
        facts.role = ROLE_SYSTEM_STATICTEXT;
        facts.states = STATE_SYSTEM_READONLY;
    }

    // A status line is no control to the pointer: the area it lies on stays
    // bare page area, where the window's own mouse event fires.
    bool onMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (!spec->status || message != WM_MOUSEMOVE) return false;
        pointerOverBareArea();
        result = 0;
        return true;
    }

    CreateArgs createArgs() const override {
        return {.className = L"QuorvelTransLabel", .ownClass = true, .classStyle = CS_DBLCLKS,
                .exStyle = WS_EX_NOPARENTNOTIFY};
    }

    void onPaint(HDC dc, const RECT& client) override {
        paintBelow(dc, client);
        const std::wstring& text = caption;
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        UINT flags = DT_NOPREFIX | (spec->align == layout::Align::Centre ? DT_CENTER : DT_LEFT);
        flags |= spec->wordWrap ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
        // What the program writes may hold a word longer than the line (a file's name): broken inside it.
        if (spec->status && spec->wordWrap) flags |= DT_EDITCONTROL;
        if (spec->relief) {
            RECT shifted = client;
            OffsetRect(&shifted, scaledPx(1), scaledPx(1));
            SetTextColor(dc, RGB(0xFF, 0xFF, 0xFF));
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, flags);
        }
        SetTextColor(dc, textColour);
        RECT r = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, flags);
    }

    // What lies below: the parent's page, and the tiles of the same parent under the label.
    void paintBelow(HDC dc, const RECT& client) const {
        RECT mine;
        GetWindowRect(hwnd, &mine);
        // A label wholly on a tile (the preview's captions) needs nothing of the page.
        const ControlWindow* covering = nullptr;
        forEachOverlappingSibling(*this, Stacking::Below, layout::Kind::ShapeBox,
                                  [&](ControlWindow& tile, const RECT& overlap) {
                                      if (!EqualRect(&overlap, &mine)) return true;
                                      covering = &tile;
                                      return false;
                                  });
        if (covering && IsWindowVisible(covering->hwnd)) {
            if (const std::optional<Colour> fill = covering->fillColour()) {
                fillRect(dc, client, *fill);
                return;
            }
        }
        paintParentBackground(dc, client);
        forEachOverlappingSibling(*this, Stacking::Below, layout::Kind::ShapeBox,
                                  [&](ControlWindow& tile, const RECT& overlap) {
                                      const std::optional<Colour> fill = tile.fillColour();
                                      if (!fill || !IsWindowVisible(tile.hwnd)) return true;
                                      RECT local = overlap;
                                      OffsetRect(&local, -mine.left, -mine.top);
                                      fillRect(dc, local, *fill);
                                      return true;
                                  });
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeTransLabel(const layout::Control& spec) { return std::make_unique<TransLabel>(spec); }

} // namespace win32
