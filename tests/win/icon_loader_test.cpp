// The icon loader against a web server of the test's own on 127.0.0.1
// (fixtures/icon_server.py, started by ctest before these tests) and against
// files: pictures decoded to known pixels, failures that say why, the 5 s
// deadline with the calling thread answering meanwhile, one fetch per address,
// and fetches abandoned at the program's end, which does not wait for them.
#include "platform/win32/icon_loader.h"
#include "platform/win32/win32_form.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#ifndef QUORVEL_ICON_SERVER_DIR
#error "QUORVEL_ICON_SERVER_DIR names the folder of the test's web server"
#endif

using win32::IconPicture;
using State = IconPicture::State;

namespace win32 {
void PrintTo(IconPicture::State state, std::ostream* out) {
    *out << (state == IconPicture::State::Loading ? "Loading" : state == IconPicture::State::Ready ? "Ready" : "Failed");
}
} // namespace win32

namespace {

constexpr UINT iconMessage = WM_APP + 7;
std::atomic<int> notifications{0};
HWND lastNotified = nullptr;

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

LRESULT CALLBACK notifyProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == iconMessage) {
        ++notifications;
        lastNotified = window;
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

HWND makeNotifyWindow() {
    static const bool registered = [] {
        WNDCLASSW c{};
        c.lpfnWndProc = notifyProcedure;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"QuorvelIconTestNotify";
        return RegisterClassW(&c) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExW(0, L"QuorvelIconTestNotify", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

void pumpFor(int ms) {
    const double end = nowMs() + ms;
    for (double left = ms; left > 0; left = end - nowMs()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
}

// The test's body inside the form runtime, which holds the loader's cache.
std::function<void()> runtimeBody;
void inRuntime(std::function<void()> body) {
    runtimeBody = std::move(body);
    win32::runProgram(
        [] {
            runtimeBody();
            return 0;
        },
        {});
}

std::string serverFolder() { return QUORVEL_ICON_SERVER_DIR; }

std::string fixtureText(const std::string& name) {
    std::ifstream in(serverFolder() + "\\" + name);
    std::string text;
    std::getline(in, text);
    return text;
}

std::string web(const std::string& path) { return "http://127.0.0.1:" + fixtureText("port") + path; }
std::string filePath(const std::string& name) { return serverFolder() + "\\files\\" + name; }
std::string fileAddress(const std::string& escapedName) {
    std::string folder = serverFolder();
    for (char& c : folder)
        if (c == '\\') c = '/';
    return "file:///" + folder + "/files/" + escapedName;
}

// Asks for the address, then again only when the loader says a fetch ended,
// until it is no longer loading or the bound passes.
IconPicture waitFor(const std::string& address, HWND notify, int boundMs = 9000) {
    const double end = nowMs() + boundMs;
    IconPicture picture = win32::iconFor(address, notify, iconMessage);
    while (picture.state == State::Loading && nowMs() < end) {
        const int seen = notifications;
        pumpFor(20);
        if (notifications != seen) picture = win32::iconFor(address, notify, iconMessage);
    }
    return picture;
}

struct Pixel {
    int x, y;
    unsigned char b, g, r, a;
};

// The pixel's blue, green, red and alpha bytes as GDI reads the bitmap out
// top-down, whichever way its rows lie in memory: a bitmap made bottom-up
// would be drawn upside down, and shows so here.
void expectPixel(HBITMAP bitmap, const Pixel& want, int tolerance) {
    DIBSECTION dib{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
    ASSERT_EQ(dib.dsBmih.biBitCount, 32);
    const int width = dib.dsBm.bmWidth, height = dib.dsBm.bmHeight;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(rows, height);
    const unsigned char* p = pixels.data() + (static_cast<std::size_t>(want.y) * width + want.x) * 4;
    SCOPED_TRACE("pixel " + std::to_string(want.x) + "," + std::to_string(want.y));
    EXPECT_NEAR(p[0], want.b, tolerance) << "blue";
    EXPECT_NEAR(p[1], want.g, tolerance) << "green";
    EXPECT_NEAR(p[2], want.r, tolerance) << "red";
    EXPECT_NEAR(p[3], want.a, tolerance) << "alpha";
}

} // namespace

TEST(IconLoader, DecodesPngGifAndJpegFromTheWebAndFromFiles) {
    // The fixture pictures' pixels as icon_server.py writes them, as BGRA with
    // the colour premultiplied by alpha: 200, 100, 50 at 128/255 is 100, 50, 25.
    const std::vector<Pixel> png = {
        {0, 0, 50, 100, 200, 255}, {1, 0, 25, 50, 100, 128}, {2, 0, 0, 0, 0, 0}, {3, 2, 250, 20, 10, 255},
        {1, 1, 0, 160, 0, 255}};
    const std::vector<Pixel> gif = {{0, 0, 0, 0, 0, 0}, {5, 3, 255, 0, 0, 255}, {2, 1, 0, 0, 255, 255}};
    // JPEG is lossy: well inside each half.
    const std::vector<Pixel> jpeg = {{3, 8, 0x3c, 0x39, 0xe4, 255}, {12, 8, 0xff, 0x90, 0x1e, 255}};
    struct Case {
        std::string address;
        int width, height;
        const std::vector<Pixel>& pixels;
        int tolerance;
    } cases[] = {
        {web("/files/icon.png"), 4, 3, png, 1},
        {web("/files/icon.gif"), 6, 4, gif, 0},
        {web("/files/icon.jpg"), 16, 16, jpeg, 16},
        {filePath("icon.png"), 4, 3, png, 1},
        {fileAddress("with%20space.png"), 4, 3, png, 1},
        {fileAddress("icon.gif"), 6, 4, gif, 0},
    };
    inRuntime([&] {
        HWND notify = makeNotifyWindow();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.address);
            const IconPicture picture = waitFor(c.address, notify);
            ASSERT_EQ(picture.state, State::Ready) << picture.reason;
            EXPECT_EQ(picture.width, c.width);
            EXPECT_EQ(picture.height, c.height);
            for (const Pixel& p : c.pixels) expectPixel(picture.bitmap, p, c.tolerance);
        }
        DestroyWindow(notify);
    });
}

TEST(IconLoader, FailuresSayWhyAndComeSoon) {
    struct Case {
        std::string address;
        std::string reason;
    } cases[] = {
        {web("/files/not_a_picture.png"), "不是图片"},
        {web("/files/missing.png"), "服务器返回 404"},
        {web("/files/large.png"), "超过 1 MB"},
        {filePath("large.png"), "超过 1 MB"},
        {filePath("not_a_picture.png"), "不是图片"},
        {filePath("missing.png"), "文件不存在"},
        {fileAddress("missing%20too.png"), "文件不存在"},
        {"http://127.0.0.1:" + fixtureText("closed_port") + "/icon.png", "无法连接服务器"},
        {"ftp://127.0.0.1/icon.png", "只支持 http、https 和本机文件的地址"},
        {"", "没有地址"},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
#ifdef _WIN64
    // Over TLS (the system's own), to a server no authority vouches for. Only
    // here: the 32-bit Wine runs through qemu, where the first start of the
    // system's TLS library alone takes some seconds, near the deadline. The
    // code is the same in both builds.
    all.push_back({"https://127.0.0.1:" + fixtureText("tls_port") + "/files/icon.png", "服务器的安全证书无效"});
#endif
    inRuntime([&] {
        HWND notify = makeNotifyWindow();
        for (const Case& c : all) {
            SCOPED_TRACE(c.address);
            const double start = nowMs();
            const IconPicture picture = waitFor(c.address, notify);
            EXPECT_EQ(picture.state, State::Failed);
            EXPECT_EQ(picture.reason, c.reason);
            EXPECT_EQ(picture.bitmap, nullptr);
            // Well before the deadline: these are not waited out.
            EXPECT_LT(nowMs() - start, 4000);
        }
        DestroyWindow(notify);
    });
}

TEST(IconLoader, TheStartingAddressesFailAtOnceAndQuietly) {
    inRuntime([] {
        HWND notify = makeNotifyWindow();
        for (const char* address : {"http://XX.png", "http://XX.gif"}) {
            SCOPED_TRACE(address);
            const double start = nowMs();
            const IconPicture picture = win32::iconFor(address, notify, iconMessage);
            EXPECT_LT(nowMs() - start, 100);
            EXPECT_EQ(picture.state, State::Failed);
            EXPECT_EQ(picture.reason, "找不到服务器");
        }
        pumpFor(300);
        // Quietly: no box, no window of any kind shown by the process.
        struct Shown {
            static BOOL CALLBACK count(HWND window, LPARAM found) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                if (process == GetCurrentProcessId() && IsWindowVisible(window)) ++*reinterpret_cast<int*>(found);
                return TRUE;
            }
        };
        int shown = 0;
        EnumWindows(Shown::count, reinterpret_cast<LPARAM>(&shown));
        EXPECT_EQ(shown, 0);
        DestroyWindow(notify);
    });
}

TEST(IconLoader, AServerThatHoldsOnFailsAfterFiveSecondsWhileTheCallerKeepsAnswering) {
    inRuntime([] {
        HWND notify = makeNotifyWindow();
        // Another thread sends the calling thread a message every 50 ms and
        // times the round trip, while both fetches run.
        std::atomic<bool> measuring{true};
        std::atomic<double> slowestMs{0};
        std::atomic<int> roundTrips{0};
        std::atomic<bool> senderDone{false};
        std::thread sender([&] {
            for (; measuring; Sleep(50)) {
                const double start = nowMs();
                DWORD_PTR answer = 0;
                SendMessageTimeoutW(notify, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
                const double took = nowMs() - start;
                if (took > slowestMs) slowestMs = took;
                ++roundTrips;
            }
            senderDone = true;
        });
        // Silent for 30 s, and a byte each quarter second: both held past 5 s.
        const std::string silent = web("/slow/icon.png"), trickling = web("/trickle/icon.png");
        const double start = nowMs();
        for (const std::string& address : {silent, trickling}) {
            const double asked = nowMs();
            EXPECT_EQ(win32::iconFor(address, notify, iconMessage).state, State::Loading);
            EXPECT_LT(nowMs() - asked, 100) << "the call waited for the fetch";
        }
        const IconPicture first = waitFor(silent, notify, 12000);
        const IconPicture second = waitFor(trickling, notify, 12000);
        const double took = nowMs() - start;
        // Answering still, so that a message sent meanwhile is not timed against the join.
        measuring = false;
        while (!senderDone) pumpFor(10);
        sender.join();
        for (const IconPicture& picture : {first, second}) {
            EXPECT_EQ(picture.state, State::Failed);
            EXPECT_EQ(picture.reason, "超时（5 秒内未下载完）");
        }
        EXPECT_GT(took, 4500);
        EXPECT_LT(took, 7000);
        EXPECT_GT(roundTrips, 20);
        EXPECT_LT(slowestMs, 200) << "slowest message round trip, ms";
        DestroyWindow(notify);
    });
}

TEST(IconLoader, OneFetchPerAddressItsEndToTheLatestAskerAndTheResultKept) {
    inRuntime([] {
        HWND earlier = makeNotifyWindow(), latest = makeNotifyWindow();
        const std::string address = web("/late/counted.png");
        for (HWND asker : {earlier, earlier, latest})
            EXPECT_EQ(win32::iconFor(address, asker, iconMessage).state, State::Loading);
        lastNotified = nullptr;
        const IconPicture picture = waitFor(address, latest);
        ASSERT_EQ(picture.state, State::Ready) << picture.reason;
        EXPECT_EQ(lastNotified, latest);
        for (int i = 0; i < 2; ++i) {
            const IconPicture again = win32::iconFor(address, earlier, iconMessage);
            EXPECT_EQ(again.state, State::Ready);
            EXPECT_EQ(again.bitmap, picture.bitmap);
        }
        pumpFor(1500);
        EXPECT_EQ(fixtureText("hits\\counted.png"), "1") << "requests the server saw";
        DestroyWindow(earlier);
        DestroyWindow(latest);
    });
}

namespace {

// The program's end, in a child process of this test program: a fetch the
// server holds for 30 s is started, the parent told, and the program ends.
constexpr char endWhileFetching[] = "--end-while-fetching";
constexpr int childExitCode = 7;
std::string childEvent;

int endWhileAFetchIsHeld() {
    return win32::runProgram(
        [] {
            win32::iconFor(web("/slow/icon.jpg"), nullptr, 0);
            HANDLE started = OpenEventA(EVENT_MODIFY_STATE, FALSE, childEvent.c_str());
            if (!started) return 1;
            SetEvent(started);
            CloseHandle(started);
            return childExitCode;
        },
        {});
}

} // namespace

TEST(IconLoader, TheProgramEndsAtOnceWhileAFetchIsHeld) {
    const std::string event = "QuorvelIconChild" + std::to_string(GetCurrentProcessId());
    HANDLE started = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    ASSERT_NE(started, nullptr);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = "\"" + std::string(self) + "\" " + endWhileFetching + " " + event;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child));
    HANDLE either[] = {started, child.hProcess};
    EXPECT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0) << "the child started its fetch";
    const double from = nowMs();
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 30000), WAIT_OBJECT_0);
    const double took = nowMs() - from;
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    EXPECT_EQ(code, static_cast<DWORD>(childExitCode));
    // Well before the fetch's own deadline.
    EXPECT_LT(took, 4000) << "ms from the fetch's start to the program's end";
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    CloseHandle(started);
}

TEST(IconLoader, FetchesUnderWayAtTheEndAreAbandonedAndSayNothing) {
    HWND notify = makeNotifyWindow();
    inRuntime([notify] {
        // One ends in about a second, one at the deadline: both after the runtime is gone.
        EXPECT_EQ(win32::iconFor(web("/late/icon.gif"), notify, iconMessage).state, State::Loading);
        EXPECT_EQ(win32::iconFor(web("/slow/icon.gif"), notify, iconMessage).state, State::Loading);
        win32::stopIconLoading();
    });
    const int before = notifications;
    pumpFor(6500);
    EXPECT_EQ(notifications, before);
    DestroyWindow(notify);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == endWhileFetching) {
        childEvent = argv[2];
        return endWhileAFetchIsHeld();
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
