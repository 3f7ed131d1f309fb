// PicBox: one of the embedded JPEG pictures, at its own size at the top left
// or stretched to the box.
#include "platform/win32/controls/control.h"

#include "platform/jpeg.h"
#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/profile.h"
#include "platform/win32/text.h"

#include <oleacc.h>

namespace win32 {

namespace {

Image pictureFromResource(layout::Picture picture) {
    ProfileSpan span("decode-pictures");
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<int>(picture)), MAKEINTRESOURCEW(10) /*RT_RCDATA*/);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = LockResource(loaded);
    DWORD size = SizeofResource(module, found);
    if (!data || !size) return {};
    auto image = decodeJpeg({static_cast<const std::uint8_t*>(data), size});
    return image ? std::move(*image) : Image{};
}

struct PicBox final : ControlWindow {
    using ControlWindow::ControlWindow;

    // Decoded when first needed (every picture is on a page that is hidden at
    // start: preparePictures decodes them once the window is painted) and
    // drawn from a bitmap resampled for the layout DPI. The decoded pixels are
    // not kept: a change of scale, which is rare, decodes again.
    bool prepared = false;
    HBITMAP picture = nullptr; // already at the size it is drawn
    int pictureWidth = 0, pictureHeight = 0;

    void prepareAhead() override { prepare(); }

    // A graphic named by its caption and described by what it shows; a
    // banner that opens a page is a link, named by what it advertises.
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override {
        if (link()) {
            describeAsLink(facts, widen(layout::nameForScreenReader(*spec)));
        } else {
            facts.name = widen(layout::nameForScreenReader(*spec));
            facts.role = ROLE_SYSTEM_GRAPHIC;
            facts.states = STATE_SYSTEM_READONLY;
        }
        if (spec->description) facts.description = widen(spec->description);
    }

    void prepare() {
        if (prepared) return;
        prepared = true;
        makeBitmap();
    }

    void onDpiChanged() override {
        if (!prepared) return;
        makeBitmap();
        InvalidateRect(hwnd, nullptr, FALSE);
    }

    // Stretched to the box, or at its own size scaled like the layout (the
    // banners); at 96 DPI a picture at its own size keeps its very pixels.
    void makeBitmap() {
        releaseResources();
        const Image decoded = pictureFromResource(spec->picture);
        // A picture that cannot be decoded leaves its box empty.
        if (decoded.width <= 0 || decoded.height <= 0) return;
        RECT box;
        GetClientRect(hwnd, &box);
        const int width = spec->stretch ? box.right : scaledPx(decoded.width);
        const int height = spec->stretch ? box.bottom : scaledPx(decoded.height);
        if (width == decoded.width && height == decoded.height) {
            picture = createBitmap(decoded);
        } else {
            picture = createBitmap(scaleSmooth(decoded, width, height));
        }
        pictureWidth = width;
        pictureHeight = height;
    }

    void releaseResources() override {
        if (picture) deleteGdiObject(picture);
        picture = nullptr;
    }

    CreateArgs createArgs() const override {
        return {.className = L"QuorvelPicBox", .ownClass = true, .classStyle = CS_DBLCLKS,
                .exStyle = WS_EX_NOPARENTNOTIFY};
    }

    void onPaint(HDC dc, const RECT& client) override {
        prepare();
        paintParentBackground(dc, client);
        if (!picture) return;
        MemoryDc source(dc);
        SelectedObject selected(source.dc, picture);
        BitBlt(dc, 0, 0, pictureWidth, pictureHeight, source.dc, 0, 0, SRCCOPY);
    }
};

} // namespace

std::unique_ptr<ControlWindow> makePicBox(const layout::Control& spec) { return std::make_unique<PicBox>(spec); }


} // namespace win32
