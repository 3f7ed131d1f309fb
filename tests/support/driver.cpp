/*
 * Drives the program under test from outside, as a user would. It locates and launches the
 * executable, finds its windows and controls, and sends synthetic mouse and keyboard input. It
 * reads back text, pixels, clipboard contents and message boxes. App owns the launched Process and
 * an optional trace file whose lines tests count; control lookups go through the layout table's
 * ids. Every wait goes through waitUntil, whose bound programTimeBound stretches for a 32-bit
 * program, and each input helper pauses after sending so the target has time to process it.
 */
#include "driver.h"

#include "ui/layout.h"

#include <commctrl.h>
#include <oleacc.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#ifndef QUORVEL_EXE
#error "QUORVEL_EXE names the program under test"
#endif

namespace driver {

// Two passes: the first call sizes the output and the second fills it. An empty input returns
// early, because a zero length is not a valid size for the conversion call.
std::wstring widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& utf16) {
    if (utf16.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// Gives the UTF-8 text as code page 936 bytes, going through UTF-16 and using the same
// size-then-fill passes.
std::string inCodePage936(const std::string& utf8) {
    std::wstring wide = widen(utf8);
    int n = WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

const std::wstring& programPath() {
    // Computed once. An environment variable, when set, overrides the compiled-in path. A value
    // starting with '/' gets a Z: prefix and backslashes, e.g. /build/app.exe becomes
    // Z:\build\app.exe.
    static const std::wstring path = [] {
        wchar_t configured[MAX_PATH] = {};
        if (GetEnvironmentVariableW(L"QUORVEL_PROGRAM", configured, MAX_PATH)) {
            std::wstring path(configured);
            if (path.starts_with(L"/")) { // a Unix path, as the build writes it
                path = L"Z:" + path;
                for (wchar_t& c : path)
                    if (c == L'/') c = L'\\';
            }
            return path;
        }
        return widen(QUORVEL_EXE);
    }();
    return path;
}

std::wstring programFolder() {
    const std::wstring& path = programPath();
    // Keeps the trailing separator, so callers can append names directly. A path with no separator
    // gives npos + 1 = 0, which yields an empty folder.
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

// Reads the DOS header, follows e_lfanew to the PE signature and file header, and reports whether
// the machine is i386. A short read or a wrong signature aborts the run.
bool is32BitProgram(const std::wstring& path) {
    std::ifstream in(narrow(path), std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    in.read(reinterpret_cast<char*>(&dos), sizeof dos);
    IMAGE_FILE_HEADER file{};
    DWORD signature = 0;
    in.seekg(dos.e_lfanew);
    in.read(reinterpret_cast<char*>(&signature), sizeof signature);
    in.read(reinterpret_cast<char*>(&file), sizeof file);
    if (!in || dos.e_magic != IMAGE_DOS_SIGNATURE || signature != IMAGE_NT_SIGNATURE) {
        // Nothing a suite or a benchmark checks means anything against no program at all.
        std::fprintf(stderr, "not a Windows program: %s\n", narrow(path).c_str());
        std::abort();
    }
    return file.Machine == IMAGE_FILE_MACHINE_I386;
}

bool programIs32Bit() {
    static const bool is32 = is32BitProgram(programPath());
    return is32;
}

long long timeBoundFor(const std::wstring& program, long long ms) {
    // qemu emulates the 32-bit program's code here, several times slower.
    return (program == programPath() ? programIs32Bit() : is32BitProgram(program)) ? ms * 4 : ms;
}

const std::wstring& programSystemDirectory() {
    // A 32-bit program on 64-bit Windows loads its system DLLs from the WOW64 directory.
    static const std::wstring dir = programIs32Bit() ? L"C:\\windows\\syswow64" : L"C:\\windows\\system32";
    return dir;
}

const std::vector<std::uint8_t>& programEngineImage() {
    // Read once from engine\generated beside the program. A missing file yields an empty vector
    // and a message on stderr, not an abort.
    static const std::vector<std::uint8_t> image = [] {
        std::ifstream in(narrow(programFolder() + L"engine\\generated\\engine_image.bin"), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.empty()) std::fprintf(stderr, "no engine image beside %s\n", narrow(programPath()).c_str());
        return bytes;
    }();
    return image;
}

std::vector<std::wstring> modulePaths(DWORD pid, const wchar_t* module) {
    // The process's own loader list, 32-bit modules included: a tool-help
    // snapshot taken from this 64-bit driver lists only a process's 64-bit side.
    std::vector<std::wstring> paths;
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return paths;
    // There is room for 1024 handles. bytes reports how many handles the process has, and the list
    // is cut to that count, or kept at 1024 when there are more.
    std::vector<HMODULE> modules(1024);
    DWORD bytes = 0;
    if (K32EnumProcessModulesEx(process, modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)), &bytes,
                                LIST_MODULES_ALL)) {
        modules.resize(std::min<size_t>(modules.size(), bytes / sizeof(HMODULE)));
        for (HMODULE m : modules) {
            wchar_t name[MAX_PATH] = {};
            // Base names are compared case-insensitively; a module name loaded from several paths
            // gives several entries.
            if (!K32GetModuleBaseNameW(process, m, name, MAX_PATH) || lstrcmpiW(name, module) != 0) continue;
            wchar_t full[MAX_PATH] = {};
            K32GetModuleFileNameExW(process, m, full, MAX_PATH);
            paths.emplace_back(full);
        }
    }
    CloseHandle(process);
    return paths;
}

// Only the first match's path is reported, and only when path is non-null.
bool moduleLoaded(DWORD pid, const wchar_t* module, std::wstring* path) {
    std::vector<std::wstring> paths = modulePaths(pid, module);
    if (paths.empty()) return false;
    if (path) *path = paths.front();
    return true;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

long long programTimeBound(long long ms) { return timeBoundFor(programPath(), ms); }

// settle pauses for the stretched bound, while pause waits exactly the given time.
void settle(int ms) { pause(static_cast<int>(programTimeBound(ms))); }

// Polls every 20 ms until the stretched deadline, then tries the predicate once more. A condition
// that turns true at the very end still counts, and a zero bound still checks once.
bool waitUntil(const std::function<bool()>& predicate, int boundMs) {
    const double end = nowMs() + static_cast<double>(programTimeBound(boundMs));
    while (nowMs() < end) {
        if (predicate()) return true;
        pause(20);
    }
    return predicate();
}

// The clock starts between the button's down and up and stops when the box's length matches.
// Polling uses Sleep(0) instead of pause, so the result isn't rounded to 20 ms steps. Returns -1
// when the length isn't reached within the stretched bound.
double clickUntilLength(HWND button, HWND box, LRESULT length, int boundMs) {
    moveTo(centreOf(button));
    pause(5);
    leftDown();
    const double start = nowMs();
    leftUp();
    const double end = start + static_cast<double>(programTimeBound(boundMs));
    while (SendMessageW(box, WM_GETTEXTLENGTH, 0, 0) != length)
        if (nowMs() > end) return -1;
        else Sleep(0);
    return nowMs() - start;
}

namespace {

struct FindTopLevel {
    std::wstring title;
    DWORD pid;
    HWND found;
};

// Stops at the first visible top-level window of pid (0 means any process) whose title matches
// exactly. With an empty title, it stops at the first window that has no owner.
BOOL CALLBACK findTopLevelProc(HWND hwnd, LPARAM param) {
    auto* f = reinterpret_cast<FindTopLevel*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (f->pid && pid != f->pid) return TRUE;
    if (!IsWindowVisible(hwnd)) return TRUE;
    if (f->title.empty()) { // any window of its own, not a box or a menu it owns
        if (GetWindow(hwnd, GW_OWNER)) return TRUE;
    } else {
        wchar_t title[256] = {};
        GetWindowTextW(hwnd, title, 256);
        if (f->title != title) return TRUE;
    }
    f->found = hwnd;
    return FALSE;
}

struct FindById {
    int id;
    HWND found;
};

// Stops at the first descendant with the id. EnumChildWindows walks every level, so controls
// inside group boxes are found too.
BOOL CALLBACK findByIdProc(HWND hwnd, LPARAM param) {
    auto* f = reinterpret_cast<FindById*>(param);
    if (GetDlgCtrlID(hwnd) == f->id) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Named by this process's id and a counter, so two traced Apps in one run never share a file.
std::wstring tempTracePath() {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    static int counter = 0;
    return std::wstring(dir) + L"quorvel-trace-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(++counter) + L".txt";
}

// Each batch of input is followed by 15 ms, so the target takes it in before the next batch.
void send(INPUT* inputs, UINT count) {
    SendInput(count, inputs, sizeof(INPUT));
    pause(15);
}

} // namespace

App::App(const std::wstring& exe, bool traced) {
    std::wstring path = exe.empty() ? programPath() : exe;
    // Every run starts with the pointer off the window: a window that appears
    // under the pointer gets a pointer message, and where an earlier test left
    // the pointer would then decide what the preview tiles show.
    moveTo(0, 0);
    if (traced) {
        tracePath_ = tempTracePath();
        // The old file is deleted so that countInTrace sees only this run's lines.
        DeleteFileW(tracePath_.c_str());
    }
    process_ = Process(path, L"", {{L"QUORVEL_TRACE", tracePath_}});
    if (!process_.started()) return;
    // The "created" line is watched for while the window is awaited, so tests
    // can time what the created handler started.
    FindTopLevel f{widen(layout::mainWindowTitle), process_.id(), nullptr};
    bool createdSeen = false;
    // Waits up to 15 s, stretched, for the main window by title in this process. createdSeenAtMs_
    // records the first poll that finds the "created" line, so it is accurate only to the 20 ms
    // poll.
    waitUntil(
        [&] {
            if (!createdSeen && countInTrace("created") > 0) {
                createdSeen = true;
                createdSeenAtMs_ = nowMs();
            }
            EnumWindows(findTopLevelProc, reinterpret_cast<LPARAM>(&f));
            return f.found != nullptr;
        },
        15000);
    window_ = f.found;
    if (window_) {
        // Let the first paint settle before anyone looks at pixels.
        if (traced) waitUntil([&] { return countInTrace("shown") > 0; });
        // Without a trace there is no sign of the first paint, so the wait is longer.
        settle(traced ? 300 : 1000);
    }
}

App::~App() {
    // The Process is replaced before the trace file is deleted.
    process_ = Process();
    if (!tracePath_.empty()) DeleteFileW(tracePath_.c_str());
}

HWND App::control(const char* name) const { return controlIn(window_, name); }

// Returns nullptr for a name absent from the layout table, for a null window, or when no child has
// that id.
HWND controlIn(HWND topLevel, const char* name) {
    const layout::Control* spec = layout::find(name);
    if (!spec || !topLevel) return nullptr;
    FindById f{spec->id, nullptr};
    EnumChildWindows(topLevel, findByIdProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

long App::waitForExit(int boundMs) { return process_.waitForExit(static_cast<int>(programTimeBound(boundMs))); }

// Re-reads the whole file on every call. A trailing CR is stripped, so lines compare equal whether
// they ended in CR LF or LF; a missing file gives an empty list.
std::vector<std::string> App::trace() const {
    std::ifstream in(narrow(tracePath_));
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Only whole lines equal to the given text are counted.
int App::countInTrace(const std::string& line) const {
    int n = 0;
    for (const std::string& l : trace()) n += l == line;
    return n;
}

HWND visibleTopLevel(DWORD pid) {
    FindTopLevel f{L"", pid, nullptr};
    EnumWindows(findTopLevelProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

HWND findTopLevel(const std::wstring& title, DWORD pid, int timeoutMs) {
    FindTopLevel f{title, pid, nullptr};
    waitUntil(
        [&] {
            EnumWindows(findTopLevelProc, reinterpret_cast<LPARAM>(&f));
            return f.found != nullptr;
        },
        timeoutMs);
    return f.found;
}

int screenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// MulDiv rounds to nearest: e.g. 20 design pixels give 30 at 144 DPI and 25 at 120 DPI.
int atScale(int designPixels) { return MulDiv(designPixels, screenDpi(), 96); }

RECT placeInParent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // Maps both corners from screen coordinates to the parent's client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT screenRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

POINT centreOf(HWND window) {
    RECT r = screenRect(window);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool visible(HWND window) { return IsWindowVisible(window) != FALSE; }

std::string text(HWND window) {
    // The length and the text are two messages: a text that grew between them
    // would come back cut to the old length, so a full buffer is read again.
    for (;;) {
        LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
        std::wstring buffer(static_cast<size_t>(length) + 2, L'\0');
        LRESULT got = SendMessageW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
        // The buffer holds length + 2 characters, so text that grew shows up as got > length and
        // is read again. A shorter answer is accepted only if the length asked again now matches
        // it.
        if (got <= length || got < 0) {
            buffer.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
            if (got == length || SendMessageW(window, WM_GETTEXTLENGTH, 0, 0) == got) return narrow(buffer);
        }
    }
}

POINT captionCloseButton(HWND topLevel) {
    RECT r = screenRect(topLevel);
    int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
    int button = GetSystemMetrics(SM_CXSIZE);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    // Insets by the fixed frame, then moves half a caption button in from the right edge and half
    // the caption height down, one more pixel left.
    return POINT{r.right - frame - button / 2 - 1, r.top + frame + caption / 2};
}

void sendMove(POINT p) {
    // Absolute coordinates are normalised to 0..65535 over the primary screen.
    INPUT in{};
    in.type = INPUT_MOUSE;
    // Rounds to nearest: e.g. x = 960 on a 1920-wide screen gives (960 * 65536 + 960) / 1920 =
    // 32768.
    in.mi.dx = (p.x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN);
    in.mi.dy = (p.y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

// The move is sent as input so the window receives pointer messages. The position is then set
// directly, so the cursor ends exactly on x, y whatever the normalising rounded.
void moveTo(int x, int y) {
    sendMove(POINT{x, y});
    pause(15);
    SetCursorPos(x, y);
    pause(15);
}

void moveTo(POINT p) { moveTo(p.x, p.y); }

void leftDown() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    send(&in, 1);
}

void leftUp() {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    send(&in, 1);
}

void click(POINT p) {
    moveTo(p);
    leftDown();
    leftUp();
    pause(60);
}

void click(HWND window) { click(centreOf(window)); }

void doubleClick(POINT p) {
    moveTo(p);
    leftDown();
    leftUp();
    leftDown();
    leftUp();
    pause(60);
}

void rightClick(POINT p) {
    moveTo(p);
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    send(in, 2);
    pause(60);
}

void wheel(int notches) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // Positive notches scroll away from the user; a negative count is cast through DWORD, as
    // mouseData is typed.
    in.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
    send(&in, 1);
    pause(60);
}

void key(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    // Both the virtual key and its scan code are filled in, so a program reading either one sees
    // the key.
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    send(&in, 1);
}

void press(WORD vk) {
    key(vk, true);
    key(vk, false);
    pause(40);
}

void pressWith(WORD modifier, WORD vk) {
    key(modifier, true);
    key(vk, true);
    key(vk, false);
    key(modifier, false);
    pause(40);
}

void pressWith(WORD modifier, WORD secondModifier, WORD vk) {
    key(modifier, true);
    key(secondModifier, true);
    key(vk, true);
    key(vk, false);
    key(secondModifier, false);
    key(modifier, false);
    pause(40);
}

void typeText(const std::wstring& text) {
    for (wchar_t ch : text) {
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        // Each UTF-16 unit is sent as a KEYEVENTF_UNICODE down/up pair, so no keyboard layout is
        // involved; a character outside the BMP goes as its two surrogates.
        in[0].ki.wScan = in[1].ki.wScan = ch;
        in[0].ki.dwFlags = KEYEVENTF_UNICODE;
        in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        send(in, 2);
    }
    pause(40);
}

void paste(const std::wstring& text) {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        // On success the clipboard takes the block, so it is freed only when SetClipboardData
        // refuses it. Ctrl+V is pressed even if the clipboard couldn't be opened.
        if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
        CloseClipboard();
    }
    pressWith(VK_CONTROL, 'V');
}

void activate(HWND topLevel) {
    RECT r = screenRect(topLevel);
    // The click lands 10 px below the window's top edge, then the window is also asked into the
    // foreground.
    click(POINT{(r.left + r.right) / 2, r.top + 10});
    SetForegroundWindow(topLevel);
    pause(100);
}

COLORREF pixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

COLORREF pixelIn(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return pixel(p.x, p.y);
}

std::string clipboardAnsi() {
    std::string out;
    // A clipboard that can't be opened gives a marker text, which can't be taken for an empty
    // clipboard.
    if (!OpenClipboard(nullptr)) return "<clipboard busy>";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            out = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

std::wstring clipboardUnicode() {
    std::wstring out;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h))) {
            out = p;
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

namespace {
struct FindDialog {
    DWORD pid;
    HWND found;
};
// Finds the first visible standard dialog (class #32770) of the process, so message boxes and the
// colour dialog are found alike.
BOOL CALLBACK findDialogProc(HWND hwnd, LPARAM param) {
    auto* f = reinterpret_cast<FindDialog*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (pid == f->pid && IsWindowVisible(hwnd) && lstrcmpW(cls, L"#32770") == 0) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}
// Every Static child with text overwrites the previous one, so the last in child order wins.
BOOL CALLBACK collectStaticText(HWND hwnd, LPARAM param) {
    wchar_t cls[64] = {};
    GetClassNameW(hwnd, cls, 64);
    if (lstrcmpiW(cls, L"Static") == 0) {
        std::wstring t = widen(text(hwnd));
        if (!t.empty()) *reinterpret_cast<std::wstring*>(param) = t;
    }
    return TRUE;
}
} // namespace

MessageBoxInfo findMessageBox(DWORD pid, int timeoutMs) {
    FindDialog f{pid, nullptr};
    waitUntil(
        [&] {
            EnumWindows(findDialogProc, reinterpret_cast<LPARAM>(&f));
            return f.found != nullptr;
        },
        timeoutMs);
    MessageBoxInfo info;
    if (!f.found) return info;
    info.window = f.found;
    info.caption = widen(text(f.found));
    EnumChildWindows(f.found, collectStaticText, reinterpret_cast<LPARAM>(&info.text));
    return info;
}

std::string copyAndConfirm(const App& app, const char* button, size_t characters) {
    click(app.control(button));
    // The box comes once the copy is done: the clipboard's two forms of the
    // text are made first, in a time that grows with the text.
    const int bound = 3000 + static_cast<int>(characters / 200); // 5 s more a megabyte
    MessageBoxInfo box = findMessageBox(app.processId(), bound);
    if (!box.window)
        return "no copy confirmation within " + std::to_string(programTimeBound(bound)) + " ms";
    std::string problem;
    if (narrow(box.caption) != "恭喜") problem += "caption \"" + narrow(box.caption) + "\" ";
    if (narrow(box.text) != "复制成功,ctrl+v粘贴即可.") problem += "text \"" + narrow(box.text) + "\" ";
    // The box is dismissed even when the caption or text differ; an empty result means everything
    // matched.
    if (!dismiss(box)) problem += "the box would not close";
    return problem;
}

bool dismiss(const MessageBoxInfo& box) {
    if (!box.window) return false;
    HWND ok = GetDlgItem(box.window, IDOK);
    // When there is no IDOK child, the first Button child is clicked instead.
    if (!ok) ok = FindWindowExW(box.window, nullptr, L"Button", nullptr);
    if (ok) click(ok);
    return waitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); }, 3000);
}

bool closeTo(COLORREF a, COLORREF b, int tolerance) {
    // Red, green and blue are compared separately, and each must differ by no more than tolerance.
    auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}

RECT tabHeader(const App& app, int page) {
    HWND tab = app.control(layout::tabControlName);
    // The rectangle is written into memory of the program's process and read back.
    auto* remote = static_cast<RECT*>(VirtualAllocEx(app.process(), nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE));
    RECT r{};
    if (remote) {
        // Pages are numbered from 1, but tab items from 0.
        SendMessageW(tab, TCM_GETITEMRECT, static_cast<WPARAM>(page - 1), reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(app.process(), remote, &r, sizeof r, nullptr);
        VirtualFreeEx(app.process(), remote, 0, MEM_RELEASE);
    }
    MapWindowPoints(tab, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void switchToPage(const App& app, int page) {
    RECT r = tabHeader(app, page);
    click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    HWND tab = app.control(layout::tabControlName);
    // Waits until the tab control reports the page as selected, then lets the page settle.
    waitUntil([&] { return SendMessageW(tab, TCM_GETCURSEL, 0, 0) == page - 1; }, 2000);
    settle(150);
}

HWND focusedControl(const App& app) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Focus belongs to a GUI thread, so it is read from the thread that owns the main window, not
    // from this one.
    GetGUIThreadInfo(GetWindowThreadProcessId(app.window(), nullptr), &info);
    return info.hwndFocus;
}

HCURSOR cursorShownOver(HWND control) {
    POINT p = centreOf(control);
    moveTo(p.x, p.y);
    // A one-pixel second move makes sure the control gets a move while the pointer is already over
    // it.
    moveTo(p.x + 1, p.y);
    pause(100);
    CURSORINFO info{};
    info.cbSize = sizeof info;
    // A program slow to work off the moves (the 32-bit one, on a loaded
    // machine) has set no cursor yet; once it has, one stays shown.
    waitUntil([&] { return GetCursorInfo(&info) && info.hCursor != nullptr; }, 2000);
    return info.hCursor;
}

HWND openMenu() {
    HWND menu = FindWindowW(L"#32768", nullptr);
    // #32768 is the system class of popup menus; only a visible one counts as open.
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

namespace {

constexpr int menuMargin = 3;     // between the menu's edge and its first item
constexpr int colourItemHeight = 20;

HWND dropDown(HWND picker) {
    click(picker);
    HWND menu = nullptr;
    // Polls until a menu opens, then gives it 100 ms to draw.
    waitUntil([&] { return (menu = openMenu()) != nullptr; }, 3000);
    pause(100);
    return menu;
}

bool menuClosed() {
    return waitUntil([] { return openMenu() == nullptr; }, 3000);
}

// Replaces an edit field's text by typing, as a person would.
void retype(HWND edit, const std::wstring& text) {
    click(edit);
    // End, then Shift+Home, selects the whole line, so the typed text replaces it.
    press(VK_END);
    key(VK_SHIFT, true);
    press(VK_HOME);
    key(VK_SHIFT, false);
    typeText(text);
}

} // namespace

bool pickNamedColour(HWND picker, int index) {
    HWND menu = dropDown(picker);
    if (!menu) return false;
    RECT r = screenRect(menu);
    int width = r.right - r.left;
    // Indices 0 to 15 run down the first column and 16 on down the second. E.g. index 18 at 96 DPI
    // is column 1, row 2, x at three quarters of the width and y = top + 3 + 40 + 10 = top + 53.
    int column = index / 16, row = index % 16;
    // The items are 20 high at 96 DPI and scale with the display.
    const int itemHeight = atScale(colourItemHeight);
    POINT item{r.left + (column == 0 ? width / 4 : 3 * width / 4), r.top + menuMargin + row * itemHeight + itemHeight / 2};
    // Hover first, as a hand does, so the menu tracks the item before the click.
    moveTo(item.x, item.y - 3);
    click(item);
    return menuClosed();
}

bool pickColourInDialog(DWORD pid, HWND picker, COLORREF colour) {
    HWND menu = dropDown(picker);
    if (!menu) return false;
    RECT r = screenRect(menu);
    // "其它颜色..." is the last item, at the foot of the second column.
    POINT more{r.left + 3 * (r.right - r.left) / 4, r.bottom - menuMargin - atScale(colourItemHeight) / 2};
    moveTo(more.x, more.y - 3);
    click(more);
    if (!menuClosed()) return false;
    // The colour dialog is found the same way as a message box: the program process's visible
    // dialog-class window.
    MessageBoxInfo dialog = findMessageBox(pid);
    if (!dialog.window) return false;
    // The red, green and blue fields of the system colour dialog.
    const int fields[] = {706, 707, 708};
    const int values[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int i = 0; i < 3; ++i) {
        HWND field = GetDlgItem(dialog.window, fields[i]);
        if (!field) return false;
        retype(field, std::to_wstring(values[i]));
        // The dialog works out its other fields from each one typed; a hand
        // sees the number in its field before going on to the next.
        if (!waitUntil([&] { return text(field) == std::to_string(values[i]); }, 3000)) return false;
    }
    HWND ok = GetDlgItem(dialog.window, IDOK);
    if (!ok) return false;
    click(ok);
    if (!waitUntil([&] { return !IsWindow(dialog.window) || !IsWindowVisible(dialog.window); }, 3000)) return false;
    // The main window is given back its input when the dialog's loop ends,
    // a moment after the dialog is hidden.
    return waitUntil([&] { return IsWindowEnabled(GetAncestor(picker, GA_ROOT)) != FALSE; }, 3000);
}

COLORREF swatchColour(HWND picker) {
    RECT r;
    GetClientRect(picker, &r);
    // Samples halfway down, in the middle of the client area less a strip 16 design pixels wide at
    // its right.
    return pixelIn(picker, (r.right - atScale(16)) / 2, r.bottom / 2);
}

void setClipboardUnicode(const std::wstring& text) {
    if (!OpenClipboard(nullptr)) return;
    EmptyClipboard();
    size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block) {
        memcpy(GlobalLock(block), text.c_str(), bytes);
        GlobalUnlock(block);
        if (!SetClipboardData(CF_UNICODETEXT, block)) GlobalFree(block);
    }
    CloseClipboard();
}

ClipboardBlock clipboardBlock(UINT format) {
    ClipboardBlock out;
    // Another process may hold the clipboard, so opening is retried for up to 2 s, stretched.
    if (!waitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) return out;
    if (HANDLE h = GetClipboardData(format)) {
        SIZE_T size = GlobalSize(h);
        if (const char* p = static_cast<const char*>(GlobalLock(h))) {
            out.present = true;
            size_t unit = format == CF_UNICODETEXT ? sizeof(wchar_t) : 1;
            size_t n = 0;
            // Scans in character units (2 bytes for CF_UNICODETEXT, 1 otherwise) up to the first
            // null unit within GlobalSize. bytes excludes that null, and terminated tells whether
            // one was found before the block's end.
            while (n + unit <= size) {
                bool nul = true;
                for (size_t i = 0; i < unit; ++i) nul &= p[n + i] == 0;
                if (nul) {
                    out.terminated = true;
                    break;
                }
                n += unit;
            }
            out.bytes.assign(p, n);
            GlobalUnlock(h);
        }
    }
    CloseClipboard();
    return out;
}

// Keeps the clipboard open for this object's lifetime, and closes it only if the open succeeded;
// while it is held, other windows' attempts to open the clipboard fail.
ClipboardHold::ClipboardHold() : held_(OpenClipboard(nullptr) != FALSE) {}

ClipboardHold::~ClipboardHold() {
    if (held_) CloseClipboard();
}

} // namespace driver
