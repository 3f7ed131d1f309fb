// Painting the caption and frame of top-level windows. The caption and frame
// keep the system's sizes for the window's DPI; the engine paints inside them.
#include "frame.h"

#include "canvas.h"
#include "display_scale.h"

namespace velmora {

namespace {

// The cache holds four fonts keyed by DPI. When it is full, slots are reused in turn: the oldest
// font is deleted, and a handle given out earlier stays valid only until its slot is reused or
// dropCaptionFonts runs.
struct CaptionFont { int dpi; HFONT font; };
constexpr int captionFontSlots = 4;
CaptionFont captionFonts[captionFontSlots];
int nextCaptionFont = 0;

// The icon is looked for in order: the window's small icon, the class's small icon, the window's
// big icon, then the class's big icon. The first one found is used, and null is returned if there
// is none.
HICON smallIcon(HWND h)
{
    auto icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(h, WM_GETICON, ICON_BIG, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(h, GCLP_HICON));
    return icon;
}

// Which ring of the frame's 96-DPI design a pixel ring at the frame's DPI shows.
std::uint32_t ringPixel(int ring, int dpi, COLORREF frame)
{
    // At 144 DPI, device rings 0 and 1 both map to design ring 0, and ring 2 maps to ring 1, so
    // each design ring is drawn about one and a half pixels wide.
    ring = ring * USER_DEFAULT_SCREEN_DPI / dpi;
    int style = metric(sf::frameStyle);
    // frameStyle 2 darkens the outermost ring, and frameStyle 1 or above draws ring 1 in the
    // highlight colour. Every other ring is the plain frame colour.
    if (style == 2 && ring == 0) return pixel(mixColour(frame, RGB(0, 0, 0), 80));
    if (style >= 1 && ring == 1) return pixel(colour(sf::frameHighlight));
    return pixel(frame);
}

// Any code other than close or minimise is the maximise button, which shows the restore glyph
// while the window is zoomed.
int glyphFor(int code, HWND h)
{
    if (code == HTCLOSE) return sf::glyphClose;
    if (code == HTMINBUTTON) return sf::glyphMinimise;
    return IsZoomed(h) ? sf::glyphRestore : sf::glyphMaximise;
}

HFONT makeCaptionFont(bool bold, int dpi)
{
    LOGFONTW font;
    if (!captionLogFont(dpi, font)) return nullptr;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return CreateFontIndirectW(&font);
}

// The caption's background: the frame's rings where the caption does not
// reach, the gradient (shaded by the texture) inside it.
void drawCaptionBackground(Canvas& c, const FrameGeometry& f, bool active)
{
    COLORREF frame = colour(active ? sf::frameActive : sf::frameInactive);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            // The ring is the distance to the nearest of the left, top and right edges. The canvas
            // holds only the top border and the caption, so its bottom edge is not a frame edge.
            int ring = x < y ? x : y;
            if (c.w - 1 - x < ring) ring = c.w - 1 - x;
            c.px[y * c.w + x] = ringPixel(ring, f.dpi, frame);
        }

    std::uint32_t start = pixel(colour(active ? sf::captionActiveStart : sf::captionInactiveStart));
    std::uint32_t end = pixel(colour(active ? sf::captionActiveEnd : sf::captionInactiveEnd));
    const RECT& cap = f.caption;
    int cw = cap.right - cap.left, ch = cap.bottom - cap.top;
    int gradient = metric(sf::captionGradient);
    const sf::Skin& skin = *engine.skin;
    int strength = skin.texture ? metric(sf::textureStrength) : 0;
    for (int y = cap.top; y < cap.bottom; ++y)
        for (int x = cap.left; x < cap.right; ++x) {
            // t runs from 0 to 256 across the caption: across its width for gradient 0 and down
            // its height for gradient 1. Any other value gives the flat start colour. With cw 101,
            // the left column gets 0 and the right column gets 100*256/100 = 256.
            int t = gradient == 0 ? (x - cap.left) * 256 / (cw > 1 ? cw - 1 : 1)
                  : gradient == 1 ? (y - cap.top) * 256 / (ch > 1 ? ch - 1 : 1) : 0;
            std::uint32_t p = mixPixel(start, end, t);
            if (strength) {
                // The texture's columns are 96-DPI pixels too.
                int tx = (x - cap.left) * USER_DEFAULT_SCREEN_DPI / f.dpi % skin.textureWidth;
                // The rows of the caption are stretched over the texture's full height, whatever
                // the DPI.
                int ty = (y - cap.top) * skin.textureHeight / ch;
                // A texture sample of 128 leaves the pixel as it is. A sample of 255 at strength
                // 100 gives 256 + 127*100/200 = 319, about a quarter brighter.
                int factor = 256 + (skin.texture[ty * skin.textureWidth + tx] - 128) * strength / 200;
                std::uint32_t shaded = 0;
                // Only the three colour bytes are scaled and clamped to 0 to 255; the top byte of
                // the result is left at zero.
                for (int shift = 0; shift <= 16; shift += 8) {
                    int v = int((p >> shift) & 255) * factor / 256;
                    shaded |= std::uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
                }
                p = shaded;
            }
            c.px[y * c.w + x] = p;
        }
}

void drawCaptionButtons(Canvas& c, HWND h, const WindowState* s, const FrameGeometry& f)
{
    bool active = s->active;
    int radius = scaled(metric(sf::captionButtonRadius), f.dpi);
    int nudge = scaled(1, f.dpi);
    std::uint32_t glyphColour = pixel(colour(active ? sf::captionGlyph : sf::captionGlyphInactive));
    for (int i = 0; i < f.buttons; ++i) {
        int code = f.buttonCode[i];
        RECT r = f.buttonRect[i];
        // A button shows hot only while nothing is pressed or while it is itself the pressed one,
        // so dragging off a pressed button lights no other button.
        bool pressed = s->pressed == code, hot = s->hot == code && (s->pressed == 0 || pressed);
        if (pressed) {
            std::uint32_t p = pixel(colour(sf::captionButtonPressed));
            c.fillRound(r, radius, p, p, 255);
        } else if (hot) {
            std::uint32_t p = pixel(colour(code == HTCLOSE ? sf::closeButtonHot : sf::captionButtonHot));
            c.fillRound(r, radius, p, p, 255);
        } else {
            // The idle face gets 110 on an active window and 60 on an inactive one, where the
            // pressed and hot fills pass 255.
            std::uint32_t p = pixel(colour(sf::captionButtonFace));
            c.fillRound(r, radius, p, p, active ? 110 : 60);
        }
        const sf::GlyphImage& glyph = engine.skin->glyphs[glyphFor(code, h)];
        int gw = scaled(glyph.width, f.dpi), gh = scaled(glyph.height, f.dpi);
        // The glyph is centred in its button. While pressed, it moves one scaled pixel right and
        // down.
        int gx = r.left + (r.right - r.left - gw) / 2 + (pressed ? nudge : 0);
        int gy = r.top + (r.bottom - r.top - gh) / 2 + (pressed ? nudge : 0);
        // The glyph of a hot close button turns white to stand out on the close button's own hot
        // colour.
        c.mask(glyph, gx, gy, gw, gh, hot && code == HTCLOSE && !pressed ? pixel(RGB(255, 255, 255)) : glyphColour);
    }
}

void drawCaptionText(Canvas& c, HWND h, bool active, const FrameGeometry& f)
{
    wchar_t text[256];
    int n = GetWindowTextW(h, text, 256);
    if (n <= 0) return;
    const RECT& cap = f.caption;
    int nudge = scaled(1, f.dpi);
    // Buttons are added from right to left, so the last one is the leftmost. The text ends four
    // scaled pixels short of it, and it starts at the indent after the icon, which has zero width
    // when there is no icon.
    RECT tr = {f.iconRect.right + scaled(metric(sf::captionTextIndent), f.dpi), cap.top,
               (f.buttons ? f.buttonRect[f.buttons - 1].left : cap.right) - scaled(4, f.dpi), cap.bottom};
    FontInDc font(c.dc, captionFont(f.dpi));
    SetBkMode(c.dc, TRANSPARENT);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX;
    // The shadow is drawn first, offset one scaled pixel, so the text lands on top of it. It is
    // drawn only on active windows.
    if (metric(sf::captionTextShadow) && active) {
        RECT sr = {tr.left + nudge, tr.top + nudge, tr.right + nudge, tr.bottom + nudge};
        SetTextColor(c.dc, mixColour(colour(sf::captionActiveStart), RGB(0, 0, 0), 120));
        DrawTextW(c.dc, text, n, &sr, flags);
    }
    SetTextColor(c.dc, colour(active ? sf::captionTextActive : sf::captionTextInactive));
    DrawTextW(c.dc, text, n, &tr, flags);
}

} // namespace

// A minimised window, a menu, either scroll bar or a client edge each add something outside the
// caption and frame, and any of them makes the window not plain.
bool plainStyle(HWND h)
{
    return !IsIconic(h) && !GetMenu(h) && !(GetWindowLongW(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) &&
           !(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

bool frameGeometry(HWND h, const WindowState* s, FrameGeometry& f)
{
    RECT wr, edges;
    if (!clientEdges(h, wr, edges)) return false;
    f.dpi = s->dpi;
    f.w = wr.right - wr.left;
    f.h = wr.bottom - wr.top;
    f.style = GetWindowLongW(h, GWL_STYLE);
    f.exStyle = GetWindowLongW(h, GWL_EXSTYLE);
    RECT a;
    // frameInsets gives the left and top insets as negative numbers. At 96 DPI, insets of -8, -31
    // and 8 give border 8, top 31 and a caption from 8 to 31, 23 pixels high.
    if (!frameInsets(f.style, f.exStyle, f.dpi, a)) return false;
    f.border = -a.left;
    f.top = -a.top;
    f.bottomBorder = a.bottom;
    // A frame with no caption height, narrower than both borders plus 16, or shorter than its
    // caption and bottom border has no geometry, and nothing is painted for it.
    if (f.border < 0 || f.bottomBorder < 0 || f.top <= f.bottomBorder || f.w < 2 * f.border + 16 ||
        f.h < f.top + f.bottomBorder)
        return false;
    // The caption's top is taken from the bottom border's width, which stands for the top ring of
    // the frame.
    f.caption = RECT{f.border, f.bottomBorder, f.w - f.border, f.top};
    // The window is plain only when its client area sits exactly inside these insets and it has no
    // menu. WM_NCPAINT uses this to decide whether the default handler must paint the extras
    // first.
    f.plain = !GetMenu(h) && edges.left == f.border && edges.top == f.top && edges.right == f.border &&
              edges.bottom == f.bottomBorder;

    int capH = f.caption.bottom - f.caption.top;
    int margin = scaled(metric(sf::captionButtonMargin), f.dpi);
    // The margin is dropped when it would leave buttons shorter than 8 scaled pixels.
    if (capH - 2 * margin < scaled(8, f.dpi)) margin = 0;
    int bh = capH - 2 * margin;
    // The button width follows from its height and an aspect ratio in percent. For example, with a
    // height of 19 and an aspect of 150, the width is 28.
    int bw = bh * metric(sf::captionButtonAspect) / 100;
    int gap = scaled(metric(sf::captionButtonGap), f.dpi);
    int right = f.caption.right - margin;
    f.buttons = 0;
    // Each call places a button just left of the previous one, separated by the gap.
    auto add = [&](int code) {
        f.buttonRect[f.buttons] = RECT{right - bw, f.caption.top + margin, right, f.caption.bottom - margin};
        f.buttonCode[f.buttons++] = code;
        right -= bw + gap;
    };
    // Tool windows get only the close button and no icon. Without WS_SYSMENU there are no buttons
    // at all.
    bool tool = f.exStyle & WS_EX_TOOLWINDOW;
    if (f.style & WS_SYSMENU) {
        add(HTCLOSE);
        if (!tool && (f.style & WS_MAXIMIZEBOX)) add(HTMAXBUTTON);
        if (!tool && (f.style & WS_MINIMIZEBOX)) add(HTMINBUTTON);
    }
    f.icon = (f.style & WS_SYSMENU) && !tool ? smallIcon(h) : nullptr;
    // The small-icon size at this DPI is capped at the caption's height and centred vertically in
    // the caption.
    int is = systemMetric(SM_CXSMICON, f.dpi);
    if (is > capH) is = capH;
    int iy = f.caption.top + (capH - is) / 2;
    int ix = f.caption.left + scaled(2, f.dpi);
    f.iconRect = RECT{ix, iy, ix + (f.icon ? is : 0), iy + is};
    return true;
}

// A few DPIs are kept, as many as a window meets moving between monitors.
HFONT captionFont(int dpi)
{
    for (const CaptionFont& f : captionFonts)
        if (f.font && f.dpi == dpi) return f.font;
    HFONT font = makeCaptionFont(metric(sf::captionBold) != 0, dpi);
    if (!font) return nullptr;
    CaptionFont& slot = captionFonts[nextCaptionFont];
    nextCaptionFont = (nextCaptionFont + 1) % captionFontSlots;
    // The font being replaced is deleted before its slot is reused.
    if (slot.font) DeleteObject(slot.font);
    slot = CaptionFont{dpi, font};
    return font;
}

void dropCaptionFonts()
{
    for (CaptionFont& f : captionFonts) {
        if (f.font) DeleteObject(f.font);
        f = CaptionFont{};
    }
}

// The sides and bottom are drawn ring by ring on the window's DC; the caption,
// with the top of the frame, is composed on a canvas.
void paintFrame(HWND h, WindowState* s)
{
    // Nothing is painted while the engine is turned off or the window is minimised, which leaves
    // the system's own drawing in place.
    if (!engine.enabled || IsIconic(h)) return;
    FrameGeometry f;
    if (!frameGeometry(h, s, f)) return;
    HDC dc = GetWindowDC(h);
    if (!dc) return;
    COLORREF frame = colour(s->active ? sf::frameActive : sf::frameInactive);
    // The sides and bottom are stroked with the same ring colours as the caption canvas, so the
    // rings meet where the canvas ends.
    auto ringColour = [&](int ring) { return colourOf(ringPixel(ring, f.dpi, frame)); };
    RECT below = {0, f.top, f.w, f.h};
    strokeRings(dc, below, f.border, ringLeft | ringRight, ringColour);
    strokeRings(dc, below, f.bottomBorder, ringBottom, ringColour);
    Canvas c;
    // The canvas covers the window's full width and the caption with the top border. Background,
    // buttons, icon and text are drawn in that order, each over the one before, then shown in one
    // step.
    if (c.open(dc, f.w, f.top)) {
        drawCaptionBackground(c, f, s->active);
        drawCaptionButtons(c, h, s, f);
        if (f.icon)
            DrawIconEx(c.dc, f.iconRect.left, f.iconRect.top, f.icon, f.iconRect.right - f.iconRect.left,
                       f.iconRect.bottom - f.iconRect.top, 0, nullptr, DI_NORMAL);
        drawCaptionText(c, h, s->active, f);
        c.show(dc, 0, 0);
    }
    ReleaseDC(h, dc);
}

} // namespace velmora
