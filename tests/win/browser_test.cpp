// "在浏览器中预览" in the real program, judged by a real browser engine:
// the item chosen from each output box's menu as a person chooses it, the
// page the shell was asked to open read back from the browser stand-in's
// log, and that page rendered by headless chromium (fixtures/browser_judge.py,
// run from here as Wine runs Linux programs). The colour of each part in the
// browser, also under the pointer, is the colour its rule names and the
// colour the preview window draws; a hand edit in the box shows; a code that
// tries to end the markup runs nothing and its Chinese address arrives whole;
// the fixed background stays put, centred, while the page scrolls.
#include "driver.h"
#include "nav_preview_steps.h"
#include "ui/nav_module.h"

#include <gtest/gtest.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace driver;
using namespace navmodule;

namespace {

// ---- the page the shell was asked to open ----------------------------------

std::string browserLogPath() {
    char value[1024] = {};
    const DWORD n = GetEnvironmentVariableA("QUORVEL_BROWSER_LOG", value, sizeof value);
    return std::string(value, n < sizeof value ? n : 0);
}

std::string windowsPathOf(std::string unixPath) {
    for (char& c : unixPath)
        if (c == '/') c = '\\';
    return "Z:" + unixPath;
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The addresses opened from now on, as Wine's launcher hands them to the
// stand-in: a page of the program's folder arrives as a Unix file address.
class Opened {
public:
    Opened() : log_(windowsPathOf(browserLogPath())), skip_(linesOf(log_).size()) {}
    bool configured() const { return !browserLogPath().empty(); }
    std::vector<std::string> all() const {
        std::vector<std::string> lines = linesOf(log_);
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(skip_, lines.size())));
        return lines;
    }
    // The Unix path of the n-th page opened (1-based), once it is.
    std::string page(size_t n) const {
        waitUntil([&] { return all().size() >= n; }, 10000);
        const std::vector<std::string> lines = all();
        if (lines.size() < n) return {};
        std::string address = lines[n - 1];
        if (address.rfind("file://", 0) == 0) address = percentDecoded(address.substr(7));
        return address;
    }

private:
    std::string log_;
    size_t skip_;
};

// ---- the judge -------------------------------------------------------------

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// A request's steps, written as the judge reads them.
class Steps {
public:
    Steps& move(const std::string& selector) { return add("{\"do\":\"move\",\"selector\":" + quoted(selector) + "}"); }
    Steps& moveTo(int x, int y) {
        return add("{\"do\":\"move\",\"at\":[" + std::to_string(x) + "," + std::to_string(y) + "]}");
    }
    Steps& pixel(const std::string& name, const std::string& selector, const char* where = "inside") {
        return add("{\"do\":\"pixel\",\"name\":" + quoted(name) + ",\"selector\":" + quoted(selector) +
                   ",\"where\":\"" + where + "\"}");
    }
    Steps& pixelAt(const std::string& name, int x, int y) {
        return add("{\"do\":\"pixelAt\",\"name\":" + quoted(name) + ",\"at\":[" + std::to_string(x) + "," +
                   std::to_string(y) + "]}");
    }
    Steps& eval(const std::string& name, const std::string& js) {
        return add("{\"do\":\"eval\",\"name\":" + quoted(name) + ",\"js\":" + quoted(js) + "}");
    }
    Steps& scroll(int y) { return add("{\"do\":\"scroll\",\"y\":" + std::to_string(y) + "}"); }
    Steps& screenshot(const std::string& unixPath) {
        return add("{\"do\":\"screenshot\",\"path\":" + quoted(unixPath) + "}");
    }
    std::string json() const { return "[" + body_ + "]"; }

private:
    Steps& add(const std::string& step) {
        body_ += (body_.empty() ? "" : ",") + step;
        return *this;
    }
    std::string body_;
};

// What the judge read: each named step's value as JSON text (a string without its quotes).
struct Reading {
    bool ok = false;
    std::string error;
    std::map<std::string, std::string> values;
    std::string operator[](const std::string& name) const {
        auto found = values.find(name);
        return found == values.end() ? "(not read)" : found->second;
    }
};

// The judge writes "ok" or "error: ..." and then name<TAB>value lines.
Reading readResult(const std::string& path) {
    Reading r;
    const std::vector<std::string> lines = linesOf(path);
    if (lines.empty()) return r;
    r.ok = lines[0] == "ok";
    if (!r.ok) r.error = lines[0];
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t tab = lines[i].find('\t');
        if (tab == std::string::npos) continue;
        std::string value = lines[i].substr(tab + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        r.values[lines[i].substr(0, tab)] = value;
    }
    return r;
}

Reading judge(const std::string& pageUnixPath, const Steps& steps, int width = 1280, int height = 720) {
    static int run = 0;
    const std::string work = QUORVEL_BROWSER_WORK;
    const std::string name = "/judge-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++run);
    const std::string request = work + name + ".json", result = work + name + ".txt";
    CreateDirectoryW(widen(windowsPathOf(work)).c_str(), nullptr);
    {
        std::ofstream out(windowsPathOf(request), std::ios::binary);
        out << "{\"page\":" << quoted(pageUnixPath) << ",\"width\":" << width << ",\"height\":" << height
            << ",\"steps\":" << steps.json() << "}";
    }
    DeleteFileW(widen(windowsPathOf(result)).c_str());
    std::wstring command = widen("/usr/bin/python3 " + std::string(QUORVEL_BROWSER_JUDGE) + " " + request + " " + result);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    Reading r;
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
        r.error = "the judge could not be started";
        return r;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The browser's own start and the page's load: not the program's time.
    const std::string resultWindows = windowsPathOf(result);
    for (int waited = 0; waited < 120000 && GetFileAttributesA(resultWindows.c_str()) == INVALID_FILE_ATTRIBUTES;
         waited += 100)
        Sleep(100);
    r = readResult(resultWindows);
    if (!r.ok && r.error.empty()) r.error = "the judge gave no result";
    return r;
}

// Where the README's pictures go when QUORVEL_BROWSER_SCREENSHOTS names a
// folder (a Unix path): the same browser's view of the pages the tests open.
void screenshotIf(Steps& steps, const char* name) {
    char value[1024] = {};
    const DWORD n = GetEnvironmentVariableA("QUORVEL_BROWSER_SCREENSHOTS", value, sizeof value);
    if (n > 0 && n < sizeof value) steps.screenshot(std::string(value) + "/" + name);
}

// ---- the private folder ----------------------------------------------------

std::wstring previewFolder() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    return std::wstring(temp, n) + L"quorvel-preview";
}

std::string fileText(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void removeFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") DeleteFileW((folder + L"\\" + name).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
    DeleteFileW(folder.c_str());
}

// The SIDs the folder's access list lets write into it, as text.
std::vector<std::string> allowedIn(const std::wstring& folder, bool* isProtected) {
    PACL acl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::vector<std::string> sids;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &acl,
                              nullptr, &descriptor) != ERROR_SUCCESS)
        return {"(unreadable)"};
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    *isProtected = (control & SE_DACL_PROTECTED) != 0;
    if (!acl) sids.push_back("(no list: everyone)");
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(acl, i, &ace)) continue;
        auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        constexpr DWORD writes = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER |
                                 GENERIC_WRITE | GENERIC_ALL;
        if (!(allowed->Mask & writes)) continue;
        char* text = nullptr;
        if (ConvertSidToStringSidA(&allowed->SidStart, &text)) {
            sids.push_back(text);
            LocalFree(text);
        }
    }
    LocalFree(descriptor);
    return sids;
}

std::string currentUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    std::vector<BYTE> info(512);
    DWORD size = 0;
    std::string sid;
    if (GetTokenInformation(token, TokenUser, info.data(), static_cast<DWORD>(info.size()), &size)) {
        char* text = nullptr;
        if (ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid, &text)) {
            sid = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return sid;
}

// ---- the program's side ----------------------------------------------------

// The preview window's tests' colours and steps: the browser is judged
// against what they read from the window.
using navsteps::colourOf;
using navsteps::expected;
using navsteps::pasteInto;
using navsteps::pickerCount;
using navsteps::pickerName;
std::string codeOf(COLORREF c) { return narrow(navsteps::codeOf(c)); }
std::string expectedCode(NavSlot slot) { return codeOf(expected(slot)); }

// The box's text replaced as a person replaces it: select all, paste.
void replaceBoxText(const App& app, const char* box, const std::string& text) {
    click(app.control(box));
    // Keys go to the control that has the focus: the click first takes it.
    ASSERT_TRUE(waitUntil([&] { return focusedControl(app) == app.control(box); }, 3000)) << "the box took the focus";
    pressWith(VK_CONTROL, 'A');
    setClipboardUnicode(widen(text));
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return driver::text(app.control(box)) == text; }, 10000)) << "the box took the text";
}

// "在浏览器中预览(&B)" from the box's menu, opened by a right click.
void previewInBrowser(const App& app, const char* box) {
    rightClick(centreOf(app.control(box)));
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000)) << "no menu";
    press('B');
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000)) << "the menu stayed open";
}

// The preview window's colour of a part in a state: read from the screen,
// where the design puts the part, as its own tests read it.
struct PreviewWindow {
    HWND window;
    Part part(const State& state, PartKind kind, int index = 0) const {
        for (const Part& p : layOut(NavStyle{}, state, screenDpi(), 2).parts)
            if (p.ref == PartRef{kind, index}) return p;
        ADD_FAILURE() << "no such part";
        return {};
    }
    POINT onScreen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(window, &p);
        return p;
    }
    POINT inside(const Part& p) const { return onScreen(p.box.x + atScale(4), p.box.y + p.box.height - atScale(4)); }
    POINT centre(const Part& p) const { return onScreen(p.box.x + p.box.width / 2, p.box.y + p.box.height / 2); }
    // Waits a moment for the pointer's change to be drawn, then reads.
    std::string colourAt(POINT at, COLORREF awaited) const {
        waitUntil([&] { return pixel(at.x, at.y) == awaited; }, 1000);
        return codeOf(pixel(at.x, at.y));
    }
};

void glide(POINT from, POINT to) {
    for (int i = 1; i <= 8; ++i) moveTo(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8);
}

// Selectors of the page's parts, as the rules address them.
const std::string bar = ".skin-box-bd .menu-list";
const std::string allCats = ".all-cats > .link";
std::string level1(int i) { return ".menu-list .menu:nth-child(" + std::to_string(i + 1) + ") > .link"; }
std::string level2(int i) { return ".cats-tree > .cat:nth-child(" + std::to_string(i + 1) + ") > .cat-hd"; }
std::string level3(int cat, int i) {
    return ".cats-tree > .cat:nth-child(" + std::to_string(cat + 1) + ") .snd-cat:nth-child(" + std::to_string(i + 1) +
           ") > .snd-cat-hd";
}
std::string computedColour(const std::string& selector) {
    // As #rrggbb, the form the rules write.
    return "(function(){var c=getComputedStyle(document.querySelector('" + selector +
           "')).color.match(/\\d+/g);return '#'+c.slice(0,3).map(function(v){return ('0'+(+v).toString(16)).slice(-2);}).join('');})()";
}

} // namespace

// Every part's colour in the browser, in each state the pointer makes, is
// the colour of the rule that addresses it and the colour the preview window
// draws for the same settings.
TEST(BrowserPreview, EachPartInTheBrowserIsItsRulesColourAndThePreviewWindows) {
    Opened opened;
    ASSERT_TRUE(opened.configured());
    App app;
    ASSERT_TRUE(app.started());
    for (int i = 0; i < pickerCount; ++i) ASSERT_NO_FATAL_FAILURE(pasteInto(app, pickerName(i), colourOf(i)));
    click(app.control("按钮1"));
    ASSERT_TRUE(waitUntil([&] { return text(app.control("编辑框1")).size() > 1000; }, 5000));

    // The preview window, each state as the pointer makes it there.
    moveTo(0, 0);
    click(app.control("按钮7"));
    PreviewWindow preview{findTopLevel(L"导航条预览", app.processId(), static_cast<int>(programTimeBound(5000)))};
    ASSERT_NE(preview.window, nullptr);
    SetWindowPos(preview.window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    waitUntil([&] { return screenRect(preview.window).top == 0; }, 2000);
    settle(300);
    using enum NavSlot;
    std::map<std::string, std::string> drawn;
    const State none{}, open{.allCats = true, .dropDownOpen = true};
    const State firstLit{.allCats = true, .dropDownOpen = true, .level2 = 0};
    const State thirdLit{.allCats = true, .dropDownOpen = true, .level2 = 0, .level3 = 1};
    {
        const Part b = preview.part(none, PartKind::bar);
        drawn["bar"] = preview.colourAt(preview.onScreen(b.box.x + b.box.width - atScale(3), b.box.y + atScale(3)),
                                        expected(level1Background));
        drawn["allCats"] = preview.colourAt(preview.inside(preview.part(none, PartKind::allCats)),
                                            expected(allCatsBackground));
        drawn["level1"] = preview.colourAt(preview.inside(preview.part(none, PartKind::level1, 1)),
                                           expected(level1Background));
        drawn["selected"] = preview.colourAt(preview.inside(preview.part(none, PartKind::level1, 0)),
                                             expected(selectedBackground));
    }
    const Part all = preview.part(none, PartKind::allCats);
    glide({0, 0}, preview.centre(all));
    drawn["allCatsLit"] = preview.colourAt(preview.inside(all), expected(allCatsHoverBackground));
    drawn["dropDown"] = preview.colourAt(preview.inside(preview.part(open, PartKind::level2, 1)),
                                         expected(level2Background));
    const Part first = preview.part(firstLit, PartKind::level2, 0);
    glide(preview.centre(all), preview.centre(first));
    drawn["level2Lit"] = preview.colourAt(preview.inside(first), expected(level2HoverBackground));
    drawn["level3"] = preview.colourAt(preview.inside(preview.part(firstLit, PartKind::level3, 1)),
                                       expected(level3Background));
    const Part third = preview.part(thirdLit, PartKind::level3, 1);
    const POINT beside = preview.onScreen(third.box.x + atScale(20), first.box.y + first.box.height / 2);
    glide(preview.centre(first), beside);
    glide(beside, preview.centre(third));
    drawn["level3Lit"] = preview.colourAt(preview.inside(third), expected(level3HoverBackground));
    const Part entry = preview.part(none, PartKind::level1, 2);
    glide(preview.centre(third), preview.centre(entry));
    drawn["level1Lit"] = preview.colourAt(preview.inside(entry), expected(level1HoverBackground));
    moveTo(0, 0);

    ASSERT_NO_FATAL_FAILURE(previewInBrowser(app, "编辑框1"));
    const std::string page = opened.page(1);
    ASSERT_FALSE(page.empty()) << "no page was opened";
    EXPECT_NE(page.find("/quorvel-preview/navigation.html"), std::string::npos) << page;

    Steps steps;
    steps.pixel("bar", bar, "barEnd")
        .pixel("allCats", allCats)
        .pixel("level1", level1(1))
        .pixel("selected", level1(0))
        .eval("allCatsText", computedColour(".all-cats .title"))
        .eval("level1Text", computedColour(".menu:nth-child(2) .title"))
        .eval("selectedText", computedColour(".menu-selected .title"))
        .move(allCats)
        .pixel("allCatsLit", allCats)
        .eval("allCatsLitText", computedColour(".all-cats .title"))
        .pixel("dropDown", level2(1))
        .eval("level2Text", computedColour(".cat:nth-child(2) .cat-name"))
        .move(level2(0))
        .pixel("level2Lit", level2(0))
        .pixel("border", ".cats-tree > .fst-cat", "top")
        .eval("level2LitText", computedColour(".cat:nth-child(1) > .cat-hd .cat-name"))
        .pixel("level3", level3(0, 1))
        .eval("level3Text", computedColour(".cat:nth-child(1) .snd-cat:nth-child(2) .cat-name"))
        // Sideways into the level-3 box along the first category, then down.
        .move(level3(0, 0))
        .move(level3(0, 1))
        .pixel("level3Lit", level3(0, 1));
    screenshotIf(steps, "browser-navigation.png");
    steps
        .eval("level3LitText", computedColour(".cat:nth-child(1) .snd-cat:nth-child(2) .cat-name"))
        .pixel("level3Beside", level3(0, 0))
        .pixel("level2StillLit", level2(0))
        .move(level1(2))
        .pixel("level1Lit", level1(2))
        .eval("level1LitText", computedColour(".menu:nth-child(3) .title"))
        .pixel("allCatsAfter", allCats)
        .eval("dropDownShown", "getComputedStyle(document.querySelector('.popup-content')).display");
    const Reading seen = judge(page, steps);
    ASSERT_TRUE(seen.ok) << seen.error;

    // Each part, the rule that colours it there (by the design's table of lines).
    struct Case {
        const char* part;
        NavSlot slot;
        bool inPreview;
    } cases[] = {
        {"bar", level1Background, true},          {"allCats", allCatsBackground, true},
        {"level1", level1Background, true},       {"selected", selectedBackground, true},
        {"allCatsText", allCatsText, false},      {"level1Text", level1Text, false},
        {"selectedText", selectedText, false},    {"allCatsLit", allCatsHoverBackground, true},
        {"allCatsLitText", allCatsHoverText, false}, {"dropDown", level2Background, true},
        {"level2Text", level2Text, false},        {"level2Lit", level2HoverBackground, true},
        {"border", level2Background, false},      {"level2LitText", level2HoverText, false},
        {"level3", level3Background, true},       {"level3Text", level3Text, false},
        {"level3Lit", level3HoverBackground, true}, {"level3LitText", level3HoverText, false},
        {"level3Beside", level3Background, false}, {"level2StillLit", level2HoverBackground, false},
        {"level1Lit", level1HoverBackground, true}, {"level1LitText", level1HoverText, false},
        {"allCatsAfter", allCatsBackground, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(seen[c.part], expectedCode(c.slot)) << "the browser against the rule";
        if (c.inPreview) {
            EXPECT_EQ(drawn[c.part], seen[c.part]) << "the preview window against the browser";
        }
    }
    EXPECT_EQ(seen["dropDownShown"], "none") << "the drop-down closes when the pointer leaves it";
}

// The box's code as it stands: a colour changed in the text alone shows in
// the browser; a code that tries to end the page's markup and run a script
// runs nothing, and its Chinese address reaches the browser whole.
TEST(BrowserPreview, TheBoxsTextAsItStandsEditedByHandOrHostile) {
    Opened opened;
    ASSERT_TRUE(opened.configured());
    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(pasteInto(app, "颜色选择器1", RGB(0x12, 0x34, 0x56))); // all categories' background
    click(app.control("按钮1"));
    ASSERT_TRUE(waitUntil([&] { return text(app.control("编辑框1")).size() > 1000; }, 5000));
    std::string code = text(app.control("编辑框1"));
    const std::string line = ".all-cats .link{background:#123456;}";
    const size_t at = code.find(line);
    ASSERT_NE(at, std::string::npos);
    code.replace(at, line.size(), ".all-cats .link{background:#e4393c;}");
    ASSERT_NO_FATAL_FAILURE(replaceBoxText(app, "编辑框1", code));
    EXPECT_EQ(swatchColour(app.control("颜色选择器1")), RGB(0x12, 0x34, 0x56)) << "the picker is left as it was";
    ASSERT_NO_FATAL_FAILURE(previewInBrowser(app, "编辑框1"));
    std::string page = opened.page(1);
    ASSERT_FALSE(page.empty());
    Reading seen = judge(page, Steps().pixel("allCats", allCats));
    ASSERT_TRUE(seen.ok) << seen.error;
    EXPECT_EQ(seen["allCats"], "#e4393c");

    // The address comes before the markup, so the rule that holds it stays whole.
    const std::string address = "http://127.0.0.1:9/图标/全部分类.png";
    const std::string hostile = ".skin-box-bd{background:#102030;}\r\n.menu-list .link .popup-icon{background:url(" +
                                address +
                                ");}\r\n</style><script>document.title='ran';window.ran=1;</script>\r\n"
                                "<img src=x onerror=\"window.ran=2\">";
    ASSERT_NO_FATAL_FAILURE(replaceBoxText(app, "编辑框1", hostile));
    ASSERT_NO_FATAL_FAILURE(previewInBrowser(app, "编辑框1"));
    page = opened.page(2);
    ASSERT_FALSE(page.empty());
    seen = judge(page, Steps()
                           .eval("ran", "String(window.ran)")
                           .eval("title", "document.title")
                           .eval("scripts", "String(document.scripts.length)")
                           .eval("images", "String(document.images.length)")
                           .eval("icon", "decodeURI(getComputedStyle(document.querySelector('.menu .popup-icon'))"
                                         ".backgroundImage)")
                           .pixel("bar", ".skin-box-bd", "barEnd"));
    ASSERT_TRUE(seen.ok) << seen.error;
    EXPECT_EQ(seen["ran"], "undefined");
    EXPECT_EQ(seen["title"], "导航条在浏览器中的预览");
    EXPECT_EQ(seen["scripts"], "1") << "the page's own hover script only";
    EXPECT_EQ(seen["images"], "0");
    EXPECT_EQ(seen["icon"], "url(\\\"" + address + "\\\")");
    EXPECT_EQ(seen["bar"], "#102030") << "the rule before the markup still applies";
}

// The picture of a fixed, centred background stays at the same place on the
// screen, centred, while the shop-like page scrolls by two screens.
TEST(BrowserPreview, TheFixedBackgroundStaysCentredWhileThePageScrolls) {
    Opened opened;
    ASSERT_TRUE(opened.configured());
    std::string port;
    std::ifstream(std::string(QUORVEL_ICON_SERVER_DIR) + "\\port") >> port;
    ASSERT_FALSE(port.empty()) << "the picture server is not running";
    App app;
    ASSERT_TRUE(app.started());
    switchToPage(app, 2);
    const std::string picture = "http://127.0.0.1:" + port + "/files/backdrop.png";
    ASSERT_NO_FATAL_FAILURE(replaceBoxText(app, "编辑框6", picture));
    click(app.control("按钮5"));
    ASSERT_TRUE(waitUntil([&] { return text(app.control("编辑框7")).find(picture) != std::string::npos; }, 5000));
    ASSERT_NO_FATAL_FAILURE(previewInBrowser(app, "编辑框7"));
    const std::string page = opened.page(1);
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("/quorvel-preview/background.html"), std::string::npos) << page;

    // A 1280 x 720 screen: the 1000 x 600 picture's corners at (140, 60) and
    // (1139, 659), its quarters red, green, blue and yellow; the shop's 950
    // pixels of content leave the picture's left and right edges bare.
    const int width = 1280, height = 720, left = 140, top = 60, right = 1139, bottom = 659;
    auto readEdges = [&](Steps& s, const std::string& when) {
        s.pixelAt(when + "topLeft", left, top)
            .pixelAt(when + "outsideLeft", left - 1, top + 20)
            .pixelAt(when + "outsideTop", left + 5, top - 1)
            .pixelAt(when + "topRight", right, top)
            .pixelAt(when + "outsideRight", right + 1, top + 20)
            .pixelAt(when + "bottomLeft", left, bottom)
            .pixelAt(when + "outsideBottom", left + 5, bottom + 1)
            .pixelAt(when + "bottomRight", right, bottom)
            .eval(when + "header", "String(document.querySelector('.shop-header').getBoundingClientRect().top)")
            .eval(when + "scrollY", "String(window.scrollY)");
    };
    Steps steps;
    steps.moveTo(width / 2, height / 2);
    readEdges(steps, "start.");
    steps.eval("pageHeight", "String(document.documentElement.scrollHeight)").scroll(2 * height);
    readEdges(steps, "scrolled.");
    screenshotIf(steps, "browser-background.png");
    const Reading seen = judge(page, steps, width, height);
    ASSERT_TRUE(seen.ok) << seen.error;
    EXPECT_GE(std::stoi(seen["pageHeight"]), 3 * height) << "three screens of content";
    EXPECT_EQ(seen["start.scrollY"], "0");
    EXPECT_EQ(seen["scrolled.scrollY"], std::to_string(2 * height));
    EXPECT_EQ(std::stoi(seen["start.header"]) - std::stoi(seen["scrolled.header"]), 2 * height)
        << "the content moved by two screens";
    for (const std::string when : {"start.", "scrolled."}) {
        SCOPED_TRACE(when);
        EXPECT_EQ(seen[when + "topLeft"], "#c82828");
        EXPECT_EQ(seen[when + "topRight"], "#28a03c");
        EXPECT_EQ(seen[when + "bottomLeft"], "#283cc8");
        EXPECT_EQ(seen[when + "bottomRight"], "#dcc828");
        for (const char* outside : {"outsideLeft", "outsideTop", "outsideRight", "outsideBottom"})
            EXPECT_EQ(seen[when + outside], "#ffffff") << outside;
    }
}

// An older page in the folder (here a link to a file of the user's
// elsewhere) is replaced by the new one, and the file it linked to is left
// as it was; only the user may write in the folder.
TEST(BrowserPreview, ReplacesAnOlderPageInAFolderOnlyTheUserWritesTo) {
    Opened opened;
    ASSERT_TRUE(opened.configured());
    const std::wstring folder = previewFolder();
    removeFolder(folder);
    // A folder of the name found there (Wine keeps a folder's rights as its
    // Unix mode and does not take an access list, so a folder others could
    // write into cannot be made here, nor the program's list seen to apply).
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    bool isProtected = false;
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring keepsake = std::wstring(temp) + L"quorvel-keepsake.txt";
    { std::ofstream(keepsake.c_str(), std::ios::binary) << "the user's own file"; }
    ASSERT_TRUE(CreateHardLinkW((folder + L"\\navigation.html").c_str(), keepsake.c_str(), nullptr));

    App app;
    ASSERT_TRUE(app.started());
    ASSERT_NO_FATAL_FAILURE(previewInBrowser(app, "编辑框1"));
    ASSERT_FALSE(opened.page(1).empty()) << "no page was opened";
    EXPECT_EQ(fileText(keepsake), "the user's own file");
    EXPECT_EQ(fileText(folder + L"\\navigation.html").rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_EQ(fileText(folder + L"\\navigation.css"), "\xEF\xBB\xBF") << "the empty box's code after the mark";
    // The user alone may write (Wine names the system beside the owner).
    const std::string user = currentUserSid(), system = "S-1-5-18";
    const std::vector<std::string> after = allowedIn(folder, &isProtected);
    EXPECT_NE(std::find(after.begin(), after.end(), user), after.end());
    for (const std::string& sid : after) EXPECT_TRUE(sid == user || sid == system) << sid << " may write there";
    DeleteFileW(keepsake.c_str());
}

// What keeps the page from the browser is said in an error box; the box's
// code stays and nothing is opened: no program for web pages, or the
// folder's name taken by a file.
TEST(BrowserPreview, WhatKeepsThePageFromTheBrowserIsSaidAndChangesNothing) {
    Opened opened;
    ASSERT_TRUE(opened.configured());
    const std::wstring folder = previewFolder();
    struct Case {
        const char* name;
        const wchar_t* said;
    } cases[] = {
        {"no program opens web pages", L"没有浏览器打开预览页面：请先设置默认浏览器。页面已写在“"},
        {"a file holds the folder's name", L"无法写入预览页面：临时文件夹中的预览文件夹无法建立，或其他用户也能写入它。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeFolder(folder);
        const bool noProgram = &c == &cases[0];
        // Put back however the case ends: the other suites open pages too.
        struct Association {
            ~Association() {
                HKEY key = nullptr;
                RegCreateKeyW(HKEY_CLASSES_ROOT, L".html", &key);
                const wchar_t type[] = L"htmlfile";
                RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(type), sizeof type);
                RegCloseKey(key);
            }
        } putBack;
        if (noProgram) ASSERT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, L".html"), ERROR_SUCCESS);
        else { std::ofstream(folder.c_str()) << "not a folder"; }
        {
            App app;
            ASSERT_TRUE(app.started());
            click(app.control("按钮1"));
            ASSERT_TRUE(waitUntil([&] { return text(app.control("编辑框1")).size() > 1000; }, 5000));
            const std::string code = text(app.control("编辑框1"));
            ASSERT_NO_FATAL_FAILURE(previewInBrowser(app, "编辑框1"));
            const MessageBoxInfo box = findMessageBox(app.processId());
            EXPECT_EQ(box.caption, L"错误");
            EXPECT_EQ(box.text.rfind(c.said, 0), 0u) << narrow(box.text);
            EXPECT_TRUE(dismiss(box));
            EXPECT_EQ(text(app.control("编辑框1")), code);
            pause(1000);
            EXPECT_TRUE(opened.all().empty());
            if (noProgram) {
                EXPECT_EQ(fileText(folder + L"\\navigation.css").size(), 3 + code.size()) << "written all the same";
            }
            press(VK_ESCAPE);
            EXPECT_EQ(app.waitForExit(), 0);
        }
        removeFolder(folder);
    }
}
