// "在浏览器中预览": the pages it writes, and the handler over the in-memory form.
// What the pages look like in a browser is judged by a real one
// (tests/win/browser_test.cpp); here, what holds whatever the browser does.
#include "ui/browser_page.h"

#include "app/bindings.h"
#include "css/nav_css.h"
#include "platform/host/host_form.h"
#include "ui/nav_module.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

const std::string mark = "\xEF\xBB\xBF";
const std::string folder = "C:\\Users\\user\\AppData\\Local\\Temp\\quorvel-preview";

void run(host::HostForm& form, std::string_view box) {
    bindings::Handler handler = bindings::find(box, bindings::Event::PreviewInBrowser);
    ASSERT_NE(handler, nullptr) << box;
    handler(form, box);
}

} // namespace

// Every class name the twenty-five rules address is in the page's markup or,
// for the four hover classes, put there by its script; the sample names are
// the preview window's, in its order.
TEST(BrowserPage, HoldsEveryPartTheRulesAddressWithThePreviewsNames) {
    const std::string page = textOf(browserpage::make(browserpage::Kind::navigation, "").page.bytes);
    const std::string rules = navigationCss(NavStyle{});
    std::set<std::string> classes;
    const std::regex selectorClass(R"(\.([a-z][a-z-]*))");
    for (std::size_t line = 0, end; line < rules.size(); line = end + 2) {
        end = rules.find("\r\n", line);
        const std::string selector = rules.substr(line, rules.find('{', line) - line);
        for (std::sregex_iterator m(selector.begin(), selector.end(), selectorClass), none; m != none; ++m)
            classes.insert((*m)[1]);
    }
    ASSERT_EQ(classes.size(), 18u) << "the rules name 18 classes";
    const std::set<std::string> hover = {"menu-hover", "all-cats-hover", "cat-hd-hover", "snd-cat-hd-hover"};
    const std::regex classAttribute(R"(class="([^"]*)\")");
    std::set<std::string> inMarkup;
    for (std::sregex_iterator m(page.begin(), page.end(), classAttribute), none; m != none; ++m) {
        std::istringstream names((*m)[1]);
        for (std::string name; names >> name;) inMarkup.insert(name);
    }
    const std::string script = browserpage::hoverScript();
    for (const std::string& name : classes) {
        if (hover.contains(name)) EXPECT_NE(script.find("'" + name + "'"), std::string::npos) << name;
        else EXPECT_TRUE(inMarkup.contains(name)) << name;
    }
    std::size_t at = 0;
    std::vector<std::string_view> names{navmodule::allCatsTitle};
    // Each category, then its level-3 box.
    for (std::string_view category : navmodule::level2Titles) {
        names.push_back(category);
        names.insert(names.end(), navmodule::level3Titles.begin(), navmodule::level3Titles.end());
    }
    names.insert(names.end(), navmodule::level1Titles.begin(), navmodule::level1Titles.end());
    for (std::string_view name : names) {
        at = page.find(">" + std::string(name) + "<", at);
        ASSERT_NE(at, std::string::npos) << name;
    }
    // The selected entry is the preview's.
    EXPECT_NE(page.find("class=\"menu menu-selected\"><a class=\"link\" href=\"#\"><span class=\"title\">" +
                        std::string(navmodule::level1Titles[navmodule::selectedEntry])),
              std::string::npos);
}

// The code goes into the stylesheet after the UTF-8 mark, byte for byte; the
// page is the same whatever the code, states its encoding and links the
// stylesheet: nothing in the code can reach the page's markup.
TEST(BrowserPage, TheCodeIsTheStylesheetAsItStandsAndNeverThePage) {
    const std::string megabyte = ".a{color:#123456;}/*" + std::string(1 << 20, 'x') + "*/";
    const std::string codes[] = {
        "",
        ".skin-box-bd{background:#996633;}\r\n",
        "body{background-image:url(http://127.0.0.1/图片 (1).png);}</style><script>alert(1)</script>",
        megabyte,
    };
    for (browserpage::Kind kind : {browserpage::Kind::navigation, browserpage::Kind::background}) {
        const browserpage::Files empty = browserpage::make(kind, "");
        const std::string base = kind == browserpage::Kind::navigation ? "navigation" : "background";
        EXPECT_EQ(empty.page.name, base + ".html");
        EXPECT_EQ(empty.stylesheet.name, base + ".css");
        const std::string page = textOf(empty.page.bytes);
        EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">", 0), 0u);
        EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"" + base + ".css\">"), std::string::npos);
        EXPECT_LT(page.size(), 32u * 1024);
        for (const std::string& code : codes) {
            const browserpage::Files files = browserpage::make(kind, code);
            EXPECT_EQ(textOf(files.stylesheet.bytes), mark + code);
            EXPECT_EQ(files.page.bytes, empty.page.bytes) << "the page does not depend on the code";
        }
    }
    // The layout's own stylesheet gives sizes, never a colour: colours are the code's alone.
    const std::string base = browserpage::navigationBaseStyle();
    for (const char* colour : {"#", "rgb", "background", "color:#", "border:", "border-top"})
        EXPECT_EQ(base.find(colour), std::string::npos) << colour;
}

TEST(BrowserPage, FileAddressesKeepAnyFolderNameWhole) {
    struct Case {
        const char* path;
        const char* address;
    } cases[] = {
        {"C:\\Users\\user\\AppData\\Local\\Temp\\quorvel-preview\\navigation.html",
         "file:///C:/Users/user/AppData/Local/Temp/quorvel-preview/navigation.html"},
        {"C:\\Users\\张三\\Temp\\a b#c%d&e.html",
         "file:///C:/Users/%E5%BC%A0%E4%B8%89/Temp/a%20b%23c%25d%26e.html"},
        {"D:\\x_y~z\\(1).html", "file:///D:/x_y~z/%281%29.html"},
    };
    for (const Case& c : cases) EXPECT_EQ(browserpage::fileAddress(c.path), c.address) << c.path;
}

// Each box's item writes its stylesheet and then its page into the private
// folder, over older ones, and hands the page's address to the shell as the
// links are handed: nothing else changes, nothing is said.
TEST(BrowserPreview, WritesTheBoxsPageOverTheOlderOneAndOpensItThroughTheShell) {
    struct Case {
        const char* box;
        const char* name;
    } cases[] = {{"编辑框1", "navigation"}, {"编辑框7", "background"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        host::HostForm form;
        form.setResult("ShellExecuteA", 42);
        const std::string code = std::string(".x{color:#010203;} /* ") + c.name + " 中文 */";
        form.setBoxText(c.box, code);
        const std::string css = folder + "\\" + c.name + ".css", html = folder + "\\" + c.name + ".html";
        form.files[css] = {false, {'o', 'l', 'd'}};
        form.files[html] = {false, {'o', 'l', 'd'}};
        run(form, c.box);
        const browserpage::Files expected =
            browserpage::make(c.name == std::string("navigation") ? browserpage::Kind::navigation
                                                                  : browserpage::Kind::background,
                              code);
        EXPECT_EQ(form.files[css].bytes, expected.stylesheet.bytes);
        EXPECT_EQ(form.files[html].bytes, expected.page.bytes);
        const std::vector<std::string> effects = form.effects();
        ASSERT_EQ(effects.size(), 4u) << ::testing::PrintToString(effects);
        EXPECT_EQ(effects[0], "privateTempFolder " + folder);
        EXPECT_EQ(effects[1].rfind("writeFile " + css + " ", 0), 0u);
        EXPECT_EQ(effects[2].rfind("writeFile " + html + " ", 0), 0u);
        ASSERT_EQ(form.calls.size(), 1u);
        const host::LibraryCall& call = form.calls[0];
        EXPECT_EQ(call.function, "ShellExecuteA");
        EXPECT_EQ(call.args[0], 0u);
        EXPECT_EQ(call.texts[1], "open");
        EXPECT_EQ(call.texts[2], "file:///C:/Users/user/AppData/Local/Temp/quorvel-preview/" + std::string(c.name) +
                                     ".html");
        EXPECT_EQ(call.args[5], 1u);
        EXPECT_TRUE(form.messages.empty());
        EXPECT_EQ(form.boxText(c.box), code);
    }
}

// What goes wrong is said in an error box, and the box's code stays: no
// private folder (nothing written, nothing opened), a refused file (nothing
// opened), no program for the page (the page is written and named).
TEST(BrowserPreview, EachFailureIsSaidAndChangesNothingElse) {
    enum class Fault { noFolder, folderIsAFile, stylesheetRefused, pageRefused, noBrowser };
    struct Case {
        Fault fault;
        int written;
        bool opened;
        const char* said;
    } cases[] = {
        {Fault::noFolder, 0, false, "无法写入预览页面：临时文件夹中的预览文件夹无法建立，或其他用户也能写入它。"},
        {Fault::folderIsAFile, 0, false, "无法写入预览页面：临时文件夹中的预览文件夹无法建立，或其他用户也能写入它。"},
        {Fault::stylesheetRefused, 0, false,
         "无法写入预览页面“C:\\Users\\user\\AppData\\Local\\Temp\\quorvel-preview\\navigation.css”。"},
        {Fault::pageRefused, 1, false,
         "无法写入预览页面“C:\\Users\\user\\AppData\\Local\\Temp\\quorvel-preview\\navigation.html”。"},
        {Fault::noBrowser, 2, true,
         "没有浏览器打开预览页面：请先设置默认浏览器。页面已写在“C:\\Users\\user\\AppData\\Local\\Temp\\quorvel-"
         "preview\\navigation.html”。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        host::HostForm form;
        form.setBoxText("编辑框1", "kept");
        // SE_ERR_NOASSOC: no program is registered for the page.
        form.setResult("ShellExecuteA", c.fault == Fault::noBrowser ? 31 : 42);
        if (c.fault == Fault::noFolder) form.failingWrites.insert(folder);
        if (c.fault == Fault::folderIsAFile) form.files[folder] = {false, {}};
        if (c.fault == Fault::stylesheetRefused) form.failingWrites.insert(folder + "\\navigation.css");
        if (c.fault == Fault::pageRefused) form.failingWrites.insert(folder + "\\navigation.html");
        run(form, "编辑框1");
        int written = 0;
        for (const auto& [path, entry] : form.files)
            if (!entry.directory && path.rfind(folder + "\\", 0) == 0) ++written;
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(form.calls.size(), c.opened ? 1u : 0u);
        ASSERT_EQ(form.messages.size(), 1u);
        EXPECT_EQ(form.messages[0].text, c.said);
        EXPECT_EQ(form.messages[0].caption, "错误");
        EXPECT_EQ(form.boxText("编辑框1"), "kept");
    }
}
