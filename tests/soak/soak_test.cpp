// A long day of use against the real, skinned program: clicks on "CSS生成"
// alternating with colour changes, copies with their confirmation dismissed,
// pointer moves over the tiles and bare page area, tab switches. Before and
// after: GDI and USER objects, handles, private bytes and the time of one
// click. scripts/test runs a tenth of the day (QUORVEL_SOAK_SCALE unset or 1);
// bench/soak runs the whole day (scale 10) and prints every figure.
#include "design.h"
#include "driver.h"
#include "measure.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

using namespace driver;

namespace {

int scale() {
    char value[16] = {};
    GetEnvironmentVariableA("QUORVEL_SOAK_SCALE", value, sizeof value);
    int n = std::atoi(value);
    return n > 0 ? n : 1;
}

// One click on "CSS生成" until the box holds the whole text again; -1 when it never does.
double timeOneGeneration(App& app) {
    HWND box = app.control("编辑框1");
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    return clickUntilLength(app.control("按钮1"), box, static_cast<LRESULT>(design::generatedNavigationLength));
}

double medianClickTime(App& app, int n) {
    std::vector<double> times;
    for (int i = 0; i < n; ++i) {
        const double ms = timeOneGeneration(app);
        if (ms < 0) return -1; // a click that never generated is no time at all
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Fast forms of a person's actions: the same input, without the pauses the UI
// tests leave for a person's pace, waiting only for what each step needs.
void sendClick(POINT p) {
    sendMove(p);
    Sleep(5); // the pointer reaches the window before the button goes down
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof in[0]);
}

bool waitFast(const std::function<bool()>& done, int timeoutMs = 3000) {
    double end = nowMs() + timeoutMs;
    while (nowMs() < end) {
        if (done()) return true;
        Sleep(1);
    }
    return done();
}

// A named colour from a picker's drop-down (two columns of sixteen items of 20
// pixels): whether the drop-down opened and closed on the item.
enum class Pick { neverOpened, stayedOpen, closed };

Pick pickFromDropDown(HWND picker, int index) {
    sendClick(centreOf(picker));
    HWND menu = nullptr;
    if (!waitFast([&] { return (menu = openMenu()) != nullptr; })) return Pick::neverOpened;
    Sleep(30);
    RECT r = screenRect(menu);
    int width = r.right - r.left;
    POINT item{r.left + (index / 16 == 0 ? width / 4 : 3 * width / 4), r.top + 3 + (index % 16) * 20 + 10};
    sendMove(POINT{item.x, item.y - 2});
    Sleep(15);
    sendClick(item);
    return waitFast([] { return openMenu() == nullptr; }) ? Pick::closed : Pick::stayedOpen;
}

// A copy is the confirmation, not any box, and the box's text on the clipboard
// when it shows: the clipboard is emptied first, so an old copy cannot pass.
std::string copyAndDismiss(App& app, POINT copyButton, const std::wstring& expected) {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    sendClick(copyButton);
    HWND box = nullptr;
    if (!waitFast([&] { return (box = findMessageBox(app.processId(), 0).window) != nullptr; }))
        return "no box after the click";
    const MessageBoxInfo shown = findMessageBox(app.processId(), 0);
    std::string problem;
    if (narrow(shown.text) != "复制成功,ctrl+v粘贴即可.") problem = "the box says \"" + narrow(shown.text) + "\"";
    else if (clipboardUnicode() != expected) problem = "the clipboard does not hold the box's text";
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!waitFast([&] { return !IsWindow(box); })) problem += " (and the box would not close)";
    return problem;
}

bool selectPage(App& app, int page) {
    RECT r = tabHeader(app, page);
    sendClick(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    HWND tab = app.control("选择夹1");
    return waitFast([&] { return SendMessageW(tab, TCM_GETCURSEL, 0, 0) == page - 1; });
}

// Actions sent (each once, however often it had to be sent) and those sent
// again. Wine drops input sent this fast only now and then: more than one
// action in a hundred sent again is a program that loses input.
int actions = 0, resent = 0;
// Colour changes made so far, warm-up included: which picker and item comes next.
int colourChanges = 0;

::testing::AssertionResult fewResent() {
    if (resent * 100 <= actions) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << resent << " of " << actions
                                         << " clicks, colour changes and tab switches had to be sent again";
}

const char* const pickers[] = {"颜色选择器1", "颜色选择器3", "颜色选择器10", "颜色选择器5", "颜色选择器8",
                               "颜色选择器6",  "颜色选择器12", "颜色选择器15"};

struct Day {
    int clicks, copies, moves, tabSwitches;
};

// With a limit, the day is given up as soon as more actions than that had to
// be sent again: the rest would only wait on more losses.
void liveADay(App& app, const Day& day, int resendLimit = INT_MAX) {
    POINT generate = centreOf(app.control("按钮1"));
    HWND output = app.control("编辑框1");
    for (int i = 0; i < day.clicks; ++i) {
        SendMessageW(output, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        // Input sent this fast is now and then taken by Wine as part of the
        // previous gesture; a click that shows nothing within a second is sent again.
        bool generated = false;
        ++actions;
        for (int attempt = 0; attempt < 3 && !generated; ++attempt) {
            if (attempt) ++resent;
            sendClick(generate);
            generated = waitFast([&] { return SendMessageW(output, WM_GETTEXTLENGTH, 0, 0) >= LRESULT(design::generatedNavigationLength); }, 1000);
        }
        ASSERT_TRUE(generated) << "click " << i;
        // Every other click follows a colour change through a picker's drop-down.
        // A change is the swatch showing another colour, not the drop-down
        // closing: a picker's next item is eight on from its last, so never the
        // colour it shows (black, the starting colour, is item 0 and comes only
        // after another). Only a drop-down that never opened or never closed is
        // Wine's dropped click, and is sent again.
        if (i % 2 == 0) {
            ++actions;
            const int c = colourChanges++;
            HWND picker = app.control(pickers[c % 8]);
            const COLORREF before = swatchColour(picker);
            Pick pick = pickFromDropDown(picker, (c + 1) % 32);
            if (pick != Pick::closed) {
                ++resent;
                if (HWND menu = openMenu()) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
                waitFast([] { return openMenu() == nullptr; });
                pick = pickFromDropDown(picker, (c + 1) % 32);
            }
            ASSERT_EQ(pick, Pick::closed) << "colour change " << c << ": the drop-down "
                                          << (pick == Pick::neverOpened ? "never opened" : "stayed open");
            ASSERT_TRUE(waitFast([&] { return swatchColour(picker) != before; }))
                << "colour change " << c << ": the drop-down closed and the swatch still shows the colour it had";
        }
        ASSERT_LE(resent, resendLimit) << "sent again after " << actions << " clicks and colour changes";
    }
    POINT copy = centreOf(app.control("按钮2"));
    const std::wstring copied = widen(text(output));
    for (int i = 0; i < day.copies; ++i) ASSERT_EQ(copyAndDismiss(app, copy, copied), "") << "copy " << i;
    const POINT places[] = {centreOf(app.control("外形框1")), centreOf(app.control("外形框2")),
                            centreOf(app.control("外形框4")), centreOf(app.control("外形框5"))};
    POINT bare{0, 0};
    ClientToScreen(app.control("分组框1"), &bare);
    bare.x += 680;
    bare.y += 150;
    for (int i = 0; i < day.moves; ++i) {
        sendMove(i % 2 ? places[(i / 2) % 4] : POINT{bare.x + (i % 7), bare.y + (i % 5)});
        if (i % 100 == 0) Sleep(1);
    }
    // The program works off the queued moves before the tabs are clicked.
    HWND tab = app.control("选择夹1");
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(tab, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored);
    pause(500);
    for (int i = 0; i < day.tabSwitches; ++i) {
        ++actions;
        bool selected = selectPage(app, 1 + (i + 1) % 3);
        if (!selected) {
            ++resent;
            selected = selectPage(app, 1 + (i + 1) % 3);
        }
        ASSERT_TRUE(selected) << "tab " << i;
        ASSERT_LE(resent, resendLimit) << "sent again after " << actions << " actions";
    }
    ASSERT_TRUE(selectPage(app, 1));
    pause(500);
}

} // namespace

TEST(Soak, ADayOfUseGrowsNothing) {
    const int n = scale();
    const Day day{1000 * n, 200 * n, 10000 * n, 100 * n};
    App app;
    ASSERT_TRUE(app.started());
    // A short warm-up, so first-use allocations are not taken for growth.
    liveADay(app, Day{20, 3, 200, 6});
    ASSERT_FALSE(HasFatalFailure());
    std::printf("warm-up: %d of %d actions sent again\n", resent, actions);
    actions = resent = 0;
    const double clickBefore = medianClickTime(app, 15);
    ASSERT_GE(clickBefore, 0) << "a click on \"CSS生成\" never filled the box";
    const soak::Resources before = soak::measure(app.process(), app.processId(), app.window());

    double start = nowMs();
    liveADay(app, day, (day.clicks + day.clicks / 2 + day.tabSwitches) / 100);
    if (HasFatalFailure()) return;
    double minutes = (nowMs() - start) / 60000.0;

    const double clickAfter = medianClickTime(app, 15);
    ASSERT_GE(clickAfter, 0) << "after the day a click on \"CSS生成\" never filled the box";
    const soak::Resources after = soak::measure(app.process(), app.processId(), app.window());
    std::printf("soak: %d clicks, %d colour changes, %d copies, %d pointer moves, %d tab switches in %.1f min\n",
                day.clicks, day.clicks / 2, day.copies, day.moves, day.tabSwitches, minutes);
    std::printf("  actions sent again after Wine dropped them: %d of %d\n", resent, actions);
    std::printf("  before: %s, one click %.2f ms\n", soak::describe(before).c_str(), clickBefore);
    std::printf("  after:  %s, one click %.2f ms\n", soak::describe(after).c_str(), clickAfter);

    // Nothing was lost: the box holds the whole text, the window still answers.
    EXPECT_TRUE(fewResent());
    EXPECT_EQ(text(app.control("编辑框1")).size(), design::generatedNavigationLength);
    ASSERT_GE(before.gdiObjects, 0);
    EXPECT_LE(after.gdiObjects - before.gdiObjects, 4);
    EXPECT_LE(after.userObjects - before.userObjects, 4);
    EXPECT_LE(after.handles - before.handles, 8);
    EXPECT_LE(static_cast<long long>(after.privateBytes) - static_cast<long long>(before.privateBytes),
              4LL * 1024 * 1024);
    EXPECT_LE(clickAfter, clickBefore * 1.5 + 1.0); // one millisecond of timer granularity
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}
