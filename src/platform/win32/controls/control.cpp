#include "platform/win32/controls/control.h"

#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/profile.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/texts.h"

#include <commctrl.h>
#include <oleacc.h>

#include <map>
#include <set>
#include <string>
#include <vector>
#include <tuple>

namespace win32 {

namespace {

void pointerOver(HWND window) {
    if (PointerListener listener = theRuntime().pointerListener) listener(window);
}

// Looked up at every query: a screen reader may hold the object longer than the window lives.
bool describeControl(HWND hwnd, AccessibleFacts& facts) {
    const ControlWindow* c = IsWindow(hwnd) ? controlOf(hwnd) : nullptr;
    if (!c || !c->describesItself()) return false;
    c->describe(facts);
    return true;
}

bool actOnControl(HWND hwnd) {
    const ControlWindow* c = IsWindow(hwnd) ? controlOf(hwnd) : nullptr;
    return c && c->startDefaultAction();
}

// WM_GETOBJECT for a kind that describes itself; any other is left to the system.
bool answerAccessibility(const ControlWindow& c, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    return c.describesItself() && answerGetObject(c.hwnd, wParam, lParam, describeControl, actOnControl, result);
}

bool hasNonClientArea(HWND hwnd) {
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    return (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL)) != 0 ||
           (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME)) != 0;
}

} // namespace

// Fonts are kept by face, height and weight at the DPI they were made for; the
// stock GUI font scaled to a DPI other than the system's under an empty face.
HFONT fontFor(const layout::Font& font, int dpi) {
    ProfileSpan span("fonts");
    auto& fontCache = theRuntime().fonts;
    if (!font.face) {
        auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        if (dpi == systemDpi()) return stock;
        auto key = std::make_tuple(std::string(), dpi, 0);
        if (auto it = fontCache.find(key); it != fontCache.end()) return it->second;
        // The system's own GUI font as it would give it at that DPI.
        LOGFONTW logical{};
        GetObjectW(stock, sizeof logical, &logical);
        logical.lfHeight = MulDiv(logical.lfHeight, dpi, systemDpi());
        auto f = static_cast<HFONT>(countedGdiObject(CreateFontIndirectW(&logical)));
        fontCache[key] = f;
        return f;
    }
    const int height = layout::scaled(font.height, dpi);
    auto key = std::make_tuple(std::string(font.face), height, font.weight);
    auto it = fontCache.find(key);
    if (it != fontCache.end()) return it->second;
    // A face the system lacks is replaced by its own choice of a similar font.
    auto f = static_cast<HFONT>(countedGdiObject(CreateFontW(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, widen(font.face).c_str())));
    fontCache[key] = f;
    return f;
}

void destroyFonts() {
    auto& fonts = theRuntime().fonts;
    for (auto& [key, font] : fonts) deleteGdiObject(font);
    fonts.clear();
}

void ControlWindow::bind(std::span<const bindings::Binding> table) {
    bindings_.clear();
    for (const bindings::Binding& row : table)
        if (row.control == spec->name) bindings_.push_back(row);
}

bool ControlWindow::handles(bindings::Event event) const {
    for (const bindings::Binding& row : bindings_)
        if (row.event == event) return true;
    return false;
}

void ControlWindow::fire(bindings::Event event) const {
    for (const bindings::Binding& row : bindings_)
        if (row.event == event) return row.handler(theForm(), spec->name);
}

const bindings::Binding* ControlWindow::link() const {
    for (const bindings::Binding& row : bindings_)
        if (row.event == bindings::Event::LeftButtonDown && !row.opens.empty()) return &row;
    return nullptr;
}

void ControlWindow::describeAsLink(AccessibleFacts& facts, std::wstring name) const {
    facts.name = std::move(name);
    facts.role = ROLE_SYSTEM_LINK;
    facts.states = STATE_SYSTEM_LINKED;
    if (const bindings::Binding* row = link()) facts.value = widen(row->opens);
    facts.defaultAction = widen(texts::openLinkAction);
}

bool ControlWindow::startDefaultAction() const {
    return link() && PostMessageW(hwnd, DeferredDefaultAction, 0, 0) != FALSE;
}

void ControlWindow::create(HWND parent) {
    const CreateArgs args = createArgs();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (args.ownClass && theRuntime().registeredClasses.insert(args.className).second)
        registerWindowClass({.name = args.className, .style = args.classStyle, .cursor = args.cursor});
    font = fontFor(spec->font, layoutDpi());
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | args.style;
    if (spec->page <= 1) style |= WS_VISIBLE;
    std::wstring text = args.withText ? widen(spec->text) : L"";
    const layout::Box box = placeAt(layoutDpi());
    hwnd = CreateWindowExW(args.exStyle, args.className, text.c_str(), style, box.x, box.y, box.width, box.height,
                           parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec->id)), instance,
                           args.ownClass ? creationParameter() : nullptr);
    rememberWindow(*this);
    // Layout order is stacking order: the system links a new child window below
    // the siblings made before it (which is why a dialog's tab order follows
    // its template), so no call of its own is needed for that.
    // Own classes draw with `font` themselves.
    if (!args.ownClass) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    onCreated();
}

layout::Box ControlWindow::placeAt(int dpi) const {
    return layout::scaled({spec->x, spec->y, spec->width, spec->height}, dpi);
}

void ControlWindow::relayout(int dpi) {
    const layout::Box box = placeAt(dpi);
    SetWindowPos(hwnd, nullptr, box.x, box.y, box.width, box.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    font = fontFor(spec->font, dpi);
    if (!createArgs().ownClass) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    onDpiChanged();
}

void ControlWindow::repaintNow() const { RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE); }

void ControlWindow::subclass() {
    SetWindowSubclass(hwnd, subclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
    subclassed_ = true;
}

LRESULT ControlWindow::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam) {
    return subclassed_ ? DefSubclassProc(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

namespace {

// What the tab control and the group boxes draw under their children is kept
// for the children (Runtime::parentPictures): each of them would otherwise
// have the whole page (and the group box's caption) drawn again for its few
// pixels, which was most of the first paint. Kept until the page, the scale or
// the colours change (forgetParentPictures); at most the tab and the group
// boxes of one page. Each picture stays selected in a DC of its own: selecting
// a bitmap into a DC costs a check of the display's configuration under Wine,
// three round trips to the server, at every child's paint.

void printParent(HWND parent, HDC dc) {
    ProfileSpan span("print-parent");
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
}

// A DC holding the parent's picture at its present size, made when missing.
HDC parentPictureOf(HWND parent, HDC compatible) {
    RECT area;
    GetClientRect(parent, &area);
    auto& parentPictures = theRuntime().parentPictures;
    for (auto it = parentPictures.begin(); it != parentPictures.end(); ++it) {
        if (it->parent != parent) continue;
        if (it->width == area.right && it->height == area.bottom) return it->picture->dc();
        parentPictures.erase(it);
        break;
    }
    auto picture = std::make_unique<BitmapDc>(
        compatible,
        static_cast<HBITMAP>(countedGdiObject(CreateCompatibleBitmap(compatible, area.right, area.bottom))));
    if (!picture->ready()) return nullptr;
    HDC dc = picture->dc();
    // Whatever the parent selects or sets while printing does not stay in the kept DC.
    int saved = SaveDC(dc);
    fillRect(dc, area, GetSysColor(COLOR_BTNFACE));
    printParent(parent, dc);
    RestoreDC(dc, saved);
    parentPictures.push_back({parent, static_cast<int>(area.right), static_cast<int>(area.bottom), std::move(picture)});
    return dc;
}

} // namespace

void forgetParentPictures() { theRuntime().parentPictures.clear(); }

// Paints the parent's client area under the child into the child's DC, so the
// runtime's own kinds show the page as the parent draws it (a skinned tab body
// included) instead of a fixed grey.
void ControlWindow::paintParentBackground(HDC dc, const RECT& client) const {
    fillRect(dc, client, GetSysColor(COLOR_BTNFACE));
    HWND parent = GetParent(hwnd);
    if (!parent || parent == mainWindow()) return;
    POINT origin{0, 0};
    MapWindowPoints(hwnd, parent, &origin, 1);
    const ControlWindow* owner = controlOf(parent);
    if (owner && owner->keepsPagePicture()) {
        if (HDC picture = parentPictureOf(parent, dc)) {
            BitBlt(dc, client.left, client.top, client.right - client.left, client.bottom - client.top, picture,
                   origin.x + client.left, origin.y + client.top, SRCCOPY);
            return;
        }
    }
    int saved = SaveDC(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    printParent(parent, dc);
    RestoreDC(dc, saved);
}

void listenToPointer(PointerListener listener) { theRuntime().pointerListener = listener; }

void ControlWindow::pointerOverBareArea() {
    const auto controls = allControls();
    if (controls.empty()) return;
    pointerOver(nullptr);
    // Traced (a no-op unless tracing is on), so a test can tell the window's
    // moves reached it.
    theForm().trace("window-mouse-moved");
    controls[0]->fire(bindings::Event::MouseMoved);
}

void ControlWindow::paint() {
    ProfileSpan span(layout::kindNames[static_cast<int>(spec->kind)]);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    // Everything is drawn off screen and copied once, so no erase is ever seen.
    BufferedPaint buffer(dc, rc);
    onPaint(buffer.dc(), rc);
    buffer.finish();
    EndPaint(hwnd, &ps);
    profilePainted();
}

// The procedure of every own class: the kind first, then what all own kinds share.
LRESULT ControlWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Before the kind's own answer, which may keep the move for itself (the output box's drag).
    if (message == WM_MOUSEMOVE) pointerOver(hwnd);
    LRESULT result = 0;
    if (onMessage(message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_GETOBJECT:
        if (answerAccessibility(*this, wParam, lParam, result)) return result;
        break;
    case WM_NCPAINT:
        // Nothing to draw outside the client area of a frameless window; the
        // system would still take a window DC for it, a round trip per control
        // each time the window is shown.
        if (!hasNonClientArea(hwnd)) return 0;
        break;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(); return 0;
    // A child asking for what lies below it; only a container draws anything.
    case WM_PRINTCLIENT: return 0;
    case WM_MOUSEMOVE: fire(bindings::Event::MouseMoved); return 0;
    case WM_LBUTTONDOWN: fire(bindings::Event::LeftButtonDown); return 0;
    // A link opened by a screen reader opens as a press of the button does.
    case DeferredDefaultAction: fire(bindings::Event::LeftButtonDown); return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && spec->cursor != layout::Cursor::Arrow) {
            SetCursor(LoadCursorW(nullptr, spec->cursor == layout::Cursor::Hand ? IDC_HAND : IDC_HELP));
            return TRUE;
        }
        break;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ControlWindow::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                             DWORD_PTR self) {
    LRESULT result = 0;
    auto* c = reinterpret_cast<ControlWindow*>(self);
    if (c->onMessage(message, wParam, lParam, result)) return result;
    if (message == WM_GETOBJECT && answerAccessibility(*c, wParam, lParam, result)) return result;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void forEachOverlappingSibling(const ControlWindow& control, Stacking side, layout::Kind kind,
                               const std::function<bool(ControlWindow& other, const RECT& overlap)>& visit) {
    HWND parent = GetParent(control.hwnd);
    RECT mine;
    GetWindowRect(control.hwnd, &mine);
    bool below = false;
    for (const std::unique_ptr<ControlWindow>& each : allControls()) {
        ControlWindow* other = each.get();
        if (other == &control) {
            if (side == Stacking::Above) return;
            below = true;
            continue;
        }
        if ((side == Stacking::Below && !below) || other->spec->kind != kind || GetParent(other->hwnd) != parent)
            continue;
        RECT theirs, overlap;
        GetWindowRect(other->hwnd, &theirs);
        if (IntersectRect(&overlap, &mine, &theirs) && !visit(*other, overlap)) return;
    }
}

} // namespace win32
