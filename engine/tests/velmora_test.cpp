// velmora.dll under Wine: every export, loaded by name from beside this program,
// against a small window with the kinds of controls the engine skins and some it
// must leave alone. Looks are checked by reading screen pixels.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "skin_data.h"
#include "skin_format.h"
#include "velmora.h"

namespace {

namespace sf = skinFormat;

// One function pointer per export, each typed by decltype from the header's SkinH_ declaration and
// null until SetUp fills it. The list VELMORA_EXPORTS is expanded twice, here to declare the
// fields and in SetUp to look each one up, so an export added to the list is both declared and
// checked for presence.
struct Api {
#define VELMORA_EXPORT(name) decltype(&SkinH_##name) name = nullptr;
#define VELMORA_EXPORTS                                                                              \
    VELMORA_EXPORT(AttachEx) VELMORA_EXPORT(AttachMemory) VELMORA_EXPORT(Detach)                     \
    VELMORA_EXPORT(IsAttached) VELMORA_EXPORT(ValidateFile) VELMORA_EXPORT(ValidateMemory)           \
    VELMORA_EXPORT(GetLastError) VELMORA_EXPORT(GetErrorText) VELMORA_EXPORT(Version)                \
    VELMORA_EXPORT(GetSkinName) VELMORA_EXPORT(GetColourCount) VELMORA_EXPORT(GetColour)             \
    VELMORA_EXPORT(SetColour) VELMORA_EXPORT(GetMetricCount) VELMORA_EXPORT(GetMetric)               \
    VELMORA_EXPORT(ExcludeWindow) VELMORA_EXPORT(IncludeWindow) VELMORA_EXPORT(IsExcluded)           \
    VELMORA_EXPORT(IsSkinned) VELMORA_EXPORT(GetSkinnedCount) VELMORA_EXPORT(SetEnabled)             \
    VELMORA_EXPORT(IsEnabled) VELMORA_EXPORT(Redraw)
    // Expands to one `name = nullptr` field per listed export.
    VELMORA_EXPORTS
#undef VELMORA_EXPORT
};

// What frameWindowProc saw. It is global because a window procedure has no context pointer, and
// SetUp resets it so no count carries over from an earlier test.
struct Record {
    // Counts WM_CLOSE, which the frame swallows so the window outlives a click on its close
    // button.
    int closes = 0;
    // The last WM_SYSCOMMAND's command with its low four bits cleared, so it compares equal to
    // SC_CLOSE.
    WPARAM lastCommand = 0;
    // Counts WM_DPICHANGED; FrameFollowsWmDpiChanged checks that it rises by one for each message
    // sent.
    int dpiChanges = 0;
} record;

// Looks a user32 function up by name at run time, so the test still builds and runs where the
// function is absent; the result is then null and each caller checks for that. The detour through
// void* converts the FARPROC to the wanted function pointer type.
template <class F> F userFunction(const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// A process is shown a raised display scale only when it says it can draw at
// one, before it makes a window: per-monitor (v2, else v1), else system aware.
const bool processIsDpiAware = [] {
    // The awareness-context call is tried first; where it is absent the pointer is null and only
    // SetProcessDPIAware remains.
    auto setContext = userFunction<BOOL(WINAPI*)(HANDLE)>("SetProcessDpiAwarenessContext");
    // -4 and -3 are the handle values Windows defines for the per-monitor v2 and per-monitor v1
    // awareness contexts.
    const auto perMonitorV2 = reinterpret_cast<HANDLE>(-4), perMonitor = reinterpret_cast<HANDLE>(-3);
    // Short-circuit order: v1 is tried only when v2 is refused.
    if (setContext && (setContext(perMonitorV2) || setContext(perMonitor))) return true;
    // System-wide awareness is the last resort; DrawsAtTheDpiOfTheWindow asserts that one of the
    // three succeeded.
    return SetProcessDPIAware() != 0;
}();

// The window's DPI as the system tells it (Wine and Windows 10 have the call).
int windowDpi(HWND h)
{
    // Looked up once per process; 0 is returned where the call is missing, which makes the DPI
    // comparison in DrawsAtTheDpiOfTheWindow fail rather than crash.
    static const auto get = userFunction<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    return get ? int(get(h)) : 0;
}

// As a program that follows the display scale does: it takes the suggested rectangle.
LRESULT CALLBACK frameWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Returning without DefWindowProcW keeps the window alive, so a close click only counts, and
    // TearDown still has a frame to destroy.
    if (msg == WM_CLOSE) {
        ++record.closes;
        return 0;
    }
    // The system uses the low four bits of the command internally, hence the mask.
    if (msg == WM_SYSCOMMAND) record.lastCommand = wParam & 0xFFF0;
    // lParam points to the suggested window rectangle in screen coordinates; taking it is what
    // expectDrawnAt and the rectangle check in FrameFollowsWmDpiChanged rely on.
    if (msg == WM_DPICHANGED) {
        ++record.dpiChanges;
        const RECT* r = reinterpret_cast<const RECT*>(lParam);
        // No Z-order change and no activation, so the frame stays foreground and the caption keeps
        // its active colours.
        SetWindowPos(h, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    return DefWindowProcW(h, msg, wParam, lParam);
}

// Stands for the form runtime's own drawn kinds: paints itself solid red.
LRESULT CALLBACK ownWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Fills the whole invalid area with pure red, a colour no skin check uses, so the picker test
    // can demand exactly RGB(255, 0, 0) at its centre.
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // The brush is made and deleted on each paint, leaving no GDI object behind.
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &ps.rcPaint, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, msg, wParam, lParam);
}

// Registers once per process: every test's SetUp calls it, and RegisterClassW fails for a class
// already registered.
void registerClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The tab control class must be made available before createWindows asks for a WC_TABCONTROLW
    // window.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = frameWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The system-colour index plus one is the form WNDCLASS accepts in place of a brush, giving
    // the frame the system face colour before any skin.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VelmoraTestFrame";
    // The same structure is reused, so the ColorPicker class differs only in procedure and name
    // and shares cursor and background.
    RegisterClassW(&wc);
    wc.lpfnWndProc = ownWindowProc;
    wc.lpszClassName = L"ColorPicker";
    RegisterClassW(&wc);
}

// Dispatches this thread's messages for at least ms milliseconds, so paints, posted input and
// timers are handled before the screen is read; the do-while makes even pump(0) do one pass.
void pump(int ms)
{
    // The signed difference `until - now` stays right across the wrap of GetTickCount: with until
    // = 10 just after a wrap and now = 0xFFFFFFF0, the difference is 26 and the loop goes on.
    DWORD until = GetTickCount() + DWORD(ms);
    do {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        // A short sleep between passes so the loop does not spin while waiting for paints.
        Sleep(5);
    } while (int(until - GetTickCount()) > 0);
}

// Reads the whole screen, not the window, so the result is whatever is on top at that point; tests
// rely on the frame being foreground and unobscured.
COLORREF screenPixel(POINT p)
{
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(nullptr, dc);
    return c;
}

// Largest difference of any one channel; (10, 20, 30) against (13, 18, 40) gives 10. Every
// tolerance in EXPECT_COLOUR_NEAR is in these units.
int distance(COLORREF a, COLORREF b)
{
    int d = abs(GetRValue(a) - GetRValue(b));
    d = std::max(d, abs(GetGValue(a) - GetGValue(b)));
    return std::max(d, abs(GetBValue(a) - GetBValue(b)));
}

// Per-channel linear blend from a (t = 0) to b (t = 1), used to predict a gradient or a darkened
// ring: red 0 to 200 at t = 0.25 gives 50.
COLORREF mix(COLORREF a, COLORREF b, double t)
{
    // Adding 0.5 before truncation rounds to nearest for the non-negative channel values: 0.6 of 0
    // to 255 is 153.0, then 153.
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return RGB(m(GetRValue(a), GetRValue(b)), m(GetGValue(a), GetGValue(b)), m(GetBValue(a), GetBValue(b)));
}

// Prints both colours in hex, where a COLORREF reads as 0x00BBGGRR.
#define EXPECT_COLOUR_NEAR(actual, expected, tolerance)                                               \
    EXPECT_LE(distance(actual, expected), tolerance)                                                  \
        << std::hex << "got " << (actual) << " want " << (expected)

// GetTempPathA returns the directory with a trailing separator, so the name is simply appended.
std::string tempPath(const char* name)
{
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// An ASSERT here returns only from this helper; the calling test goes on and fails later on the
// missing file.
void writeFile(const std::string& path, const void* data, std::size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Returns an empty vector when the file cannot be opened, and trims to the bytes ReadFile actually
// delivered.
std::vector<std::uint8_t> readFile(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(f, nullptr));
    DWORD got = 0;
    ReadFile(f, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    bytes.resize(got);
    CloseHandle(f);
    return bytes;
}

// Integer halves: a rectangle from 0 to 5 has centre 2.
POINT centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Shrinks each side by d; the tests use it to skip a control's border before looking for text.
RECT inset(RECT r, int d) { return RECT{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// The outer rectangle including caption and frame, in screen coordinates.
RECT screenRect(HWND h)
{
    RECT r;
    GetWindowRect(h, &r);
    return r;
}

// The screen's pixels in a rectangle, read at once.
class Screenshot {
public:
    // Copies a screen rectangle into memory once, so many pixels are read from a single moment and
    // without a GetPixel call each; at() takes screen coordinates, which must lie inside r.
    explicit Screenshot(RECT r) : area_(r), width_(r.right - r.left)
    {
        int height = r.bottom - r.top;
        // One 32-bit value per pixel, rows of width_ pixels.
        px_.assign(std::size_t(width_) * height, 0);
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // A bitmap in the screen's format receives the copy through the memory DC.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width_, height);
        HGDIOBJ old = SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, width_, height, screen, r.left, r.top, SRCCOPY);
        // The bitmap is deselected first because GetDIBits requires that it not be selected into a
        // device context.
        SelectObject(dc, old);
        BITMAPINFO bi = {};
        // A negative height asks for top-down rows, so row 0 is the rectangle's top line; 32 bits
        // per pixel with BI_RGB puts blue in the lowest byte and red in bits 16 to 23.
        bi.bmiHeader = {sizeof bi.bmiHeader, width_, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        GetDIBits(dc, bitmap, 0, UINT(height), px_.data(), &bi, DIB_RGB_COLORS);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }
    // Turns a 0x00RRGGBB pixel into a COLORREF: 0x00FF8000 becomes RGB(255, 128, 0).
    COLORREF at(int x, int y) const
    {
        // Row index from y, column from x, both relative to the captured rectangle.
        std::uint32_t p = px_[std::size_t(y - area_.top) * width_ + (x - area_.left)];
        return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }

private:
    // The captured rectangle in screen coordinates, kept so at() can take screen coordinates.
    RECT area_;
    int width_;
    std::vector<std::uint32_t> px_;
};

// Width and height of the box around the pixels of r nearer to ink than to ground.
SIZE inkSize(const Screenshot& shot, RECT r, COLORREF ink, COLORREF ground)
{
    // The box starts inverted (left at r.right, right at r.left) so the first ink pixel sets all
    // four sides; if none is found, right stays at or below left and the result is zero.
    RECT box = {r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF p = shot.at(x, y);
            // A pixel counts as ink only when strictly nearer the ink; equal distances go to the
            // ground.
            if (distance(p, ink) >= distance(p, ground)) continue;
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    return box.right > box.left ? SIZE{box.right - box.left, box.bottom - box.top} : SIZE{0, 0};
}

// How many pixels of r are within the tolerance of a colour.
int pixelsNear(const Screenshot& shot, RECT r, COLORREF colour, int tolerance)
{
    // Counts with the same per-channel distance as EXPECT_COLOUR_NEAR.
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (distance(shot.at(x, y), colour) <= tolerance) ++n;
    return n;
}

// A text drawn in r in the ink colour over the ground: the pixel farthest from
// the ground, the core of a stroke, is the ink itself (the rest of a thin,
// smoothed stroke blends into the ground), and a few pixels show it.
::testing::AssertionResult textIn(const Screenshot& shot, RECT r, COLORREF ink, COLORREF ground)
{
    // Starts at the ground itself, so an area of pure ground reports the ground as farthest and
    // the check fails on the ink comparison.
    COLORREF farthest = ground;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (distance(shot.at(x, y), ground) > distance(farthest, ground)) farthest = shot.at(x, y);
    // 12 allows for the slight colour shifts of smoothed text while staying far below the gap
    // between a skin's text and face colours.
    const int strokes = pixelsNear(shot, r, ink, 12);
    // Both must hold: the darkest stroke core is the ink within 12, and at least three pixels are
    // that close, so a single stray pixel does not pass.
    if (distance(farthest, ink) <= 12 && strokes >= 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "the pixel farthest from the ground " << ground << " is "
                                         << farthest << ", " << std::dec << strokes << " pixels within 12 of "
                                         << std::hex << ink;
}

// The same measure of a coverage mask: the box of its pixels more than half covered.
SIZE inkSize(const sf::GlyphImage& glyph)
{
    // Inverted start as in the screen version; a mask value above 127 out of 255 counts as
    // covered.
    RECT box = {glyph.width, glyph.height, 0, 0};
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.pixels[y * glyph.width + x] > 127)
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    return SIZE{box.right - box.left, box.bottom - box.top};
}

// The height of a text's ink in the system's caption font at a DPI, drawn in
// ink on ground as the engine draws the caption.
int captionTextHeight(const wchar_t* text, int dpi, bool bold, COLORREF ink, COLORREF ground)
{
    // SystemParametersInfoForDpi is looked up at run time; -1 for a missing function or a failed
    // call makes the caller's within-one comparison fail.
    auto parametersInfo = userFunction<BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT)>("SystemParametersInfoForDpi");
    if (!parametersInfo) return -1;
    NONCLIENTMETRICSW m = {};
    m.cbSize = sizeof m;
    // The caption font the system uses at this DPI, whatever the process's own awareness.
    if (!parametersInfo(SPI_GETNONCLIENTMETRICS, m.cbSize, &m, 0, UINT(dpi))) return -1;
    // The weight is taken from the caller, who passes the skin's captionBold metric.
    m.lfCaptionFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT font = CreateFontIndirectW(&m.lfCaptionFont);
    // An off-screen area large enough for a short caption at the DPIs tested.
    const int w = 400, h = 80;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    // The previous objects are kept so they can be put back before the font and bitmap are
    // deleted.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap), oldFont = SelectObject(dc, font);
    RECT all = {0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(ground);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    // Transparent background, so only the glyphs change the ground fill.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    // Single line, vertically centred, with & left as a character, the way a caption is laid out.
    DrawTextW(dc, text, -1, &all, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // Same ink rule as inkSize: nearer to ink than to ground; only the vertical extent is kept.
    int top = h, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF p = GetPixel(dc, x, y);
            if (distance(p, ink) < distance(p, ground)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
    // Restored before deletion, as a GDI object should not be deleted while selected into a DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bottom > top ? bottom - top : 0;
}

int scaled(int value, int dpi) { return MulDiv(value, dpi, 96); }

// Each test loads the library afresh, parses skins 17 and 1 for comparison, writes them to
// temporary files for the file-based attach, and builds the window set before any attach; TearDown
// destroys the frame and its children, detaches if still attached, and unloads.
class Velmora : public ::testing::Test {
protected:
    HMODULE lib = nullptr;
    Api api;
    // Parsed copies of the skins, used as the expected colours, metrics, glyphs and name.
    sf::Skin skin17, skin1;
    std::string path17, path1;
    // The frame owns every child, so destroying the frame in TearDown destroys them all.
    HWND frame = nullptr, button = nullptr, groupBox = nullptr, edit = nullptr, tab = nullptr, picker = nullptr;

    void SetUp() override
    {
        registerClasses();
        // Cleared here because the frame procedure writes to this shared record.
        record = Record{};
        // Loaded by name, so the search begins in the executable's own directory.
        lib = LoadLibraryW(L"velmora.dll");
        ASSERT_NE(lib, nullptr);
// Redefines the list's element macro to fetch and check each export in turn, failing SetUp if any
// is missing.
#define VELMORA_EXPORT(name)                                                                          \
    api.name = reinterpret_cast<decltype(api.name)>(reinterpret_cast<void*>(GetProcAddress(lib, "SkinH_" #name)));             \
    ASSERT_NE(api.name, nullptr) << "SkinH_" #name;
        VELMORA_EXPORTS
#undef VELMORA_EXPORT
        auto s17 = skinData::skin(17), s1 = skinData::skin(1);
        // A fatal failure here stops SetUp; TearDown still runs and checks api.IsAttached for
        // null.
        ASSERT_EQ(sf::parse(s17.data(), s17.size(), skin17), sf::Error::ok);
        ASSERT_EQ(sf::parse(s1.data(), s1.size(), skin1), sf::Error::ok);
        path17 = tempPath("velmora-test-17.skn");
        path1 = tempPath("velmora-test-1.skn");
        // Writing the skins out gives AttachEx real files to read.
        writeFile(path17, s17.data(), s17.size());
        writeFile(path1, s1.data(), s1.size());
        // Windows exist before the attach, so the tests see the engine take over windows already
        // on screen as well as later ones.
        createWindows();
    }

    void TearDown() override
    {
        // Destroying the frame first means Detach later has no windows of this test left to
        // restore.
        if (frame) DestroyWindow(frame);
        if (lib) {
            // The null check covers a SetUp that stopped before the exports were filled.
            if (api.IsAttached && api.IsAttached()) api.Detach();
            FreeLibrary(lib);
        }
        // Lets the destroy and repaint messages run before the next test's windows appear.
        pump(20);
    }

    void createWindows()
    {
        HINSTANCE inst = GetModuleHandleW(nullptr);
        // Caption, system menu and minimise box only: no maximise box and no sizing border, which
        // the caption-run and hit-test checks expect.
        frame = CreateWindowExW(0, L"VelmoraTestFrame", L"Velmora",
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                80, 60, 420, 320, nullptr, nullptr, inst, nullptr);
        ASSERT_NE(frame, nullptr);
        // Every child is visible and parented to the frame; ex carries extended styles such as the
        // edit's client edge.
        auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, DWORD ex, int x, int y, int w, int h) {
            return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, frame, nullptr, inst, nullptr);
        };
        // WS_CLIPSIBLINGS keeps the tab control from painting over controls that overlap it.
        tab = child(WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 0, 10, 10, 200, 120);
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(L"One");
        // Two items; the first inserted is the selected one, which
        // TabsShowTheirCaptionsInTheTabTextColour assumes.
        SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.pszText = const_cast<wchar_t*>(L"Two");
        SendMessageW(tab, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
        button = child(L"Button", L"OK", BS_PUSHBUTTON, 0, 230, 200, 100, 34);
        // A group box, which the engine is expected not to skin.
        groupBox = child(L"Button", L"Group", BS_GROUPBOX, 0, 230, 10, 150, 80);
        edit = child(L"Edit", L"text", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 10, 200, 150, 24);
        picker = child(L"ColorPicker", L"", 0, 0, 230, 120, 40, 40);
        ShowWindow(frame, SW_SHOW);
        SetForegroundWindow(frame);
        // The focus goes to the group box so that the edit box starts without it, as
        // EditFrameShowsTheFocusColourOnlyWhileFocused expects.
        SetFocus(groupBox);
        // Lets the initial paints finish before a test samples the system's look.
        pump(150);
    }

    // An empty exclusion list; the call returns 1 on success.
    bool attach17() { return api.AttachEx(path17.c_str(), "") == 1; }

    // Maps both corners of the client rectangle to screen coordinates at once.
    RECT clientOnScreen(HWND h)
    {
        RECT r;
        GetClientRect(h, &r);
        MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // The caption band: between the window's top frame and its client area.
    RECT captionOnScreen()
    {
        // The frame width is taken from the left side and assumed equal on the other sides; the
        // band runs from inside the top frame down to the client area.
        RECT w = screenRect(frame), c = clientOnScreen(frame);
        int border = c.left - w.left;
        return RECT{w.left + border, w.top + border, w.right - border, c.top};
    }

    // Runs of one hit-test code along the caption's middle row, right to left.
    struct Run { LRESULT code; int left, right; };
    // Sent hit tests, one per pixel of the middle row from the right edge leftwards, so runs[0] is
    // the rightmost run: margin, close, gap, minimise in that order for skin 17.
    std::vector<Run> captionRuns()
    {
        RECT cap = captionOnScreen();
        int y = (cap.top + cap.bottom) / 2;
        std::vector<Run> runs;
        for (int x = cap.right - 1; x >= cap.left; --x) {
            LRESULT code = SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y));
            // Same code as the run to its right: that run grows one pixel to the left.
            if (!runs.empty() && runs.back().code == code) runs.back().left = x;
            else runs.push_back(Run{code, x, x + 1});
        }
        return runs;
    }

    // The middle of the first run with this code, at the caption's middle row.
    POINT buttonCentre(LRESULT code)
    {
        RECT cap = captionOnScreen();
        for (const auto& run : captionRuns())
            if (run.code == code) return POINT{(run.left + run.right) / 2, (cap.top + cap.bottom) / 2};
        // A non-fatal failure; the origin point returned then makes later checks fail too.
        ADD_FAILURE() << "no caption button " << code;
        return POINT{0, 0};
    }

    // A skin 17 colour by slot.
    COLORREF col(int slot) const { return skin17.colours[slot]; }

    // The caption and frame around the client area, signed as AdjustWindowRectEx gives them.
    RECT frameInsets()
    {
        // Client minus window corners: negative left and top, positive right and bottom, as
        // AdjustWindowRectEx leaves an empty rectangle; for example -8, -31, 8, 8.
        RECT w = screenRect(frame), c = clientOnScreen(frame);
        return RECT{w.left - c.left, w.top - c.top, w.right - c.right, w.bottom - c.bottom};
    }

    // What the system gives a frame of this style at a DPI.
    RECT systemInsets(int dpi)
    {
        // Looked up once; FALSE because the frame has no menu.
        static const auto adjust = userFunction<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
        RECT a = {0, 0, 0, 0};
        // The missing function is reported, and the empty rectangle returned makes the following
        // comparison fail.
        EXPECT_NE(adjust, nullptr);
        if (adjust)
            adjust(&a, DWORD(GetWindowLongW(frame, GWL_STYLE)), FALSE, DWORD(GetWindowLongW(frame, GWL_EXSTYLE)), UINT(dpi));
        return a;
    }

    void expectInsets(RECT expected, const char* what)
    {
        RECT got = frameInsets();
        EXPECT_TRUE(EqualRect(&got, &expected)) << what << ": frame " << got.left << ' ' << got.top << ' ' << got.right
                                                << ' ' << got.bottom << ", want " << expected.left << ' ' << expected.top
                                                << ' ' << expected.right << ' ' << expected.bottom;
    }

    // Skin 17 drawn at a DPI: the caption and frame the system's for that DPI, the
    // skin's metrics, the glyphs, the caption font and the controls' lines scaled
    // from their 96-DPI figures.
    void expectDrawnAt(int dpi)
    {
        // Every failure below names the DPI it happened at.
        SCOPED_TRACE(testing::Message() << "at " << dpi << " DPI");
        // The system's caption and frame at this DPI are the expected insets.
        RECT a = systemInsets(dpi);
        expectInsets(a, "caption and frame");

        const int* m = skin17.metrics;
        // The top inset holds caption plus border and the bottom inset only border: top -31 and
        // bottom 8 give 23.
        int captionHeight = -a.top - a.bottom;
        int margin = scaled(m[sf::captionButtonMargin], dpi);
        // Button width follows the caption height less both margins, scaled by an aspect given in
        // percent: height 23, margin 2, aspect 100 gives 19.
        int buttonWidth = (captionHeight - 2 * margin) * m[sf::captionButtonAspect] / 100;
        auto runs = captionRuns();
        ASSERT_GE(runs.size(), 4u);
        // Expected runs from the right: margin, close button, gap, minimise button.
        LRESULT codes[] = {HTCAPTION, HTCLOSE, HTCAPTION, HTMINBUTTON};
        int widths[] = {margin, buttonWidth, scaled(m[sf::captionButtonGap], dpi), buttonWidth};
        const char* names[] = {"margin", "close button", "gap", "minimise button"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(runs[i].code, codes[i]) << names[i];
            EXPECT_EQ(runs[i].right - runs[i].left, widths[i]) << names[i];
        }

        RECT cap = captionOnScreen();
        // The whole window is captured once, so the glyph and text checks read a single moment.
        Screenshot shot(screenRect(frame));
        int middle = (cap.top + cap.bottom) / 2;
        RECT close = {runs[1].left, cap.top, runs[1].right, cap.bottom};
        // The ground is the pixel just inside the close button's left edge on the middle row,
        // where only the button face can be.
        SIZE glyph = inkSize(shot, close, col(sf::captionGlyph), shot.at(close.left + 1, middle));
        // The glyph's covered box at its 96-DPI design size, scaled below for comparison.
        SIZE design = inkSize(skin17.glyphs[sf::glyphClose]);
        // One pixel of slack for rounding of the scaled glyph.
        EXPECT_NEAR(glyph.cx, scaled(design.cx, dpi), 1) << "close glyph";
        EXPECT_NEAR(glyph.cy, scaled(design.cy, dpi), 1) << "close glyph";

        // The title area ends where the minimise button begins.
        RECT textArea = {cap.left, cap.top, runs[3].left, cap.bottom};
        SIZE text = inkSize(shot, textArea, col(sf::captionTextActive), col(sf::captionActiveStart));
        // Compared with the system caption font rendered at the same DPI, weight and colours,
        // within one pixel.
        EXPECT_NEAR(text.cy, captionTextHeight(L"Velmora", dpi, m[sf::captionBold] != 0, col(sf::captionTextActive),
                                               col(sf::captionActiveStart)), 1) << "caption text";

        // The frame's sides, ring by ring from the outside: skin 17 draws a shadow
        // ring, then the highlight, then the frame colour, each ring one pixel of
        // the 96-DPI design, so a pixel ring shows the design ring at its 96-DPI place.
        ASSERT_EQ(m[sf::frameStyle], 2);
        {
            // One row at the client area's middle height crosses only the side frames.
            RECT w = screenRect(frame), c = clientOnScreen(frame);
            const int y = (c.top + c.bottom) / 2, border = c.left - w.left;
            // A one-pixel-high capture is enough for the ring colours.
            Screenshot side(RECT{w.left, y, w.right, y + 1});
            // Maps a pixel ring to the design ring at its 96-DPI place: at 144 DPI rings 0 and 1
            // map to 0, ring 2 to 1, ring 3 to 2. Ring 0 is the frame colour darkened 80/256 of
            // the way to black.
            auto designRing = [&](int ring) {
                int at96 = ring * 96 / dpi;
                return at96 == 0 ? mix(col(sf::frameActive), RGB(0, 0, 0), 80 / 256.0)
                     : at96 == 1 ? col(sf::frameHighlight) : col(sf::frameActive);
            };
            // Both sides, from the outer edge inwards, for the whole border width.
            for (int ring = 0; ring < border; ++ring) {
                EXPECT_COLOUR_NEAR(side.at(w.left + ring, y), designRing(ring), 2) << "left frame, ring " << ring;
                EXPECT_COLOUR_NEAR(side.at(w.right - 1 - ring, y), designRing(ring), 2) << "right frame, ring " << ring;
            }
        }

        // The lines of the controls: each 1 pixel at 96 DPI. The edit box's edge is
        // the system's; its outer line leaves room for the light inner one.
        RECT t = screenRect(tab), b = screenRect(button), e = screenRect(edit);
        // The width of the edit box's system edge, its window left minus its client left.
        int edge = clientOnScreen(edit).left - e.left;
        // A line starts at start and is width pixels thick; inside is the colour just past it, or
        // CLR_INVALID where only a clear change is required.
        struct Line { const char* what; POINT start; int width; COLORREF line, inside; };
        // The tab body's left line is checked ten pixels above the bottom, where the selected page
        // fill lies beside it.
        Line lines[] = {
            {"tab body", {t.left, t.bottom - 10}, scaled(1, dpi), col(sf::tabBorder), col(sf::tabSelected)},
            {"push button", {b.left, (b.top + b.bottom) / 2}, scaled(1, dpi), col(sf::buttonBorder), CLR_INVALID},
            {"edit frame", {e.left, (e.top + e.bottom) / 2}, std::min(scaled(1, dpi), edge - 1), col(sf::editFrame),
             CLR_INVALID},
        };
        // Control pixels are read from a capture of the frame's client area.
        Screenshot client(clientOnScreen(frame));
        for (const Line& l : lines) {
            // Exact colours for every pixel of the line's width.
            for (int i = 0; i < l.width; ++i)
                EXPECT_COLOUR_NEAR(client.at(l.start.x + i, l.start.y), l.line, 0) << l.what << ", pixel " << i;
            // The pixel right after the line: the given fill exactly, or more than 10 away from
            // the line colour.
            COLORREF next = client.at(l.start.x + l.width, l.start.y);
            if (l.inside != CLR_INVALID) EXPECT_COLOUR_NEAR(next, l.inside, 0) << l.what << ", inside";
            else EXPECT_GT(distance(next, l.line), 10) << l.what << ", inside";
        }
    }
};

TEST_F(Velmora, VersionCountsAndErrorTexts)
{
    // High word 0x0100, low word the skin format version.
    EXPECT_EQ(api.Version(), DWORD(0x0100) << 16 | sf::formatVersion);
    EXPECT_EQ(api.GetColourCount(), int(sf::colourCount));
    EXPECT_EQ(api.GetMetricCount(), int(sf::metricCount));
    EXPECT_STREQ(api.GetErrorText(velmoraOk), "ok");
    // Refusal codes are velmoraBadSkin plus the skin parser's error value.
    EXPECT_STREQ(api.GetErrorText(velmoraBadSkin + int(sf::Error::badMagic)), "not a .SHE skin");
    EXPECT_STREQ(api.GetErrorText(12345), "unknown error");
    // A fresh load reports nothing attached and the engine enabled.
    EXPECT_EQ(api.IsAttached(), 0);
    EXPECT_EQ(api.IsEnabled(), 1);
}

TEST_F(Velmora, AttachSkinsTheStandardKindsOnlyAndKeepsSizes)
{
    // Taken before the attach, to show that skinning changes neither size.
    RECT outerBefore = screenRect(frame), clientBefore = clientOnScreen(frame);
    ASSERT_TRUE(attach17());
    pump(150);
    EXPECT_EQ(api.IsAttached(), 1);
    EXPECT_EQ(api.GetLastError(), velmoraOk);
    EXPECT_EQ(api.IsSkinned(frame), 1);
    EXPECT_EQ(api.IsSkinned(button), 1);
    EXPECT_EQ(api.IsSkinned(edit), 1);
    EXPECT_EQ(api.IsSkinned(tab), 1);
    // The group box and the form runtime's own class are left alone; the four skinned are frame,
    // button, edit and tab.
    EXPECT_EQ(api.IsSkinned(groupBox), 0);
    EXPECT_EQ(api.IsSkinned(picker), 0);
    EXPECT_EQ(api.GetSkinnedCount(), 4);
    RECT outerAfter = screenRect(frame);
    EXPECT_TRUE(EqualRect(&outerBefore, &outerAfter));
    RECT clientAfter = clientOnScreen(frame);
    EXPECT_TRUE(EqualRect(&clientBefore, &clientAfter));

    // Windows created later are caught by the hook; a group box still is not.
    HWND later = CreateWindowExW(0, L"Button", L"Later", WS_CHILD | WS_VISIBLE, 10, 150, 60, 24, frame, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // A group box created after the attach, still expected not to be skinned.
    HWND laterGroup = CreateWindowExW(0, L"Button", L"G", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 80, 150, 60, 24, frame,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(api.IsSkinned(later), 1);
    EXPECT_EQ(api.IsSkinned(laterGroup), 0);
    DestroyWindow(later);
    // A destroyed window is no longer reported, and the count is back to the original four.
    EXPECT_EQ(api.IsSkinned(later), 0);
    EXPECT_EQ(api.GetSkinnedCount(), 4);
}

TEST_F(Velmora, PaintsCaptionFaceTabButtonAndEditInSkinColours)
{
    // The system's caption colour at the same spot, to prove the skin changed it.
    COLORREF captionBefore = screenPixel(POINT{captionOnScreen().left + 200, captionOnScreen().top + 1});
    ASSERT_TRUE(attach17());
    pump(200);
    RECT cap = captionOnScreen();
    // Skin 17 runs its gradient across the caption.
    int x = cap.left + (cap.right - cap.left) * 6 / 10;
    // Position as a fraction of the caption width: 400 pixels wide and 240 in gives 240/399, about
    // 0.6.
    double t = double(x - cap.left) / (cap.right - cap.left - 1);
    COLORREF caption = screenPixel(POINT{x, cap.top + 1});
    EXPECT_COLOUR_NEAR(caption, mix(col(sf::captionActiveStart), col(sf::captionActiveEnd), t), 6);
    // More than 30 away from the system caption colour.
    EXPECT_GT(distance(caption, captionBefore), 30);

    RECT client = clientOnScreen(frame);
    // A client point to the right of every child control, where only the face shows.
    EXPECT_COLOUR_NEAR(screenPixel(POINT{client.right - 10, client.top + 150}), col(sf::face), 0);

    RECT b = screenRect(button);
    // Near the bottom-left corner, inside the border and away from the caption text.
    EXPECT_COLOUR_NEAR(screenPixel(POINT{b.left + 4, b.bottom - 3}), col(sf::buttonFace), 8);
    // The middle of the top edge is border.
    EXPECT_COLOUR_NEAR(screenPixel(POINT{(b.left + b.right) / 2, b.top}), col(sf::buttonBorder), 0);

    RECT e = screenRect(edit);
    COLORREF edge = screenPixel(POINT{e.left, (e.top + e.bottom) / 2});
    // Either frame colour is accepted here; the focus rules are checked on their own later.
    EXPECT_TRUE(edge == col(sf::editFrame) || edge == col(sf::editFrameFocus)) << std::hex << edge;

    RECT tr = screenRect(tab);
    // The tab body's left edge ten pixels above its bottom, then 20 pixels in on the selected page
    // fill.
    EXPECT_COLOUR_NEAR(screenPixel(POINT{tr.left, tr.bottom - 10}), col(sf::tabBorder), 0);
    EXPECT_COLOUR_NEAR(screenPixel(POINT{tr.left + 20, tr.bottom - 10}), col(sf::tabSelected), 0);

    // The runtime's own kinds keep their painting.
    EXPECT_EQ(screenPixel(centre(screenRect(picker))), RGB(255, 0, 0));
}

TEST_F(Velmora, InactiveCaptionUsesTheInactiveColours)
{
    // The runs are taken while active; the layout does not change with activation.
    ASSERT_TRUE(attach17());
    pump(100);
    RECT cap = captionOnScreen();
    // The title, left of the caption buttons.
    auto runs = captionRuns();
    ASSERT_GE(runs.size(), 4u);
    RECT title = {cap.left, cap.top, runs[3].left, cap.bottom};
    // Sent directly, so the caption draws as inactive without the real activation changing.
    SendMessageW(frame, WM_NCACTIVATE, FALSE, 0);
    pump(50);
    // The caption's top-left corner carries the gradient's start colour.
    EXPECT_COLOUR_NEAR(screenPixel(POINT{cap.left + 1, cap.top + 1}), col(sf::captionInactiveStart), 6);
    EXPECT_TRUE(textIn(Screenshot(title), title, col(sf::captionTextInactive), col(sf::captionInactiveStart)))
        << "the inactive title";
    // Back to active, and the active colours are expected again.
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    pump(50);
    EXPECT_COLOUR_NEAR(screenPixel(POINT{cap.left + 1, cap.top + 1}), col(sf::captionActiveStart), 6);
    EXPECT_TRUE(textIn(Screenshot(title), title, col(sf::captionTextActive), col(sf::captionActiveStart)))
        << "the active title";
}

TEST_F(Velmora, CaptionButtonsHitTestAndShowHotAndPressedStates)
{
    ASSERT_TRUE(attach17());
    pump(100);
    auto runs = captionRuns();
    ASSERT_GE(runs.size(), 3u);
    // The margin run comes before the close button.
    EXPECT_EQ(runs[0].code, HTCAPTION);  // the caption margin right of the close button
    EXPECT_EQ(runs[1].code, HTCLOSE);
    // Skips the gap, however many runs of caption code it spans.
    int i = 2;
    while (i < int(runs.size()) && runs[i].code == HTCAPTION) ++i;
    ASSERT_LT(i, int(runs.size()));
    EXPECT_EQ(runs[i].code, HTMINBUTTON);
    // Without a maximise box, no maximise hit-test code may appear.
    for (const auto& run : runs) EXPECT_NE(run.code, HTMAXBUTTON);  // no maximise box, none drawn

    RECT cap = captionOnScreen();
    // One pixel inside the close button's left edge, just below the margin: button face, clear of
    // the glyph.
    POINT closeCorner = {runs[1].left + 1, cap.top + skin17.metrics[sf::captionButtonMargin] + 2};
    // A mouse move reported over the close button should light it.
    SendMessageW(frame, WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(runs[1].left + 2, cap.top + 5));
    pump(30);
    EXPECT_COLOUR_NEAR(screenPixel(closeCorner), col(sf::closeButtonHot), 8);
    // The leave message should remove the hot colour again.
    SendMessageW(frame, WM_NCMOUSELEAVE, 0, 0);
    pump(30);
    // More than 40 from the hot colour once the pointer has left.
    EXPECT_GT(distance(screenPixel(closeCorner), col(sf::closeButtonHot)), 40);
}

TEST_F(Velmora, CloseButtonSendsCloseOnlyWhenReleasedOnIt)
{
    ASSERT_TRUE(attach17());
    pump(100);
    POINT close = buttonCentre(HTCLOSE);
    POINT inClient = close;
    // Client coordinates for the client mouse messages; WM_NCLBUTTONDOWN carries screen
    // coordinates.
    ScreenToClient(frame, &inClient);
    // Pressed, then released away from the button: cancelled, as with the system's buttons.
    PostMessageW(frame, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(close.x, close.y));
    // 150 pixels left in client coordinates, clear of the button.
    PostMessageW(frame, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inClient.x - 150, inClient.y));
    PostMessageW(frame, WM_LBUTTONUP, 0, MAKELPARAM(inClient.x - 150, inClient.y));
    pump(100);
    EXPECT_EQ(record.closes, 0);
    PostMessageW(frame, WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(close.x, close.y));
    PostMessageW(frame, WM_LBUTTONUP, 0, MAKELPARAM(inClient.x, inClient.y));
    pump(100);
    // A release on the button should arrive as SC_CLOSE, which DefWindowProcW turns into the
    // WM_CLOSE counted here.
    EXPECT_EQ(record.lastCommand, WPARAM(SC_CLOSE));
    EXPECT_EQ(record.closes, 1);
}

TEST_F(Velmora, RealClicksMinimiseAndCloseTheWindow)
{
    ASSERT_TRUE(attach17());
    pump(100);
    // Real input through SendInput, so the system's own hit testing and capture are involved; the
    // cursor is placed first and given time to register as hover.
    auto click = [](POINT p) {
        SetCursorPos(p.x, p.y);
        pump(50);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
        pump(250);
    };
    // Taken before any click, while the caption layout is that of the active window.
    POINT minimise = buttonCentre(HTMINBUTTON), close = buttonCentre(HTCLOSE);
    // The minimise button's face beside its glyph, as it looks unlit.
    RECT cap = captionOnScreen();
    RECT minimiseButton = {};
    for (const auto& run : captionRuns())
        if (run.code == HTMINBUTTON) minimiseButton = RECT{run.left, cap.top, run.right, cap.bottom};
    // Three pixels inside the minimise button's left edge on the middle row: face, clear of the
    // glyph.
    POINT face = {minimiseButton.left + 3, (cap.top + cap.bottom) / 2};
    COLORREF unlit = screenPixel(face);
    // The click should minimise the frame.
    click(minimise);
    EXPECT_TRUE(IsIconic(frame));
    // The pointer elsewhere, as when the window is restored from the taskbar.
    SetCursorPos(5, 1000);
    ShowWindow(frame, SW_RESTORE);
    SetForegroundWindow(frame);
    pump(200);
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_COLOUR_NEAR(screenPixel(POINT{cap.left + 1, cap.top + 1}), col(sf::captionActiveStart), 6);
    // The hot look of the clicked button must not survive the minimise and restore.
    EXPECT_COLOUR_NEAR(screenPixel(face), unlit, 6) << "the minimise button is lit no longer";
    click(close);
    // The second click goes through the close button to WM_CLOSE.
    EXPECT_EQ(record.closes, 1);
}

TEST_F(Velmora, PushButtonShowsPressedAndHotStates)
{
    ASSERT_TRUE(attach17());
    pump(100);
    RECT b = screenRect(button);
    // Bottom-left corner inside the border, on the button face.
    POINT probe = {b.left + 4, b.bottom - 3};
    // BM_SETSTATE TRUE draws the button as pressed.
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    pump(30);
    EXPECT_COLOUR_NEAR(screenPixel(probe), col(sf::buttonPressed), 4);
    // Released, then the pointer brought over the button for the hot state.
    SendMessageW(button, BM_SETSTATE, FALSE, 0);
    POINT c = centre(b);
    SetCursorPos(c.x, c.y);
    pump(150);
    EXPECT_COLOUR_NEAR(screenPixel(probe), col(sf::buttonHot), 8);
    SetCursorPos(5, 1000);
    // Moving the pointer away must bring the plain face back.
    pump(700);  // leave tracking may poll at the hover time
    EXPECT_COLOUR_NEAR(screenPixel(probe), col(sf::buttonFace), 8);
}

// The caption of a push button is drawn over its face, in the skin's text
// colour, and in the disabled text colour while the button is disabled.
TEST_F(Velmora, PushButtonCaptionInTheTextColourOfItsState)
{
    ASSERT_TRUE(attach17());
    pump(100);
    // Three 96-DPI pixels in from each edge, scaled for the button's DPI, to skip the border.
    const RECT face = inset(screenRect(button), scaled(3, windowDpi(button)));
    EXPECT_TRUE(textIn(Screenshot(face), face, col(sf::buttonText), col(sf::buttonFace))) << "enabled";
    // The caption's strokes sit in the middle of the face, as wide as "OK" is.
    SIZE ink = inkSize(Screenshot(face), face, col(sf::buttonText), col(sf::buttonFace));
    HDC dc = GetDC(button);
    // The button's own font, so the measured extent matches its caption.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE extent = {};
    GetTextExtentPoint32W(dc, L"OK", 2, &extent);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    // A quarter of the text width plus two pixels of slack: an extent of 16 allows 10 to 22.
    EXPECT_NEAR(ink.cx, extent.cx, extent.cx / 4 + 2) << "the caption's width";
    // At least a third of the line height shows as ink.
    EXPECT_GE(ink.cy, extent.cy / 3) << "the caption's height";

    // Disabled, the caption should change to the disabled text colour.
    EnableWindow(button, FALSE);
    pump(50);
    EXPECT_TRUE(textIn(Screenshot(face), face, col(sf::buttonTextDisabled), col(sf::buttonFace))) << "disabled";
    EnableWindow(button, TRUE);
    pump(50);
    EXPECT_TRUE(textIn(Screenshot(face), face, col(sf::buttonText), col(sf::buttonFace))) << "enabled again";
}

// Every tab shows its caption in the skin's tab text colour, the selected one
// on its raised fill and the others on theirs.
TEST_F(Velmora, TabsShowTheirCaptionsInTheTabTextColour)
{
    ASSERT_TRUE(attach17());
    pump(100);
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        RECT r;
        // Item rectangles come in the tab control's client coordinates and are mapped to the
        // screen.
        ASSERT_TRUE(SendMessageW(tab, TCM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
        MapWindowPoints(tab, nullptr, reinterpret_cast<POINT*>(&r), 2);
        // Four 96-DPI pixels in, scaled, to stay off the tab's edges.
        r = inset(r, scaled(4, windowDpi(tab)));
        // Item 0 is selected and has the raised fill; item 1 has the plain tab face.
        COLORREF fill = col(item == 0 ? sf::tabSelected : sf::tabFace);
        EXPECT_TRUE(textIn(Screenshot(r), r, col(sf::tabText), fill));
        // At least eight 96-DPI pixels of caption width.
        EXPECT_GE(inkSize(Screenshot(r), r, col(sf::tabText), fill).cx, scaled(8, windowDpi(tab))) << "the caption's width";
    }
}

// The edit box with the focus wears the focus colour, and only it.
TEST_F(Velmora, EditFrameShowsTheFocusColourOnlyWhileFocused)
{
    ASSERT_TRUE(attach17());
    pump(100);
    RECT e = screenRect(edit);
    // The left edge of the edit box at its middle height.
    POINT edge = {e.left, (e.top + e.bottom) / 2};
    EXPECT_COLOUR_NEAR(screenPixel(edge), col(sf::editFrame), 0) << "without the focus";
    // Focus on the edit: the focus colour is expected.
    SetFocus(edit);
    pump(50);
    EXPECT_COLOUR_NEAR(screenPixel(edge), col(sf::editFrameFocus), 0) << "focused";
    // Focus to another control: the plain frame colour returns.
    SetFocus(button);
    pump(50);
    EXPECT_COLOUR_NEAR(screenPixel(edge), col(sf::editFrame), 0) << "the focus gone to a button";
}

TEST_F(Velmora, RefusedSkinsLeaveTheWindowsAlone)
{
    struct Case { const char* what; std::vector<std::uint8_t> bytes; int code; };
    auto real = skinData::skin(17);
    // The first 1000 bytes of a valid skin, and a full copy with one byte altered.
    std::vector<std::uint8_t> cut(real.begin(), real.begin() + 1000), flipped(real.begin(), real.end());
    // Flips one bit of byte 100, which the parser is expected to catch by checksum.
    flipped[100] ^= 0x40;
    // Each case names the refusal code expected from both memory and file paths; garbage starts
    // with bytes that are not the skin magic.
    std::vector<Case> cases = {
        {"garbage", {'M', 'Z', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, velmoraBadSkin + int(sf::Error::badMagic)},
        {"cut short", cut, velmoraBadSkin + int(sf::Error::sizeMismatch)},
        {"one byte changed", flipped, velmoraBadSkin + int(sf::Error::badChecksum)},
        {"empty", {}, velmoraBadSkin + int(sf::Error::tooSmall)},
    };
    COLORREF before = screenPixel(POINT{captionOnScreen().left + 1, captionOnScreen().top + 1});
    // A non-null pointer for the empty case, so the refusal is for the size and not for a null
    // argument.
    static const std::uint8_t none = 0;
    for (const auto& c : cases) {
        const std::uint8_t* data = c.bytes.empty() ? &none : c.bytes.data();
        // Validation and the memory attach must report the same refusal, and the attach returns 0.
        EXPECT_EQ(api.ValidateMemory(data, DWORD(c.bytes.size())), c.code) << c.what;
        EXPECT_EQ(api.AttachMemory(data, DWORD(c.bytes.size()), nullptr), 0) << c.what;
        EXPECT_EQ(api.GetLastError(), c.code) << c.what;
        std::string path = tempPath("velmora-test-bad.skn");
        // The same bytes written to a file give the file path the same checks.
        writeFile(path, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(api.ValidateFile(path.c_str()), c.code) << c.what;
        EXPECT_EQ(api.AttachEx(path.c_str(), ""), 0) << c.what;
    }
    pump(50);
    EXPECT_EQ(api.IsAttached(), 0);
    EXPECT_EQ(api.IsSkinned(frame), 0);
    // After all refusals, the caption must be exactly as before.
    EXPECT_EQ(screenPixel(POINT{captionOnScreen().left + 1, captionOnScreen().top + 1}), before);

    // A path that cannot be opened is its own error.
    EXPECT_EQ(api.AttachEx("C:\\no\\such\\velmora.skn", ""), 0);
    EXPECT_EQ(api.GetLastError(), velmoraFileUnreadable);
    // A null path is a bad argument, not an unreadable file.
    EXPECT_EQ(api.AttachEx(nullptr, ""), 0);
    EXPECT_EQ(api.GetLastError(), velmoraBadArgument);
    EXPECT_EQ(api.AttachMemory(nullptr, 10, nullptr), 0);
    // The good skin still validates after the refusals, by file and from memory.
    EXPECT_EQ(api.ValidateFile(path17.c_str()), velmoraOk);
    EXPECT_EQ(api.ValidateMemory(real.data(), DWORD(real.size())), velmoraOk);
}

TEST_F(Velmora, NameColoursAndMetricsOfTheAttachedSkin)
{
    char name[64];
    // Before any attach, the queries fail and report velmoraNotAttached; the name call returns 0.
    EXPECT_EQ(api.GetSkinName(name, sizeof name), 0);
    EXPECT_EQ(api.GetLastError(), velmoraNotAttached);
    EXPECT_EQ(api.GetColour(0), CLR_INVALID);
    EXPECT_EQ(api.GetMetric(0), -1);
    ASSERT_TRUE(attach17());

    // The expected name: the skin's UTF-8 name converted to the ANSI code page, as this narrow
    // call returns it.
    wchar_t wide[64];
    MultiByteToWideChar(CP_UTF8, 0, skin17.name, -1, wide, 64);
    char expected[64];
    WideCharToMultiByte(CP_ACP, 0, wide, -1, expected, 64, nullptr, nullptr);
    // The call returns the length written, excluding the terminator.
    EXPECT_EQ(api.GetSkinName(name, sizeof name), int(strlen(expected)));
    EXPECT_STREQ(name, expected);
    // A two-byte buffer holds at most one character and the terminator.
    char tiny[2] = {'x', 'x'};
    EXPECT_LE(api.GetSkinName(tiny, 2), 1);
    EXPECT_LE(strlen(tiny), 1u);
    // A null buffer gives 0.
    EXPECT_EQ(api.GetSkinName(nullptr, 10), 0);

    // Every colour and metric as parsed from the file.
    for (int i = 0; i < sf::colourCount; ++i) EXPECT_EQ(api.GetColour(i), skin17.colours[i]) << i;
    for (int i = 0; i < sf::metricCount; ++i) EXPECT_EQ(api.GetMetric(i), skin17.metrics[i]) << i;
    EXPECT_EQ(api.GetColour(sf::colourCount), CLR_INVALID);
    EXPECT_EQ(api.GetColour(-1), CLR_INVALID);
    EXPECT_EQ(api.GetMetric(sf::metricCount), -1);
    // The last out-of-range query leaves velmoraBadArgument as the last error.
    EXPECT_EQ(api.GetLastError(), velmoraBadArgument);

    // A second attach replaces the skin.
    ASSERT_EQ(api.AttachEx(path1.c_str(), nullptr), 1);
    // After the second attach, skin 1's face colour is reported and the frame stays skinned.
    EXPECT_EQ(api.GetColour(sf::face), skin1.colours[sf::face]);
    EXPECT_EQ(api.IsSkinned(frame), 1);
}

TEST_F(Velmora, SetColourRepaintsWithTheNewColour)
{
    ASSERT_TRUE(attach17());
    // Returns 1 and is visible at once through GetColour.
    ASSERT_EQ(api.SetColour(sf::face, RGB(10, 200, 30)), 1);
    EXPECT_EQ(api.GetColour(sf::face), RGB(10, 200, 30));
    pump(100);
    RECT client = clientOnScreen(frame);
    // The client face point used earlier shows the new colour exactly after a repaint.
    EXPECT_EQ(screenPixel(POINT{client.right - 10, client.top + 150}), RGB(10, 200, 30));
    EXPECT_EQ(api.SetColour(sf::colourCount, 0), 0);
    // A value with the top byte set is refused as a colour.
    EXPECT_EQ(api.SetColour(0, 0x01000000), 0);
    EXPECT_EQ(api.GetLastError(), velmoraBadArgument);
}

TEST_F(Velmora, ExcludedWindowsAndClassesAreLeftAlone)
{
    // A semicolon-separated list of class names to leave alone.
    ASSERT_EQ(api.AttachEx(path17.c_str(), "Edit;SysTabControl32"), 1);
    EXPECT_EQ(api.IsSkinned(edit), 0);
    EXPECT_EQ(api.IsSkinned(tab), 0);
    EXPECT_EQ(api.IsSkinned(button), 1);

    // Excluding the frame also excludes its children.
    EXPECT_EQ(api.ExcludeWindow(frame), 1);
    EXPECT_EQ(api.IsExcluded(frame), 1);
    EXPECT_EQ(api.IsExcluded(button), 1);  // through its parent
    EXPECT_EQ(api.IsSkinned(frame), 0);
    EXPECT_EQ(api.IsSkinned(button), 0);
    // A child created under an excluded parent is not skinned either.
    HWND later = CreateWindowExW(0, L"Button", L"Later", WS_CHILD | WS_VISIBLE, 10, 150, 60, 24, frame, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    EXPECT_EQ(api.IsSkinned(later), 0);

    // Including the frame again skins it, its children and the late child.
    EXPECT_EQ(api.IncludeWindow(frame), 1);
    EXPECT_EQ(api.IsExcluded(frame), 0);
    EXPECT_EQ(api.IsSkinned(frame), 1);
    EXPECT_EQ(api.IsSkinned(button), 1);
    EXPECT_EQ(api.IsSkinned(later), 1);
    // The class exclusion from the attach still holds.
    EXPECT_EQ(api.IsSkinned(edit), 0);  // still excluded by class
    EXPECT_EQ(api.ExcludeWindow(nullptr), 0);
    // A handle value the test never created is refused.
    EXPECT_EQ(api.IncludeWindow(reinterpret_cast<HWND>(0x1234)), 0);
}

TEST_F(Velmora, DisablingDrawsAsTheSystemWithoutDetaching)
{
    RECT cap = captionOnScreen();
    POINT probe = {cap.left + 1, cap.top + 1};
    // The system's caption colour, sampled before any attach.
    COLORREF system = screenPixel(probe);
    ASSERT_TRUE(attach17());
    pump(100);
    EXPECT_COLOUR_NEAR(screenPixel(probe), col(sf::captionActiveStart), 6);
    // Disabled, the frame must look exactly like the system's while staying skinned.
    EXPECT_EQ(api.SetEnabled(0), 1);
    EXPECT_EQ(api.IsEnabled(), 0);
    pump(100);
    EXPECT_EQ(screenPixel(probe), system);
    EXPECT_EQ(api.IsSkinned(frame), 1);
    EXPECT_EQ(api.SetEnabled(1), 1);
    // Redraw after re-enabling brings the skin back.
    EXPECT_EQ(api.Redraw(), 1);
    pump(100);
    EXPECT_COLOUR_NEAR(screenPixel(probe), col(sf::captionActiveStart), 6);
}

TEST_F(Velmora, DetachRestoresTheSystemLook)
{
    RECT cap = captionOnScreen();
    POINT probe = {cap.left + 1, cap.top + 1};
    COLORREF system = screenPixel(probe);
    // Detach and Redraw report 0 while nothing is attached.
    EXPECT_EQ(api.Detach(), 0);
    EXPECT_EQ(api.GetLastError(), velmoraNotAttached);
    EXPECT_EQ(api.Redraw(), 0);
    ASSERT_TRUE(attach17());
    pump(100);
    // Detach returns 1, and afterwards nothing is attached or counted as skinned.
    EXPECT_EQ(api.Detach(), 1);
    pump(100);
    EXPECT_EQ(api.IsAttached(), 0);
    EXPECT_EQ(api.GetSkinnedCount(), 0);
    EXPECT_EQ(api.IsSkinned(frame), 0);
    // The caption is back to the system's exact colour.
    EXPECT_EQ(screenPixel(probe), system);
    HWND later = CreateWindowExW(0, L"Button", L"Later", WS_CHILD | WS_VISIBLE, 10, 150, 60, 24, frame, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    // The hook is gone: a new child is not skinned.
    EXPECT_EQ(api.IsSkinned(later), 0);
}

TEST_F(Velmora, UnloadingWhileAttachedLeavesNothingBehind)
{
    ASSERT_TRUE(attach17());
    pump(100);
    // The next line asserts that the module is gone, so SetUp's load must be its only reference.
    ASSERT_TRUE(FreeLibrary(lib));
    // Null so TearDown neither frees it again nor calls into it.
    lib = nullptr;
    ASSERT_EQ(GetModuleHandleW(L"velmora.dll"), nullptr);
    // Messages to the once skinned windows, and new windows, must not reach the unloaded code.
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Messages that went through the engine before it was unloaded.
    SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(100, 70));
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
    SendMessageW(frame, WM_NCACTIVATE, FALSE, 0);
    // Window creation must work after the unload.
    HWND later = CreateWindowExW(0, L"Button", L"Later", WS_CHILD | WS_VISIBLE, 10, 150, 60, 24, frame, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(later, nullptr);
    pump(100);
    RECT cap = captionOnScreen();
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    pump(50);
    // Drawn by the system again: more than 20 away from the skin's caption colour.
    EXPECT_GT(distance(screenPixel(POINT{cap.left + 1, cap.top + 1}), col(sf::captionActiveStart)), 20);
}

namespace messageBoxCheck {
// Shared with the timer procedure, which has no context parameter.
HWND box;
// Left at -1 if the timer never found the box.
int boxSkinned;
// The test's export table, so the timer can query the engine.
Api* current;

// Window procedures and timer procedures are stdcall callbacks: a lambda has
// no calling convention of its own and does not convert in the 32-bit build.
BOOL CALLBACK findBox(HWND h, LPARAM) {
    // A buffer just large enough for the dialog class name checked next.
    wchar_t cls[16];
    // A message box is a window of the system's dialog class.
    if (GetClassNameW(h, cls, 16) && lstrcmpW(cls, L"#32770") == 0) box = h;
    return TRUE;
}

// Fires inside MessageBoxW's modal loop, which dispatches this thread's timer messages; killed
// first so it fires once.
void CALLBACK onTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    EnumThreadWindows(GetCurrentThreadId(), findBox, 0);
    // No box found: boxSkinned stays -1 and the test reports it.
    if (!box) return;
    // Whether the engine skinned the message box.
    boxSkinned = current->IsSkinned(box);
    // Posting IDOK ends the modal loop, and MessageBoxW returns IDOK.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}
} // namespace messageBoxCheck

TEST_F(Velmora, MessageBoxStillWorks)
{
    using namespace messageBoxCheck;
    ASSERT_TRUE(attach17());
    box = nullptr;
    boxSkinned = -1;
    current = &api;
    // With no window, the system picks the timer id and returns it.
    UINT_PTR timer = SetTimer(nullptr, 0, 300, onTimer);
    ASSERT_NE(timer, 0u);
    // Blocks until the timer closes the box.
    EXPECT_EQ(MessageBoxW(frame, L"复制成功", L"恭喜", MB_OK), IDOK);
    EXPECT_NE(box, nullptr);
    EXPECT_EQ(boxSkinned, 1);
}

// Runs at the display scale of the test run: 96 DPI in the shared prefix, and
// in the rows of at_dpi.sh, which name the DPI they set in QUORVEL_TEST_DPI.
TEST_F(Velmora, DrawsAtTheDpiOfTheWindow)
{
    // Without DPI awareness the window would be shown at 96 DPI whatever the display scale.
    ASSERT_TRUE(processIsDpiAware);
    int dpi = windowDpi(frame);
    const char* expected = std::getenv("QUORVEL_TEST_DPI");
    // The DPI the run expects: QUORVEL_TEST_DPI when set, else 96.
    ASSERT_EQ(dpi, expected ? std::atoi(expected) : 96) << "the display scale of this run";
    ASSERT_TRUE(attach17());
    pump(200);
    expectDrawnAt(dpi);
}

// WM_DPICHANGED sent as the system sends it when the window moves to a monitor of
// another scale: the window takes the suggested rectangle, or keeps its own, and
// the frame follows the new DPI either way. Detaching, and turning the engine
// off, give the frame back to the system.
TEST_F(Velmora, FrameFollowsWmDpiChanged)
{
    ASSERT_TRUE(attach17());
    pump(150);
    // The other scale: 144 from 96, otherwise 96.
    const int from = windowDpi(frame), to = from == 96 ? 144 : 96;
    const RECT start = screenRect(frame);
    // Larger either way, so that the controls, which stay where they are, stay in view.
    const RECT larger = {start.left + 10, start.top + 10, start.left + 10 + (start.right - start.left) * 3 / 2,
                         start.top + 10 + (start.bottom - start.top) * 3 / 2};
    struct Step { const char* what; int dpi; RECT suggested; };
    // Two steps keep the rectangle, one enlarges it, and the last returns to the starting
    // rectangle.
    const Step steps[] = {
        {"to the other scale, same rectangle", to, start},
        {"back, same rectangle", from, start},
        {"to the other scale, another rectangle", to, larger},
        {"back, rectangle as at first", from, start},
    };
    // Counts messages sent, to check each is delivered once.
    int sent = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        RECT suggested = step.suggested;
        // wParam carries the DPI in both words; lParam points to a copy of the suggested
        // rectangle.
        SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(step.dpi, step.dpi), reinterpret_cast<LPARAM>(&suggested));
        pump(150);
        EXPECT_EQ(record.dpiChanges, ++sent) << "the window gets the message";
        RECT now = screenRect(frame);
        // The frame procedure took the suggested rectangle.
        EXPECT_TRUE(EqualRect(&now, &step.suggested));
        expectDrawnAt(step.dpi);
        // Hit-testing follows the frame: the caption's lowest rows, its border, the client area.
        RECT c = clientOnScreen(frame);
        // Hit tests straight to the frame, in screen coordinates.
        auto hit = [&](int x, int y) { return SendMessageW(frame, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
        // Three pixels above the client area lies in the caption's lowest rows.
        EXPECT_EQ(hit((c.left + c.right) / 2, c.top - 3), HTCAPTION);
        // The window's left edge is border; the frame has no sizing border.
        EXPECT_EQ(hit(now.left, (c.top + c.bottom) / 2), HTBORDER);
        EXPECT_EQ(hit((c.left + c.right) / 2, (c.top + c.bottom) / 2), HTCLIENT);
    }

    // Ends at the other scale, to check the frame as the engine is turned off and on and detached.
    RECT suggested = start;
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
    pump(100);
    expectInsets(systemInsets(to), "at the other scale");
    ASSERT_EQ(api.SetEnabled(0), 1);
    // Turned off, the frame is expected back at the system's insets for the first DPI, not the one
    // last sent.
    expectInsets(systemInsets(from), "turned off");
    ASSERT_EQ(api.SetEnabled(1), 1);
    expectInsets(systemInsets(to), "turned on again");
    ASSERT_EQ(api.Detach(), 1);
    // Detached, likewise the system's insets for the first DPI.
    expectInsets(systemInsets(from), "detached");
}

// The image the program carries is this tree's velmora.dll, padded with zeros.
TEST(EngineImage, IsTheLibraryPaddedToItsFixedSize)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dll(exe);
    // velmora.dll from the directory of this executable, as SetUp loads it.
    dll = dll.substr(0, dll.find_last_of(L"\\/") + 1) + L"velmora.dll";
    auto library = readFile(dll);
    auto image = skinData::engineImage();
    ASSERT_FALSE(library.empty());
    ASSERT_EQ(image.size(), skinData::engineImageSize);
    // The carried image is at least as large as the library.
    ASSERT_LE(library.size(), image.size());
    EXPECT_TRUE(std::equal(library.begin(), library.end(), image.begin()));
    // Every byte past the library's length is zero.
    EXPECT_TRUE(std::all_of(image.begin() + library.size(), image.end(), [](std::uint8_t b) { return b == 0; }));
}

} // namespace
