// The canvas each painted part is composed in.
#include "canvas.h"

#include <math.h>

namespace velmora {

// A negative height makes the DIB top-down, so row 0 of px[y * w + x] is the top. Its 32-bit
// BI_RGB pixels read as 0x00RRGGBB, the layout pixel() makes. Parts larger than 8192 on a side are
// refused.
bool Canvas::open(HDC reference, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(reference, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    dc = CreateCompatibleDC(reference);
    if (!dc) { DeleteObject(bitmap); bitmap = nullptr; return false; }
    old = SelectObject(dc, bitmap);
    px = static_cast<std::uint32_t*>(bits);
    w = width;
    h = height;
    return true;
}

Canvas::~Canvas()
{
    // The DIB is selected out before the DC is deleted, and only then deleted itself.
    if (dc) { SelectObject(dc, old); DeleteDC(dc); }
    if (bitmap) DeleteObject(bitmap);
}

void Canvas::blend(int x, int y, std::uint32_t c, int alpha)
{
    if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
    std::uint32_t& p = px[y * w + x];
    // An alpha of 0..255 goes to mixPixel's 256 scale: 128 becomes 128 * 256 / 255 = 128. An alpha
    // of 255 or more copies the colour exactly.
    p = alpha >= 255 ? c : mixPixel(p, c, alpha * 256 / 255);
}

void Canvas::fill(RECT r, std::uint32_t c)
{
    // Clipped to the canvas on every side.
    for (int y = r.top < 0 ? 0 : r.top; y < r.bottom && y < h; ++y)
        for (int x = r.left < 0 ? 0 : r.left; x < r.right && x < w; ++x) px[y * w + x] = c;
}

void Canvas::fillRound(RECT r, int radius, std::uint32_t top, std::uint32_t bottom, int alpha, bool roundBottom)
{
    int height = r.bottom - r.top;
    if (r.right <= r.left || height <= 0) return;
    float rad = float(radius);
    for (int y = r.top; y < r.bottom; ++y) {
        // The mix runs from 0 on the top row to 256 on the last, so the last row is exactly the
        // bottom colour. For example, a 5-row rectangle uses 0, 64, 128, 192 and 256.
        std::uint32_t c = height > 1 ? mixPixel(top, bottom, (y - r.top) * 256 / (height - 1)) : top;
        float cy = y + 0.5f;
        float lowY = r.top + rad, highY = roundBottom ? r.bottom - rad : float(r.bottom);
        // Each pixel centre is measured against the nearest point of r shrunk by the radius.
        // Inside that core, or along the straight edges, the distance is zero and full alpha
        // applies. Without roundBottom the core reaches r.bottom, which squares the lower corners.
        float ny = cy < lowY ? lowY : (cy > highY ? highY : cy);
        for (int x = r.left; x < r.right; ++x) {
            float cx = x + 0.5f;
            float lowX = r.left + rad, highX = r.right - rad;
            float nx = cx < lowX ? lowX : (cx > highX ? highX : cx);
            float dx = cx - nx, dy = cy - ny;
            int a = alpha;
            if (dx != 0 || dy != 0) {
                // Coverage ramps over one pixel at the curve. At radius 4, a centre 4.2 from the
                // core gives cover 0.3 and 30% of alpha; beyond 4.5 the pixel is skipped.
                float cover = rad + 0.5f - sqrtf(dx * dx + dy * dy);
                if (cover <= 0) continue;
                if (cover < 1) a = int(alpha * cover);
            }
            blend(x, y, c, a);
        }
    }
}

// Each pixel takes the mean of 4 x 4 samples of the mask, which at the glyph's
// own size all fall on one pixel.
void Canvas::mask(const sf::GlyphImage& glyph, int left, int top, int width, int height, std::uint32_t c)
{
    if (width <= 0 || height <= 0) return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int j = 0; j < 4; ++j) {
                // Since 8y+2j+1 is below 8*height, gy stays below glyph.height; gx stays below
                // glyph.width in the same way.
                int gy = (8 * y + 2 * j + 1) * glyph.height / (8 * height);
                for (int i = 0; i < 4; ++i) {
                    int gx = (8 * x + 2 * i + 1) * glyph.width / (8 * width);
                    sum += glyph.pixels[gy * glyph.width + gx];
                }
            }
            // blend drops pixels that fall outside the canvas.
            blend(left + x, top + y, c, sum / 16);
        }
}

} // namespace velmora
