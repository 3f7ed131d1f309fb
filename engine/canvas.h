// A 32-bit top-down DIB to compose one part of a window in before a single blit.
#pragma once

#include "engine_state.h"

namespace velmora {

struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* px = nullptr;
    int w = 0, h = 0;

    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    // Makes the DIB and its DC; false for an empty or outsized part.
    bool open(HDC reference, int width, int height);

    void blend(int x, int y, std::uint32_t c, int alpha);
    void fill(RECT r, std::uint32_t c);
    // A rectangle with anti-aliased round corners and a vertical gradient from top to bottom.
    void fillRound(RECT r, int radius, std::uint32_t top, std::uint32_t bottom, int alpha, bool roundBottom = true);
    // A glyph stretched to width x height in one colour.
    void mask(const sf::GlyphImage& glyph, int left, int top, int width, int height, std::uint32_t c);

    void show(HDC target, int x, int y) { BitBlt(target, x, y, w, h, dc, 0, 0, SRCCOPY); }
};

} // namespace velmora
