// The outbound links and the working-set timer in the real program. Wine's
// browser launcher runs a stand-in that writes every address it is asked to
// open as a line of the file named by QUORVEL_BROWSER_LOG; the timer's ticks
// show as "trim" lines in the runtime's trace.
#include "driver.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

using namespace driver;

namespace {

// The addresses opened since the log was constructed.
class BrowserLog {
public:
    BrowserLog() {
        char value[1024] = {};
        DWORD n = GetEnvironmentVariableA("QUORVEL_BROWSER_LOG", value, sizeof value);
        std::string path(value, n < sizeof value ? n : 0);
        // The stand-in runs outside Wine and names the file by its Unix path.
        if (!path.empty() && path[0] == '/') {
            for (char& c : path)
                if (c == '/') c = '\\';
            path = "Z:" + path;
        }
        path_ = path;
        skip_ = all().size();
    }
    bool configured() const { return !path_.empty(); }
    std::vector<std::string> opened() const {
        std::vector<std::string> lines = all();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(skip_, lines.size())));
        return lines;
    }
    // Waits for the count to reach n, then a little longer to see that no more follow.
    std::vector<std::string> awaitCount(size_t n, int settleMs = 700) const {
        waitUntil([&] { return opened().size() >= n; }, 6000);
        pause(settleMs);
        return opened();
    }

private:
    std::vector<std::string> all() const {
        std::ifstream in(path_);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    std::string path_;
    size_t skip_ = 0;
};

// The four addresses, written out here. Wine's launcher hands on a bare host
// with the root path added, which is the same address.
const char* const shopPage = "http://tamsolen-studio.tmall.com";
const char* const contactPage = "http://wpa.qq.com/msgrd?v=3&uin=2875310496&site=qq&menu=yes";
const char* const forumPage = "http://www.tamsolen-shejibbs.com";
const char* const updatePage = "http://pan.baidu.com/share/link?shareid=3791520846&uk=2718305947&third=15";

::testing::AssertionResult isAddress(const std::string& opened, const std::string& address) {
    const bool bareHost = address.find('/', std::string("http://").size()) == std::string::npos;
    if (opened == address || (bareHost && opened == address + "/")) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "opened " << opened << ", expected " << address;
}

} // namespace

TEST(Links, LabelsAndPicturesOpenOnThePressOfTheLeftButton) {
    BrowserLog log;
    ASSERT_TRUE(log.configured());
    App app;
    ASSERT_TRUE(app.started());
    std::vector<std::string> seen;
    struct Case {
        int page;
        const char* control;
    } cases[] = {{1, "透明标签29"}, {3, "图片框4"}, {3, "图片框5"}, {3, "透明标签36"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        switchToPage(app, c.page);
        moveTo(centreOf(app.control(c.control)));
        leftDown();
        // Opened while the button is still down.
        EXPECT_TRUE(waitUntil([&] { return log.opened().size() == seen.size() + 1; }, 6000));
        leftUp();
        seen = log.awaitCount(seen.size() + 1, 300);
        ASSERT_EQ(seen.size(), static_cast<size_t>(&c - cases + 1));
    }
    EXPECT_TRUE(isAddress(seen[0], updatePage));
    EXPECT_TRUE(isAddress(seen[1], shopPage));
    EXPECT_TRUE(isAddress(seen[2], forumPage));
    EXPECT_TRUE(isAddress(seen[3], contactPage));
}

TEST(Links, ButtonsOpenOnTheReleaseOverThemAndShareTheirAddresses) {
    BrowserLog log;
    ASSERT_TRUE(log.configured());
    App app;
    ASSERT_TRUE(app.started());
    // The press alone opens nothing; the release over the button opens once.
    for (const char* button : {"按钮3", "按钮4"}) {
        SCOPED_TRACE(button);
        size_t before = log.opened().size();
        moveTo(centreOf(app.control(button)));
        leftDown();
        pause(1200);
        EXPECT_EQ(log.opened().size(), before);
        leftUp();
        EXPECT_EQ(log.awaitCount(before + 1).size(), before + 1);
    }
    // Released after dragging off the button: nothing.
    for (const char* button : {"按钮3", "按钮4"}) {
        SCOPED_TRACE(button);
        moveTo(centreOf(app.control(button)));
        leftDown();
        RECT r = screenRect(app.control(button));
        moveTo(r.right + 30, r.bottom + 30);
        leftUp();
    }
    pause(1500);
    std::vector<std::string> buttons = log.opened();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_TRUE(isAddress(buttons[0], shopPage));
    EXPECT_TRUE(isAddress(buttons[1], contactPage));

    // "按钮3" and "图片框4" open the same page; so do "按钮4" and "透明标签36".
    switchToPage(app, 3);
    click(app.control("图片框4"));
    ASSERT_EQ(log.awaitCount(3, 300).size(), 3u);
    click(app.control("透明标签36"));
    std::vector<std::string> all = log.awaitCount(4, 300);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[2], all[0]);
    EXPECT_EQ(all[3], all[1]);
}

TEST(Links, AScreenReaderReadsEachLinkAndOpensItsPageByTheDefaultAction) {
    BrowserLog log;
    ASSERT_TRUE(log.configured());
    App app;
    ASSERT_TRUE(app.started());
    struct Case {
        int page;
        const char* control;
        const char* name;
        const char* address;
    } cases[] = {{1, "透明标签29", "检查更新", updatePage},
                 {3, "图片框4", "作者店铺", shopPage},
                 {3, "图片框5", "店铺设计论坛", forumPage},
                 {3, "透明标签36", "我要出现在这里?", contactPage}};
    size_t opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        switchToPage(app, c.page);
        HWND link = app.control(c.control);
        const AccessibleReading r = readAccessible(link);
        ASSERT_EQ(r.result, S_OK);
        EXPECT_EQ(r.role, ROLE_SYSTEM_LINK);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.value, c.address);
        EXPECT_EQ(r.defaultAction, "打开");
        EXPECT_EQ(r.state & STATE_SYSTEM_LINKED, STATE_SYSTEM_LINKED);
        EXPECT_EQ(doDefaultAction(link), S_OK);
        const std::vector<std::string> seen = log.awaitCount(opened + 1, 300);
        ASSERT_EQ(seen.size(), ++opened);
        EXPECT_TRUE(isAddress(seen.back(), c.address));
    }
    // Text that is no link has no action, and opens nothing.
    switchToPage(app, 1);
    EXPECT_EQ(doDefaultAction(app.control("透明标签31")), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(log.awaitCount(opened + 1, 0).size(), opened);
}

TEST(Links, ADoubleClickOpensOnce) {
    BrowserLog log;
    ASSERT_TRUE(log.configured());
    App app;
    ASSERT_TRUE(app.started());
    doubleClick(centreOf(app.control("透明标签29")));
    EXPECT_EQ(log.awaitCount(1, 1500).size(), 1u);
    switchToPage(app, 3);
    doubleClick(centreOf(app.control("图片框5")));
    EXPECT_EQ(log.awaitCount(2, 1500).size(), 2u);
}

TEST(Links, WorkOnlyWhileTheirPageIsShown) {
    BrowserLog log;
    ASSERT_TRUE(log.configured());
    App app;
    ASSERT_TRUE(app.started());
    // Where the links of one page lie, the other pages show bare page, labels or pictures.
    const char* pageOneLinks[] = {"透明标签29", "按钮3", "按钮4"};
    const char* pageThreeLinks[] = {"图片框4", "图片框5", "透明标签36"};
    for (int page : {2, 3}) {
        switchToPage(app, page);
        for (const char* link : pageOneLinks) click(centreOf(app.control(link)));
    }
    for (int page : {1, 2}) {
        switchToPage(app, page);
        for (const char* link : pageThreeLinks) click(centreOf(app.control(link)));
    }
    pause(1500);
    EXPECT_EQ(log.opened().size(), 0u);
    // Their own pages shown again, they work.
    switchToPage(app, 1);
    click(app.control("按钮3"));
    switchToPage(app, 3);
    click(app.control("图片框5"));
    EXPECT_EQ(log.awaitCount(2, 300).size(), 2u);
}

TEST(Timer, TicksEveryThreeSecondsFromTheStartAlsoUnderTheCopyConfirmation) {
    App app;
    ASSERT_TRUE(app.started());
    auto awaitTrims = [&](int n) {
        waitUntil([&] { return app.countInTrace("trim") >= n; }, 5000);
        return nowMs();
    };
    const double created = app.createdSeenAtMs();
    ASSERT_GT(created, 0);
    EXPECT_EQ(app.countInTrace("trim"), 0);
    const double first = awaitTrims(1);
    EXPECT_GE(first - created, 2800);
    EXPECT_LE(first - created, 3600);

    // The confirmation's own loop keeps dispatching the timer.
    click(app.control("按钮2"));
    MessageBoxInfo box = findMessageBox(app.processId());
    ASSERT_NE(box.window, nullptr);
    const double second = awaitTrims(2);
    const double third = awaitTrims(3);
    EXPECT_TRUE(IsWindowVisible(box.window)) << "the confirmation is still open";
    EXPECT_EQ(app.countInTrace("trim"), 3);
    for (auto [from, to] : {std::pair{first, second}, std::pair{second, third}}) {
        EXPECT_GE(to - from, 2800);
        EXPECT_LE(to - from, 3300);
    }
    ASSERT_TRUE(dismiss(box));
}
