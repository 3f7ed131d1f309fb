// The baseline of the benchmarks: a Win32 program with the program's own
// manifest that only opens one window and runs its message loop.
//   minimal_window                 one empty window
//   minimal_window generate FILE   a button and a multi-line box; a click on
//                                  the button sets the UTF-16 text of FILE into
//                                  the box, as "CSS生成" does in the program
#include "baseline_marks.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

using baseline::drained;
using baseline::mark;
using baseline::readUtf16;

std::wstring textToSet;
HWND box = nullptr;

LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == 1 && HIWORD(wParam) == BN_CLICKED) {
            SetWindowTextW(box, textToSet.c_str());
            return 0;
        }
        break;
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
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"QuorvelBaseline";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"QuorvelBaseline", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                CW_USEDEFAULT, CW_USEDEFAULT, 764, 533, nullptr, nullptr, instance, nullptr);
    if (generate) {
        CreateWindowExW(0, L"Button", L"Generate", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 600, 440, 100,
                        30, hwnd, reinterpret_cast<HMENU>(1), instance, nullptr);
        box = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 560, 420,
                              hwnd, reinterpret_cast<HMENU>(2), instance, nullptr);
    }
    mark("window-created");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    mark("show-window-returned");
    UpdateWindow(hwnd);
    mark("shown");
    SetTimer(nullptr, 0, 0, drained);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
