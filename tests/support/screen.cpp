/*
 * Copies screen rectangles into memory as 32-bit pixels, in one BitBlt each, and answers colour,
 * count and hash questions from that copy. settledAt repeatedly snapshots a set of areas and
 * compares combined hashes to find when painting stopped.
 */
#include "screen.h"

#include "clock.h"

namespace driver {

Snapshot::Snapshot(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    // The client rectangle is relative to the window; mapping its two corners gives screen
    // coordinates for the rectangle constructor.
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    *this = Snapshot(r);
}

Snapshot::Snapshot(const RECT& screen) : width_(screen.right - screen.left), height_(screen.bottom - screen.top) {
    // An empty or inverted rectangle gives a 0×0 snapshot: at() returns CLR_INVALID everywhere and
    // count() returns 0.
    if (width_ <= 0 || height_ <= 0) {
        width_ = height_ = 0;
        return;
    }
    HDC screenDc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screenDc);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height makes the DIB top-down, so row 0 is the top row, as the y * width + x
    // indexing assumes.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screenDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screenDc, screen.left, screen.top, SRCCOPY);
    // GDI may batch the BitBlt; the flush makes sure the bits are written before they are copied
    // out.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(p, p + static_cast<size_t>(width_) * height_);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screenDc);
}

COLORREF Snapshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    std::uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x]; // 0x00RRGGBB
    // For example, p = 0x00FF8000 gives RGB(0xFF, 0x80, 0x00), which is 0x000080FF.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Snapshot::count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) n += at(x, y) == colour;
    return n;
}

std::uint64_t Snapshot::hash() const {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (std::uint32_t p : pixels_) h = (h ^ p) * 1099511628211ull;
    // The width and height are mixed in, so the same pixels laid out in other shapes hash
    // differently.
    return (h ^ static_cast<std::uint64_t>(width_)) * 1099511628211ull ^ static_cast<std::uint64_t>(height_);
}

double settledAt(const std::function<std::vector<RECT>()>& areas, double startMs, double quietMs, double limitMs) {
    std::uint64_t last = 0;
    double lastChange = -1;
    bool any = false;
    while (nowMs() - startMs < limitMs) {
        std::vector<RECT> a = areas();
        // Until there are areas to look at, it retries every millisecond and no quiet time starts.
        if (a.empty()) {
            Sleep(1);
            continue;
        }
        double t = nowMs();
        std::uint64_t h = 0;
        for (const RECT& r : a) h = h * 31 + Snapshot(r).hash();
        // The time is taken before the capture. The first sample, and every change, restart the
        // quiet period.
        if (!any || h != last) {
            any = true;
            last = h;
            lastChange = t;
        } else if (t - lastChange >= quietMs) {
            // Example: with startMs 1000, a last change seen at 1240 and quietMs 200, a sample at
            // 1445 returns 240.
            return lastChange - startMs;
        }
    }
    return -1;
}

} // namespace driver
