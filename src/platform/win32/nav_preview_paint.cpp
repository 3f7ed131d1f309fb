// What the preview window draws: the portable layout's fills, titles and
// icons, then the lines below the module, all into one back buffer; and what
// a screen reader is told of the same parts and lines.
#include "platform/win32/nav_preview_window.h"

#include "platform/win32/controls/control.h"
#include "platform/win32/gdi.h"
#include "platform/win32/icon_loader.h"
#include "platform/win32/text.h"
#include "ui/texts.h"

#include <oleacc.h>

#include <algorithm>

namespace win32 {

namespace {

constexpr layout::Font titleFont = {"微软雅黑", -14, 400};
constexpr layout::Font lineFont = {"微软雅黑", -12, 400};
constexpr COLORREF frameColour = RGB(0x99, 0x99, 0x99);

RECT rectOf(const layout::Box& box, POINT offset) {
    return {box.x - offset.x, box.y - offset.y, box.x + box.width - offset.x, box.y + box.height - offset.y};
}

const std::string& addressOf(const NavStyle& style, navmodule::Icon icon) {
    return style.text(icon == navmodule::Icon::allCats ? NavSlot::allCatsIconUrl : NavSlot::level1IconUrl);
}

void frame(HDC dc, const RECT& r, COLORREF colour, bool crossed) {
    fillRect(dc, {r.left, r.top, r.right, r.top + 1}, colour);
    fillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fillRect(dc, {r.left, r.top, r.left + 1, r.bottom}, colour);
    fillRect(dc, {r.right - 1, r.top, r.right, r.bottom}, colour);
    if (!crossed) return;
    // The two diagonals, a pixel at a time: no pen to make for a few pixels.
    const int size = std::min(r.right - r.left, r.bottom - r.top);
    for (int i = 0; i < size; ++i) {
        SetPixelV(dc, r.left + i, r.top + i, colour);
        SetPixelV(dc, r.right - 1 - i, r.top + i, colour);
    }
}

} // namespace

std::vector<std::string> NavPreviewWindow::lines() const {
    std::vector<std::string> all = shown_.lines;
    // Each address that names an icon which cannot be shown, once.
    std::vector<std::string> failed;
    for (navmodule::Icon icon : {navmodule::Icon::allCats, navmodule::Icon::level1}) {
        const std::string& address = addressOf(shown_.style, icon);
        if (address.empty() || std::find(failed.begin(), failed.end(), address) != failed.end()) continue;
        const IconPicture picture = iconFor(address, hwnd, iconMessage);
        if (picture.state != IconPicture::State::Failed) continue;
        failed.push_back(address);
        all.push_back(std::string(texts::iconFailedBefore) + address + " " + picture.reason);
    }
    return all;
}

navmodule::Layout NavPreviewWindow::layOut() const {
    return navmodule::layOut(shown_.style, state_, dpi_, static_cast<int>(lines_.size()));
}

void NavPreviewWindow::drawIcon(HDC dc, const navmodule::IconPlace& place, POINT offset) {
    const std::string& address = addressOf(shown_.style, place.icon);
    // An empty box asks for no icon.
    if (address.empty()) return;
    const RECT r = rectOf(place.box, offset);
    const IconPicture picture = iconFor(address, hwnd, iconMessage);
    switch (picture.state) {
    case IconPicture::State::Loading: frame(dc, r, frameColour, false); return;
    case IconPicture::State::Failed: frame(dc, r, frameColour, true); return;
    case IconPicture::State::Ready: break;
    }
    const MemoryDc source(dc);
    if (!source.dc || !picture.bitmap) return;
    const SelectedObject selected(source.dc, picture.bitmap);
    // Scaled into its box keeping its shape, centred.
    const int boxW = r.right - r.left, boxH = r.bottom - r.top;
    int w = boxW, h = boxH;
    if (picture.width > 0 && picture.height > 0) {
        if (picture.width * boxH > picture.height * boxW) h = std::max(1, boxW * picture.height / picture.width);
        else w = std::max(1, boxH * picture.width / picture.height);
    }
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(dc, r.left + (boxW - w) / 2, r.top + (boxH - h) / 2, w, h, source.dc, 0, 0, picture.width,
                  picture.height, blend);
}

void NavPreviewWindow::paint(HDC target, const RECT& client) {
    BufferedPaint buffer(target, client);
    HDC dc = buffer.dc();
    if (!dc) return;
    fillRect(dc, client, GetSysColor(COLOR_WINDOW));
    const navmodule::Layout drawing = layOut();
    const POINT offset = scroll_;
    for (const navmodule::Fill& f : drawing.fills) fillRect(dc, rectOf(f.box, offset), f.colour);
    SetBkMode(dc, TRANSPARENT);
    {
        const SelectedObject font(dc, fontOrStock(fontFor(titleFont, dpi_)));
        for (const navmodule::Text& t : drawing.texts) {
            RECT r = rectOf(t.box, offset);
            SetTextColor(dc, t.colour);
            const std::wstring text = widen(t.text);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
    for (const navmodule::IconPlace& icon : drawing.icons) drawIcon(dc, icon, offset);
    const SelectedObject font(dc, fontOrStock(fontFor(lineFont, dpi_)));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const int left = layout::scaled(navmodule::margin, dpi_) - offset.x;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const int top = drawing.linesTop + static_cast<int>(i) * drawing.lineHeight - offset.y;
        RECT r{left, top, left + drawing.width, top + drawing.lineHeight};
        const std::wstring text = widen(lines_[i]);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    buffer.finish();
}

// The window is a pane of the module's parts, then the lines as static text.
void NavPreviewWindow::describe(HWND, const NavPreviewWindow& self, AccessibleFacts& facts) {
    facts.name = widen(texts::navigationPreviewTitle);
    facts.role = ROLE_SYSTEM_PANE;
    const navmodule::Layout drawing = self.layOut();
    for (const navmodule::Part& part : drawing.parts) {
        AccessiblePart p;
        p.name = widen(part.name);
        p.role = part.ref.kind == navmodule::PartKind::bar || part.ref.kind == navmodule::PartKind::dropDown ||
                         part.ref.kind == navmodule::PartKind::level3Box
                     ? ROLE_SYSTEM_GROUPING
                     : ROLE_SYSTEM_MENUITEM;
        p.states = part.lit ? STATE_SYSTEM_HOTTRACKED : 0;
        p.place = rectOf(part.box, self.scroll_);
        facts.parts.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < self.lines_.size(); ++i) {
        const int top = drawing.linesTop + static_cast<int>(i) * drawing.lineHeight - self.scroll_.y;
        const int left = layout::scaled(navmodule::margin, self.dpi_) - self.scroll_.x;
        facts.parts.push_back(
            {widen(self.lines_[i]), ROLE_SYSTEM_STATICTEXT, 0, {left, top, left + drawing.width, top + drawing.lineHeight}});
    }
}

} // namespace win32
