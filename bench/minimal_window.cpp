// The baseline of the benchmarks: a Win32 program with the program's own
// manifest that only opens one window and runs its message loop.
//   minimal_window                 one empty window
//   minimal_window generate FILE   a button and a multi-line box; a click on
//                                  the button sets the UTF-16 text of FILE into
//                                  the box, as "CSS生成" does in the program
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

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

// The same marks as the program's (QUORVEL_PROFILE), for the breakdown.
void mark(const char* name) {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"QUORVEL_PROFILE", path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    OutputDebugStringA(name);
    HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string line = std::string(name) + " " + std::to_string(now.QuadPart) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void CALLBACK drained(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    mark("queue-drained");
}

std::wstring readUtf16(const wchar_t* path) {
    std::wstring text;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    DWORD size = GetFileSize(file, nullptr), read = 0;
    text.resize(size / sizeof(wchar_t));
    ReadFile(file, text.data(), size, &read, nullptr);
    CloseHandle(file);
    return text;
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
