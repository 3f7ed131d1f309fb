// The two icon addresses ("编辑框2": all categories, "编辑框3": the level-1
// entries) shown in the open preview, against a web server of the tests' own
// on 127.0.0.1 (fixtures/icon_server.py) and a file path: the picture's
// pixels at the icon's place, an empty frame while loading, a crossed frame
// and the line "图标无法加载：<address> <reason>" on failure, the window
// answering while a server holds on, and the starting addresses failing at
// once and quietly.
#include "nav_preview_steps.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef QUORVEL_ICON_SERVER_DIR
#error "QUORVEL_ICON_SERVER_DIR names the folder of the test's web server"
#endif

using namespace driver;
using namespace navsteps;

namespace {

std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(QUORVEL_ICON_SERVER_DIR) + "\\" + name);
    std::string text;
    std::getline(in, text);
    return text;
}
std::string web(const std::string& path) { return "http://127.0.0.1:" + fixtureText("port") + path; }
std::string filePath(const std::string& name) { return std::string(QUORVEL_ICON_SERVER_DIR) + "\\files\\" + name; }

// An icon's box in the 100 % drawing: 16 square, centred in the bar's 36
// (top at 16 + 10), 8 from the right edge of its entry's inside: all
// categories' 160 from the bar's start at 16, a level-1 entry's 100 after it
// (no side padding).
struct IconBox {
    int x, y;
};
constexpr IconBox allCatsIcon{16 + 160 - 8 - 16, 26};
constexpr IconBox level1Icon(int entry) { return {16 + 160 + entry * 100 + 100 - 8 - 16, 26}; }

// The fixture's pictures as icon_server.py makes them: a pixel's column,
// row and colour, or transparent (the entry's background shows).
struct Pixel {
    int column, row;
    COLORREF colour;
    bool transparent = false;
};
struct Picture {
    const char* name;
    int width, height;
    std::vector<Pixel> pixels;
};
const Picture png{"PNG", 4, 3, {{0, 0, RGB(200, 100, 50)}, {2, 0, 0, true}, {3, 2, RGB(10, 20, 250)}, {1, 1, RGB(0, 160, 0)}}};
const Picture gif{"GIF", 6, 4, {{0, 0, 0, true}, {5, 3, RGB(0, 0, 255)}, {2, 1, RGB(255, 0, 0)}}};

enum class Shown { picture, loading, failed };

// What is wrong at the icon's place on the screen, or nothing. A picture is
// scaled to fill its box the long way, keeping its shape, centred; each of
// its pixels is read at the middle of where it lands. A frame is any colour
// but the background on the box's edges; crossed, its middle too.
std::string iconProblem(HWND preview, IconBox b, Shown shown, const Picture* picture, COLORREF background) {
    const POINT at = onScreen(preview, atScale(b.x), atScale(b.y));
    const int width = atScale(b.x + 16) - atScale(b.x), height = atScale(b.y + 16) - atScale(b.y);
    const RECT box{at.x, at.y, at.x + width, at.y + height};
    const Snapshot shot(box);
    char said[160];
    if (shown == Shown::picture) {
        int w = width, h = height;
        if (picture->width > picture->height) h = width * picture->height / picture->width;
        else w = height * picture->width / picture->height;
        for (const Pixel& p : picture->pixels) {
            const int x = (width - w) / 2 + (2 * p.column + 1) * w / (2 * picture->width);
            const int y = (height - h) / 2 + (2 * p.row + 1) * h / (2 * picture->height);
            const COLORREF want = p.transparent ? background : p.colour;
            if (!closeTo(shot.at(x, y), want, 8)) {
                snprintf(said, sizeof said, "%s pixel %d,%d shows %06lx, not %06lx", picture->name, p.column, p.row,
                         static_cast<unsigned long>(shot.at(x, y)), static_cast<unsigned long>(want));
                return said;
            }
        }
        return "";
    }
    const POINT edges[] = {{0, height / 2}, {width / 2, 0}, {width - 1, height / 2}, {width / 2, height - 1}};
    for (POINT e : edges)
        if (shot.at(e.x, e.y) == background) return "no frame at " + std::to_string(e.x) + "," + std::to_string(e.y);
    const bool crossed = shot.at(width / 2, height / 2) != background;
    if (shown == Shown::failed && !crossed) return "a frame, not crossed";
    if (shown == Shown::loading && crossed) return "a crossed frame while loading";
    return "";
}

bool linesMention(HWND preview, const std::string& address) {
    for (const std::string& line : spokenLines(preview))
        if (line.find(address) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(NavPreviewIcons, EachAddressShowsItsPictureOrACrossedFrameAndWhy) {
    const COLORREF allCatsBackground = RGB(0x6A, 0x2C, 0x90), level1Background = RGB(0x2B, 0x4C, 0xD1);
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器1", allCatsBackground));
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器3", level1Background));
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    struct Place {
        IconBox box;
        COLORREF background;
    };
    const std::vector<Place> allCats = {{allCatsIcon, allCatsBackground}};
    // The second and the last entry: the first is the selected one, in its own colours.
    const std::vector<Place> level1 = {{level1Icon(1), level1Background}, {level1Icon(4), level1Background}};
    const auto check = [&](const std::vector<Place>& places, Shown shown, const Picture* picture, int boundMs) {
        for (const Place& p : places) {
            waitUntil([&] { return iconProblem(preview, p.box, shown, picture, p.background).empty(); }, boundMs);
            EXPECT_EQ(iconProblem(preview, p.box, shown, picture, p.background), "") << "at " << p.box.x;
        }
    };
    {
        SCOPED_TRACE("the starting addresses: failed at once, quietly");
        check(allCats, Shown::failed, nullptr, 500);
        check(level1, Shown::failed, nullptr, 500);
        EXPECT_TRUE(says(preview, iconFailed + "http://XX.png 找不到服务器", 500));
        EXPECT_TRUE(says(preview, iconFailed + "http://XX.gif 找不到服务器", 500));
        EXPECT_EQ(findMessageBox(app.processId(), 300).window, nullptr) << "a box was shown";
    }
    struct Case {
        const char* box;
        std::string address;
        Shown shown;
        const Picture* picture;
        const char* reason;
    };
    const Case cases[] = {
        {"编辑框2", web("/files/icon.png"), Shown::picture, &png, nullptr},
        {"编辑框3", web("/files/icon.gif"), Shown::picture, &gif, nullptr},
        {"编辑框2", web("/files/not_a_picture.png"), Shown::failed, nullptr, "不是图片"},
        {"编辑框3", web("/files/missing.png"), Shown::failed, nullptr, "服务器返回 404"},
        {"编辑框2", filePath("icon.gif"), Shown::picture, &gif, nullptr},
        {"编辑框3", filePath("icon.png"), Shown::picture, &png, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.address);
        ASSERT_NO_FATAL_FAILURE(replaceText(app, c.box, widen(c.address)));
        check(std::string(c.box) == "编辑框2" ? allCats : level1, c.shown, c.picture, 4000);
        if (c.reason)
            EXPECT_TRUE(says(preview, iconFailed + c.address + " " + c.reason))
                << ::testing::PrintToString(spokenLines(preview));
        else
            EXPECT_FALSE(linesMention(preview, c.address)) << ::testing::PrintToString(spokenLines(preview));
    }
}

// A server that holds the connection open: an empty frame, the window
// answering a message round trip under 200 ms all the while, and after the
// fetch's 5 s a crossed frame and the line that says so.
TEST(NavPreviewIcons, WhileAServerHoldsOnTheFrameIsEmptyAndTheWindowAnswers) {
    const COLORREF background = RGB(0x6A, 0x2C, 0x90);
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器1", background));
    moveTo(0, 0);
    HWND preview = openPreview(app);
    ASSERT_NE(preview, nullptr);
    std::atomic<bool> measuring{true};
    std::atomic<double> slowestMs{0};
    std::atomic<int> roundTrips{0};
    std::thread sender([&] {
        for (; measuring; Sleep(50)) {
            const double start = nowMs();
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(preview, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer);
            slowestMs = std::max<double>(slowestMs, nowMs() - start);
            ++roundTrips;
        }
    });
    const std::string address = web("/slow/icon.png");
    ASSERT_NO_FATAL_FAILURE(replaceText(app, "编辑框2", widen(address)));
    const double pasted = nowMs();
    waitUntil([&] { return iconProblem(preview, allCatsIcon, Shown::loading, nullptr, background).empty(); }, 1000);
    EXPECT_EQ(iconProblem(preview, allCatsIcon, Shown::loading, nullptr, background), "") << "while loading";
    EXPECT_FALSE(linesMention(preview, address));
    waitUntil([&] { return iconProblem(preview, allCatsIcon, Shown::failed, nullptr, background).empty(); }, 9000);
    const double failedAfter = nowMs() - pasted;
    measuring = false;
    sender.join();
    EXPECT_EQ(iconProblem(preview, allCatsIcon, Shown::failed, nullptr, background), "") << "after the deadline";
    EXPECT_TRUE(says(preview, iconFailed + address + " 超时（5 秒内未下载完）"));
    std::printf("held fetch failed after %.0f ms; %d round trips, slowest %.0f ms\n", failedAfter,
                roundTrips.load(), slowestMs.load());
    EXPECT_GT(failedAfter, 4000);
    EXPECT_LT(failedAfter, static_cast<double>(programTimeBound(8000)));
    EXPECT_GT(roundTrips, 20);
    // 200 ms; for the 32-bit program the driver's one bound on the program's
    // own work applies, as everywhere: qemu emulates its code here.
    EXPECT_LT(slowestMs, static_cast<double>(programTimeBound(200))) << "slowest message round trip, ms";
}
