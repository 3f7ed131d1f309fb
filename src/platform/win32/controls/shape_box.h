// ShapeBox: a tile filled with one colour. Labels above it show it through
// their background (trans_label.cpp), so its colour is read from there too.
#pragma once

#include "platform/win32/controls/control.h"

namespace win32 {

struct ShapeBox final : ControlWindow {
    explicit ShapeBox(const layout::Control& spec) : ControlWindow(spec), backColour(spec.fillColour) {}

    Colour backColour;

    void setBackColour(Colour colour) override;

protected:
    CreateArgs createArgs() const override;
    void onPaint(HDC dc, const RECT& client) override;
};

} // namespace win32
