// ShapeBox: a tile filled with one colour. Labels above it show it through
// their background (trans_label.cpp), so they ask it for its colour too.
#include "platform/win32/controls/control.h"

#include "platform/win32/gdi.h"

namespace win32 {

namespace {

struct ShapeBox final : ControlWindow {
    explicit ShapeBox(const layout::Control& spec) : ControlWindow(spec), backColour(spec.fillColour) {}

    Colour backColour;

    std::optional<Colour> fillColour() const override { return backColour; }

    void setBackColour(Colour colour) override {
        backColour = colour;
        repaintNow();
        // Labels above the tile show it through their background.
        forEachOverlappingSibling(*this, Stacking::Above, layout::Kind::TransLabel,
                                  [](ControlWindow& label, const RECT&) {
                                      label.repaintNow();
                                      return true;
                                  });
    }

protected:
    CreateArgs createArgs() const override {
        return {.className = L"QuorvelShapeBox", .ownClass = true, .exStyle = WS_EX_NOPARENTNOTIFY};
    }

    void onPaint(HDC dc, const RECT& client) override { fillRect(dc, client, backColour); }
};

} // namespace

std::unique_ptr<ControlWindow> makeShapeBox(const layout::Control& spec) { return std::make_unique<ShapeBox>(spec); }

} // namespace win32
