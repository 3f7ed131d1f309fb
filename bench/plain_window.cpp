// The start-up baseline: the program's window made plainly. The same main
// window (size, style, centred the same way) with every child window of the
// layout at its place, under the same parent, with the same ID, font and text:
// the system's own classes where the program uses system controls (buttons,
// edit boxes, the tab control) and a plain static window for each of the
// program's drawn kinds. No skin, no pictures, no subclassing, no COM. It is
// built from the program's own layout table, so it stays the same window when
// the layout changes. What any Win32 program with this layout pays; whatever
// the program takes beyond it is the program's own.
//   plain_window                  the window, shown; its tab switches pages by
//                                 showing and hiding the pages' children
//   plain_window generate FILE    also: a click on "按钮1" sets the UTF-16 text
//                                 of FILE into the multi-line box "编辑框1"
// With QUORVEL_PROFILE naming a file it writes the program's marks of the
// start, and "click" and "click-painted" around each generation.
#include "ui/layout.h"
#include "ui/scale.h"

#include "baseline_marks.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using baseline::drained;
using baseline::mark;
using baseline::readUtf16;

constexpr wchar_t windowClass[] = L"QuorvelPlainBaseline";

HWND mainHwnd = nullptr;
std::vector<std::pair<const layout::Control*, HWND>> children;
std::wstring textToSet;
HWND generateButton = nullptr, outputBox = nullptr;
WNDPROC tabProcedure = nullptr;

std::wstring widen(const char* utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring text(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text.data(), n);
    return text;
}

int windowDpi(HWND hwnd) {
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    static const auto getDpi = reinterpret_cast<GetDpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpi)
        if (UINT dpi = getDpi(hwnd)) return static_cast<int>(dpi);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : layout::designDpi;
}

// The layout's fonts as the program makes them: the stock GUI font at the
// system's DPI, the named faces at the window's.
HFONT fontFor(const layout::Font& font, int dpi) {
    static std::map<std::tuple<std::string, int, int>, HFONT> made;
    static const int systemDpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return value;
    }();
    auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!font.face && dpi == systemDpi) return stock;
    const int height = font.face ? layout::scaled(font.height, dpi) : dpi;
    auto key = std::make_tuple(std::string(font.face ? font.face : ""), height, font.weight);
    if (auto it = made.find(key); it != made.end()) return it->second;
    HFONT f;
    if (font.face) {
        f = CreateFontW(height, 0, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, widen(font.face).c_str());
    } else {
        LOGFONTW logical{};
        GetObjectW(stock, sizeof logical, &logical);
        logical.lfHeight = MulDiv(logical.lfHeight, dpi, systemDpi);
        f = CreateFontIndirectW(&logical);
    }
    made[key] = f;
    return f;
}

struct Made {
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
};

// The system class of each kind, with the styles the program gives it; the
// program's drawn kinds are plain statics.
Made madeAs(const layout::Control& c) {
    const bool centred = c.align == layout::Align::Centre;
    switch (c.kind) {
    case layout::Kind::Tab:
        return {WC_TABCONTROLW, WS_CLIPCHILDREN | TCS_SINGLELINE | TCS_TABS, WS_EX_CONTROLPARENT};
    case layout::Kind::Button: return {L"Button", WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER, 0};
    case layout::Kind::EditBox:
        if (c.multiLine)
            return {L"Edit",
                    static_cast<DWORD>(WS_TABSTOP | (centred ? ES_CENTER : ES_LEFT) | ES_MULTILINE | ES_WANTRETURN |
                                       ES_AUTOVSCROLL),
                    WS_EX_CLIENTEDGE};
        return {L"Edit", static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL | (centred ? ES_CENTER : ES_LEFT)),
                WS_EX_CLIENTEDGE};
    case layout::Kind::GroupBox:
        return {L"Static", WS_CLIPCHILDREN | SS_NOPREFIX | SS_CENTER, WS_EX_CONTROLPARENT};
    case layout::Kind::TransLabel:
        return {L"Static",
                static_cast<DWORD>(SS_NOPREFIX | (centred ? SS_CENTER : c.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP)),
                WS_EX_NOPARENTNOTIFY};
    default: return {L"Static", SS_NOPREFIX, WS_EX_NOPARENTNOTIFY};
    }
}

HWND windowOf(const char* name) {
    for (const auto& [spec, hwnd] : children)
        if (std::string(spec->name) == name) return hwnd;
    return nullptr;
}

void buildChildren(HINSTANCE instance, int dpi) {
    const auto specs = layout::controls();
    for (size_t i = 1; i < specs.size(); ++i) {
        const layout::Control& c = specs[i];
        HWND parent = windowOf(c.parent);
        if (!parent) parent = mainHwnd;
        const Made made = madeAs(c);
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | made.style;
        if (c.page <= 1) style |= WS_VISIBLE;
        const layout::Box box = layout::scaled({c.x, c.y, c.width, c.height}, dpi);
        const std::wstring text = c.kind == layout::Kind::Tab ? L"" : widen(c.text);
        HWND hwnd = CreateWindowExW(made.exStyle, made.className, text.c_str(), style, box.x, box.y, box.width,
                                    box.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance,
                                    nullptr);
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(c.font, dpi)), FALSE);
        if (c.kind == layout::Kind::Tab) {
            auto captions = layout::tabCaptions();
            for (size_t page = 0; page < captions.size(); ++page) {
                std::wstring caption = widen(captions[page]);
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = caption.data();
                SendMessageW(hwnd, TCM_INSERTITEMW, page, reinterpret_cast<LPARAM>(&item));
            }
        }
        children.emplace_back(&c, hwnd);
    }
}

// Hides the other pages' controls, then shows the chosen page's without
// activating them; those inside a group box go with it.
void showPage(int page) {
    for (const auto& [spec, hwnd] : children)
        if (spec->page != 0 && spec->page != page) ShowWindow(hwnd, SW_HIDE);
    for (const auto& [spec, hwnd] : children)
        if (spec->page == page) ShowWindow(hwnd, SW_SHOWNA);
}

// Controls on a tab control send their commands to it, and it keeps them:
// a plain program that hears its buttons there passes them on to the window.
// Only the generation needs it, so the start itself stays without.
LRESULT CALLBACK passCommandsUp(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) return SendMessageW(mainHwnd, message, wParam, lParam);
    return CallWindowProcW(tabProcedure, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == generateButton && generateButton && HIWORD(wParam) == BN_CLICKED) {
            mark("click");
            SetWindowTextW(outputBox, textToSet.c_str());
            UpdateWindow(outputBox);
            mark("click-painted");
            return 0;
        }
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == TCN_SELCHANGE) {
            showPage(static_cast<int>(SendMessageW(header->hwndFrom, TCM_GETCURSEL, 0, 0)) + 1);
            return 0;
        }
        break;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    mark("program-entry");
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const bool generate = argc > 2 && std::wstring(argv[1]) == L"generate";
    if (generate) textToSet = readUtf16(argv[2]);
    LocalFree(argv);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = windowClass;
    RegisterClassW(&wc);
    const layout::Control& window = layout::controls()[0];
    mainHwnd = CreateWindowExW(WS_EX_APPWINDOW | WS_EX_CONTROLPARENT, windowClass, widen(window.text).c_str(),
                               WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, 0,
                               window.width, window.height, nullptr, nullptr, instance, nullptr);
    if (!mainHwnd) return 1;
    mark("window-created");
    // The designed outer size at the window's DPI, centred in the work area
    // of its monitor, as the program places itself.
    const int dpi = windowDpi(mainHwnd);
    const layout::Box outer = layout::scaled({0, 0, window.width, window.height}, dpi);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfoW(MonitorFromWindow(mainHwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) work = monitor.rcWork;
    const layout::Box place =
        layout::centredIn({work.left, work.top, work.right - work.left, work.bottom - work.top}, outer.width, outer.height);
    SetWindowPos(mainHwnd, nullptr, place.x, place.y, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
    buildChildren(instance, dpi);
    if (generate) {
        generateButton = windowOf("按钮1");
        outputBox = windowOf("编辑框1");
        if (HWND tab = windowOf(layout::tabControlName))
            tabProcedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(tab, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(passCommandsUp)));
    }
    mark("controls-built");
    ShowWindow(mainHwnd, SW_SHOWNORMAL);
    mark("show-window-returned");
    UpdateWindow(mainHwnd);
    mark("shown");
    SetTimer(nullptr, 0, 0, drained);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageW(mainHwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
