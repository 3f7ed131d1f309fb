// Small owners of GDI objects, so every paint releases what it creates.
#pragma once

#include "platform/jpeg.h"

#include <windows.h>

#include <optional>

namespace win32 {

// The GDI objects the runtime holds at this moment: every object it creates
// goes through the helpers here, so a leak shows as a growing count. (Wine
// reports no figure for a process through GetGuiResources.)
inline long& liveGdiObjects() {
    static long count = 0;
    return count;
}
inline HGDIOBJ countedGdiObject(HGDIOBJ object) {
    if (object) ++liveGdiObjects();
    return object;
}
inline void deleteGdiObject(HGDIOBJ object) {
    if (object && DeleteObject(object)) --liveGdiObjects();
}

inline void fillRect(HDC dc, const RECT& rect, COLORREF colour) {
    // ExtTextOut with an opaque rectangle fills without creating a brush.
    COLORREF old = SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    SetBkColor(dc, old);
}

// A font handle to draw with: the one given, or the system's GUI font when
// there is none yet (a box drawn before it was given its font).
inline HGDIOBJ fontOrStock(HFONT font) { return font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT); }

// Selects an object into a DC for one scope and puts the old one back.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (old_) SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// The DC of a window's client area, or of the screen for nullptr, released
// when its owner goes. No GDI object is made, so nothing is counted.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A popup menu made for one showing (a context menu), destroyed with its
// owner together with any submenu appended to it.
class PopupMenu {
public:
    PopupMenu() : menu_(CreatePopupMenu()) {}
    ~PopupMenu() {
        if (menu_) DestroyMenu(menu_);
    }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    HMENU handle() const { return menu_; }

private:
    HMENU menu_;
};

struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC compatible) : dc(CreateCompatibleDC(compatible)) {
        if (dc) ++liveGdiObjects();
    }
    ~MemoryDc() {
        if (dc && DeleteDC(dc)) --liveGdiObjects();
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
};

// A counted GDI object (countedGdiObject), deleted with its owner.
struct OwnedGdiObject {
    HGDIOBJ object;
    explicit OwnedGdiObject(HGDIOBJ object) : object(object) {}
    ~OwnedGdiObject() { deleteGdiObject(object); }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;
};

// A memory DC with a bitmap of its own selected into it for as long as both
// live: the bitmap goes back out of the DC, then the bitmap and the DC are
// deleted (the members' reverse order).
class BitmapDc {
public:
    // Takes the bitmap, a counted object; ready() only when both were made.
    BitmapDc(HDC compatible, HBITMAP bitmap) : memory_(compatible), bitmap_(bitmap), selected_(memory_.dc, bitmap) {}

    HDC dc() const { return memory_.dc; }
    bool ready() const { return memory_.dc && bitmap_.object; }

private:
    MemoryDc memory_;
    OwnedGdiObject bitmap_;
    SelectedObject selected_;
};

// The off-screen bitmap that small controls are painted into, kept from one
// paint to the next: making a bitmap and a DC for every paint of every label
// costs about a third of the window's first paint. Only small areas use it, so
// it stays small; a paint inside a paint, or a large area, gets a bitmap of its own.
class SharedBackBuffer {
public:
    static constexpr long maxPixels = 64 * 1024;

    // The DC to paint in, or nullptr when the area is too large or the buffer
    // is in use; release() after each use.
    HDC take(HDC compatible, int width, int height) {
        if (inUse_) return nullptr;
        const int w = width > width_ ? width : width_, h = height > height_ ? height : height_;
        if (static_cast<long>(w) * h > maxPixels) return nullptr;
        if (!dc_) dc_ = static_cast<HDC>(countedGdiObject(reinterpret_cast<HGDIOBJ>(CreateCompatibleDC(compatible))));
        if (!dc_) return nullptr;
        if (w != width_ || h != height_ || !bitmap_) {
            auto bitmap = static_cast<HBITMAP>(countedGdiObject(CreateCompatibleBitmap(compatible, w, h)));
            if (!bitmap) return nullptr;
            SelectObject(dc_, bitmap);
            if (bitmap_) deleteGdiObject(bitmap_);
            bitmap_ = bitmap;
            width_ = w;
            height_ = h;
        }
        inUse_ = true;
        saved_ = SaveDC(dc_);
        return dc_;
    }
    void release() {
        // Whatever a paint selected or set stays with that paint.
        RestoreDC(dc_, saved_);
        inUse_ = false;
    }
    void destroy() {
        if (dc_ && DeleteDC(dc_)) --liveGdiObjects();
        if (bitmap_) deleteGdiObject(bitmap_);
        dc_ = nullptr;
        bitmap_ = nullptr;
        width_ = height_ = 0;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    int width_ = 0, height_ = 0, saved_ = 0;
    bool inUse_ = false;
};

inline SharedBackBuffer& sharedBackBuffer() {
    static SharedBackBuffer buffer;
    return buffer;
}

// Paints into an off-screen bitmap and copies it to the target in one step.
class BufferedPaint {
public:
    BufferedPaint(HDC target, const RECT& rect) : target_(target), rect_(rect) {
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        dc_ = sharedBackBuffer().take(target, w, h);
        if (dc_) return;
        own_.emplace(target, static_cast<HBITMAP>(countedGdiObject(CreateCompatibleBitmap(target, w, h))));
        dc_ = own_->dc();
        // The DC's own font goes back in before the DC goes, whatever the paint selected.
        if (dc_) ownFont_.emplace(dc_, GetCurrentObject(dc_, OBJ_FONT));
    }
    ~BufferedPaint() {
        if (!own_) sharedBackBuffer().release();
    }
    BufferedPaint(const BufferedPaint&) = delete;
    BufferedPaint& operator=(const BufferedPaint&) = delete;
    HDC dc() const { return dc_; }
    void finish() {
        BitBlt(target_, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, dc_, 0, 0, SRCCOPY);
    }

private:
    HDC target_;
    RECT rect_;
    HDC dc_ = nullptr;
    // A large area, or a paint inside a paint, gets a bitmap of its own.
    std::optional<BitmapDc> own_;
    std::optional<SelectedObject> ownFont_;
};

// The header of a 32-bit DIB with its rows from the top down, as images and
// screen copies are held in memory: pixel (x, y) is word y * width + x.
inline BITMAPINFO topDownBitmapInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // a negative height: top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 32-bit DIB section holding the image.
inline HBITMAP createBitmap(const Image& image) {
    const BITMAPINFO info = topDownBitmapInfo(image.width, image.height);
    void* bits = nullptr;
    auto bitmap = static_cast<HBITMAP>(countedGdiObject(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0)));
    if (bitmap && bits) memcpy(bits, image.pixels.data(), image.pixels.size() * sizeof(image.pixels[0]));
    return bitmap;
}

} // namespace win32
