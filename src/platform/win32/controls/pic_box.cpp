// PicBox: one of the embedded JPEG pictures, at its own size at the top left
// or stretched to the box.
#include "platform/win32/controls/control.h"

#include "platform/jpeg.h"
#include "platform/win32/gdi.h"

namespace win32 {

namespace {

Image pictureFromResource(layout::Picture picture) {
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
    explicit PicBox(const layout::Control& spec) : ControlWindow(spec) { loadPicture(); }

    HBITMAP picture = nullptr; // already at the size it is drawn
    int pictureWidth = 0, pictureHeight = 0;

    void loadPicture() {
        Image image = pictureFromResource(spec->picture);
        // A picture that cannot be decoded leaves its box empty.
        if (image.width <= 0 || image.height <= 0) return;
        if (spec->stretch) image = scaleSmooth(image, spec->width, spec->height);
        picture = createBitmap(image);
        pictureWidth = image.width;
        pictureHeight = image.height;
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
        paintParentBackground(dc, client);
        if (!picture) return;
        MemoryDc source(dc);
        HGDIOBJ old = SelectObject(source.dc, picture);
        BitBlt(dc, 0, 0, pictureWidth, pictureHeight, source.dc, 0, 0, SRCCOPY);
        SelectObject(source.dc, old);
    }
};

} // namespace

std::unique_ptr<ControlWindow> makePicBox(const layout::Control& spec) { return std::make_unique<PicBox>(spec); }

} // namespace win32
