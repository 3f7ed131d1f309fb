// ShapeBox: a tile filled with one colour. Labels above it show it through
// their background (trans_label.cpp), so they ask it for its colour too.
#include "platform/win32/controls/control.h"

#include "css/colour_text.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"
#include "ui/texts.h"

#include <oleacc.h>

#include <string>

namespace win32 {

namespace {

struct ShapeBox final : ControlWindow {
    explicit ShapeBox(const layout::Control& spec) : ControlWindow(spec), backColour(spec.fillColour) {}

    Colour backColour;
    // The name a screen reader last heard, and whether a check of it is on its way.
    std::wstring announcedName;
    bool nameCheckPosted = false;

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
        nameMayHaveChanged();
    }

    // A preview tile is a graphic named by what it previews and the colours it
    // shows: "预览：一级分类，背景 #e4393c，文字 #ffffff".
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override {
        facts.name = name();
        facts.role = ROLE_SYSTEM_GRAPHIC;
        facts.states = STATE_SYSTEM_READONLY;
    }

    // The pointer lights a tile with two writes, its fill and its caption's
    // colour: checked once both are done, so a screen reader hears the new
    // name once and never a half-changed one.
    void nameMayHaveChanged() override {
        if (!nameCheckPosted) nameCheckPosted = PostMessageW(hwnd, DeferredNameCheck, 0, 0) != FALSE;
    }

protected:
    CreateArgs createArgs() const override {
        return {.className = L"QuorvelShapeBox", .ownClass = true, .exStyle = WS_EX_NOPARENTNOTIFY};
    }

    void onCreated() override { announcedName = name(); }

    bool onMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message != DeferredNameCheck) return false;
        nameCheckPosted = false;
        std::wstring now = name();
        if (now != announcedName) {
            announcedName = std::move(now);
            announceNameChange(hwnd);
        }
        result = 0;
        return true;
    }

    void onPaint(HDC dc, const RECT& client) override { fillRect(dc, client, backColour); }

private:
    // The caption is the label lying wholly on the tile, above it.
    std::wstring name() const {
        RECT mine;
        GetWindowRect(hwnd, &mine);
        const ControlWindow* caption = nullptr;
        forEachOverlappingSibling(*this, Stacking::Above, layout::Kind::TransLabel,
                                  [&](ControlWindow& label, const RECT& overlap) {
                                      RECT theirs;
                                      GetWindowRect(label.hwnd, &theirs);
                                      if (!EqualRect(&overlap, &theirs)) return true;
                                      caption = &label;
                                      return false;
                                  });
        std::string text(texts::previewTileBefore);
        if (caption) text += caption->spec->text;
        text += texts::previewTileBackground;
        text += cssColourText(backColour);
        if (const std::optional<Colour> colour = caption ? caption->shownTextColour() : std::nullopt) {
            text += texts::previewTileText;
            text += cssColourText(*colour);
        }
        return widen(text);
    }
};

} // namespace

std::unique_ptr<ControlWindow> makeShapeBox(const layout::Control& spec) { return std::make_unique<ShapeBox>(spec); }

} // namespace win32
