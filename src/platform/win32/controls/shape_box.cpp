#include "platform/win32/controls/shape_box.h"

#include "platform/win32/gdi.h"

namespace win32 {

CreateArgs ShapeBox::createArgs() const {
    return {.className = L"QuorvelShapeBox", .ownClass = true, .exStyle = WS_EX_NOPARENTNOTIFY};
}

void ShapeBox::onPaint(HDC dc, const RECT& client) { fillRect(dc, client, backColour); }

void ShapeBox::setBackColour(Colour colour) {
    backColour = colour;
    repaintNow();
    // Labels above the tile show it through their background.
    forEachOverlappingSibling(*this, Stacking::Above, layout::Kind::TransLabel, [](ControlWindow& label, const RECT&) {
        label.repaintNow();
        return true;
    });
}

std::unique_ptr<ControlWindow> makeShapeBox(const layout::Control& spec) { return std::make_unique<ShapeBox>(spec); }

} // namespace win32
