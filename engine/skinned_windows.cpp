// Which windows the engine skins and the hooks that bring windows to it. Every
// subclass goes through comctl32's SetWindowSubclass, so removal is safe in any
// order.
#include "skinned_windows.h"

#include "display_scale.h"
#include "frame.h"
#include "kinds.h"
#include "velmora_edit_class.h"

namespace velmora {

// A window carrying this property, or having an ancestor that carries it, is never skinned (see
// excludedByMark).
const wchar_t excludedProp[] = L"VelmoraExcluded";

namespace {

// Installing and removing the subclass both use this same id with subclassProc.
constexpr UINT_PTR subclassId = 0x564C4D52;

LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// engine.options is a list of class names separated by ';' and compared without regard to case.
// Example: "Button;;Edit" tests "Button" and "Edit" and skips the empty piece. Names of 64
// characters or more are skipped.
bool classExcludedByOptions(const wchar_t* cls)
{
    for (const wchar_t* p = engine.options; p && *p;) {
        const wchar_t* end = p;
        while (*end && *end != L';') ++end;
        int n = int(end - p);
        if (n > 0 && n < 64) {
            wchar_t name[64];
            for (int i = 0; i < n; ++i) name[i] = p[i];
            name[n] = 0;
            if (lstrcmpiW(name, cls) == 0) return true;
        }
        // Steps past the ';', or stays on the terminator so the loop ends.
        p = *end ? end + 1 : end;
    }
    return false;
}

// Example: "MyEDIT" has n=6 and its last 4 characters match "Edit"; a name shorter than the suffix
// never matches.
bool isEditClass(const wchar_t* cls)
{
    int n = lstrlenW(cls);
    return n >= editClassSuffixLength && lstrcmpiW(cls + n - editClassSuffixLength, editClassSuffix) == 0;
}

// Child windows are skinned only as push buttons, client-edged edit boxes or tab controls. A
// window without WS_CHILD is a frame only when both caption bits of WS_CAPTION are set.
WindowKind kindByClass(HWND h, const wchar_t* cls)
{
    LONG style = GetWindowLongW(h, GWL_STYLE);
    if (style & WS_CHILD) {
        if (lstrcmpiW(cls, L"Button") == 0) return isPushButtonStyle(style) ? WindowKind::button : WindowKind::none;
        if (isEditClass(cls))
            return (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? WindowKind::edit : WindowKind::none;
        if (lstrcmpiW(cls, WC_TABCONTROLW) == 0) return WindowKind::tab;
        return WindowKind::none;
    }
    return (style & WS_CAPTION) == WS_CAPTION ? WindowKind::frame : WindowKind::none;
}

// Returns TRUE whatever skinWindow did, so the walk visits every descendant.
BOOL CALLBACK skinChild(HWND h, LPARAM) { skinWindow(h); return TRUE; }

LRESULT CALLBACK subclassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR ref)
{
    auto* s = reinterpret_cast<WindowState*>(ref);
    // Handled before the enabled check so the state is always freed. refit is false because the
    // window is going away, and s is not touched after this.
    if (msg == WM_NCDESTROY) {
        unskinWindow(h, false);
        return DefSubclassProc(h, msg, wParam, lParam);
    }
    // While drawing is off the subclass stays installed and passes everything through, so turning
    // it back on needs no new hooking.
    if (!engine.enabled || !engine.skin) return DefSubclassProc(h, msg, wParam, lParam);
    switch (s->kind) {
    case WindowKind::frame: return frameProc(h, msg, wParam, lParam, s);
    case WindowKind::button: return buttonProc(h, msg, wParam, lParam, s);
    case WindowKind::edit: return editProc(h, msg, wParam, lParam, s);
    case WindowKind::tab: return tabProc(h, msg, wParam, lParam, s);
    case WindowKind::none: break;
    }
    return DefSubclassProc(h, msg, wParam, lParam);
}

} // namespace

bool excludedByMark(HWND h)
{
    HWND desktop = GetDesktopWindow();
    // Walks up through every ancestor to the desktop, so one mark covers a whole subtree.
    for (HWND w = h; w && w != desktop; w = GetAncestor(w, GA_PARENT))
        if (GetPropW(w, excludedProp)) return true;
    return false;
}

bool isPushButtonStyle(LONG style)
{
    LONG type = style & BS_TYPEMASK;
    // Only plain and default push buttons count; those showing a bitmap or icon are left to the
    // system.
    return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && !(style & (BS_BITMAP | BS_ICON));
}

bool isPlainTabStyle(LONG style)
{
    return !(style & (TCS_BUTTONS | TCS_VERTICAL | TCS_BOTTOM | TCS_OWNERDRAWFIXED));
}

WindowKind kindOf(HWND h)
{
    // Only windows of the engine's own thread are skinned.
    if (!IsWindow(h) || GetWindowThreadProcessId(h, nullptr) != engine.thread) return WindowKind::none;
    wchar_t cls[64];
    if (!GetClassNameW(h, cls, 64) || classExcludedByOptions(cls)) return WindowKind::none;
    WindowKind kind = kindByClass(h, cls);
    // The exclusion marks are looked up last, for a window the engine would
    // skin: each is a window property of the window or an ancestor, and reading
    // one is a round trip to the server under Wine.
    return kind != WindowKind::none && excludedByMark(h) ? WindowKind::none : kind;
}

WindowState* stateOf(HWND h)
{
    for (int i = 0; i < engine.count; ++i)
        if (engine.windows[i]->hwnd == h) return engine.windows[i];
    return nullptr;
}

bool stillOurs(HWND h, const WindowState* s) { return engine.attached && stateOf(h) == s; }

void redrawWindow(HWND h, bool withChildren)
{
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | (withChildren ? RDW_ALLCHILDREN : 0));
}

bool skinWindow(HWND h)
{
    // Skinning a window twice is harmless and reports success.
    if (stateOf(h)) return true;
    WindowKind kind = kindOf(h);
    if (kind == WindowKind::none) return false;
    if (engine.count == engine.capacity) {
        // Grows by doubling from 32 (0, 32, 64, ...). When growth fails the old array and count
        // stay as they were.
        int capacity = engine.capacity ? engine.capacity * 2 : 32;
        void* grown = engine.windows
                          ? HeapReAlloc(GetProcessHeap(), 0, engine.windows, capacity * sizeof(WindowState*))
                          : allocate(capacity * sizeof(WindowState*));
        if (!grown) return false;
        engine.windows = static_cast<WindowState**>(grown);
        engine.capacity = capacity;
    }
    auto* s = static_cast<WindowState*>(allocate(sizeof(WindowState)));
    if (!s) return false;
    s->hwnd = h;
    s->kind = kind;
    s->active = GetActiveWindow() == h;
    s->hotTab = -1;
    s->dpi = windowDpi(h);
    // The subclass is installed before the state is listed; if installing fails the state is freed
    // and nothing is listed.
    if (!SetWindowSubclass(h, subclassProc, subclassId, DWORD_PTR(s))) {
        release(s);
        return false;
    }
    engine.windows[engine.count++] = s;
    return true;
}

// Follows WM_DPICHANGED through the frame; a control outside any skinned frame
// draws at its own DPI.
int controlDpi(HWND h)
{
    // Uses the DPI stored for the root frame, which frameProc keeps current.
    const WindowState* top = stateOf(GetAncestor(h, GA_ROOT));
    return top && top->kind == WindowKind::frame ? top->dpi : windowDpi(h);
}

void unskinAt(int i, bool refit)
{
    WindowState* s = engine.windows[i];
    HWND h = s->hwnd;
    // Read before release frees s.
    bool sized = s->kind == WindowKind::frame && s->ownFrame;
    RemoveWindowSubclass(h, subclassProc, subclassId);
    // Moves the last entry into slot i. Example: with count 5 and i=1, windows[4] moves to
    // windows[1] and count becomes 4, so the list order is not kept.
    engine.windows[i] = engine.windows[--engine.count];
    release(s);
    // Runs after the subclass is removed, so the frame is measured by the system again.
    if (sized && refit) recalcFrame(h);
}

bool unskinWindow(HWND h, bool refit)
{
    for (int i = 0; i < engine.count; ++i)
        if (engine.windows[i]->hwnd == h) {
            unskinAt(i, refit);
            return true;
        }
    return false;
}

// Only windows that were skinned are repainted.
BOOL CALLBACK unskinChild(HWND h, LPARAM) { if (unskinWindow(h)) redrawWindow(h); return TRUE; }

void skinTree(HWND top)
{
    skinWindow(top);
    // EnumChildWindows also visits grandchildren, so the whole tree is covered.
    EnumChildWindows(top, skinChild, 0);
}

BOOL CALLBACK skinTopLevel(HWND h, LPARAM) { skinTree(h); return TRUE; }

void redrawAll()
{
    for (int i = 0; i < engine.count; ++i)
        redrawWindow(engine.windows[i]->hwnd, engine.windows[i]->kind == WindowKind::frame);
}

// HCBT_CREATEWND comes before the window gets WM_NCCREATE, so the subclass sees its creation
// messages. The hook is always passed on.
LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && engine.attached) skinWindow(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(engine.hook, code, wParam, lParam);
}

} // namespace velmora
