// A style kept and reopened, through the real window: the output boxes'
// menus (right click, Shift+F10, the menu key) set a page from the code in
// its box, put the settings back, save the code through the system's save
// dialog and open it through the open dialog or by dropping the file on the
// window. Expected texts and colours are written out here from the design.
#include "driver.h"

#include <oleacc.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace driver;

namespace {

constexpr const char* navBox = "编辑框1";
constexpr const char* navStatus = "透明标签37";
constexpr const char* bgBox = "编辑框7";
constexpr const char* bgStatus = "透明标签38";

// The navigation page's pickers in the order of their slots, and the four boxes.
const char* const pickers[] = {"颜色选择器1",  "颜色选择器2",  "颜色选择器3",  "颜色选择器4",  "颜色选择器5",
                               "颜色选择器6",  "颜色选择器7",  "颜色选择器8",  "颜色选择器9",  "颜色选择器10",
                               "颜色选择器11", "颜色选择器12", "颜色选择器13", "颜色选择器14", "颜色选择器15",
                               "颜色选择器16", "颜色选择器17", "颜色选择器18"};
const char* const boxes[] = {"编辑框2", "编辑框3", "编辑框4", "编辑框5"};

// The drop-down's named colours 1 to 18 ("白色" to "棕色"), one for each picker.
const COLORREF namedColours[18] = {
    RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0x00, 0x00), RGB(0x80, 0x00, 0x00), RGB(0x00, 0x80, 0x00), RGB(0x00, 0xFF, 0x00),
    RGB(0x00, 0x00, 0xFF), RGB(0x00, 0x00, 0x80), RGB(0xFF, 0xFF, 0x00), RGB(0x80, 0x80, 0x00), RGB(0x80, 0x00, 0x80),
    RGB(0xFF, 0x00, 0xFF), RGB(0x00, 0xFF, 0xFF), RGB(0x00, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0xC0, 0xC0, 0xC0),
    RGB(0xFF, 0xA5, 0x00), RGB(0xFF, 0xC0, 0xCB), RGB(0xA5, 0x2A, 0x2A)};

// The rules as designed, each with its slot's value between the two parts.
struct Rule {
    const char* before;
    int slot; // 0..17 pickers, 18..21 the boxes in the order above
    const char* after;
};
const Rule rules[25] = {
    {".skin-box-bd .menu-list .link{background:", 2, ";}"},
    {".skin-box-bd .menu-list{background:", 2, ";}"},
    {".skin-box-bd{background:", 2, ";}"},
    {".all-cats .link{background:", 0, ";}"},
    {".menu-list .menu .title{color:", 3, ";}"},
    {".all-cats .link .title{color:", 1, ";}"},
    {".popup-content{background:", 9, ";}"},
    {".popup-content .cat-name{color:", 10, ";}"},
    {".popup-content .cats-tree .snd-pop-inner{background:", 4, ";}"},
    {".popup-content .cats-tree .snd-pop-inner .cat-name{color:", 13, ";}"},
    {".menu-list .menu-hover .link{background:", 5, ";}"},
    {".menu-list .menu-hover .title{color:", 6, ";}"},
    {".all-cats-hover .link{background:", 7, ";}"},
    {".all-cats-hover .link .title{color:", 8, ";}"},
    {".popup-content .cats-tree .cat-hd-hover{background:", 11, ";}"},
    {".popup-content .cat-hd-hover .cat-name{color:", 12, ";}"},
    {".popup-content .cats-tree .snd-cat-hd-hover{background:", 14, ";}"},
    {".popup-content .cats-tree .snd-cat-hd-hover .cat-name{color:", 15, ";}"},
    {".skin-box-bd .menu-list .menu-selected .link{background:", 16, ";}"},
    {".skin-box-bd .menu-list .menu-selected .link .title{background:none;color:", 17, ";}"},
    {".popup-inner .cats-tree .fst-cat{border-top:solid 1px ", 9, ";}"},
    {".popup-content .cats-tree{margin:0 0 ", 21, "px 0;}"},
    {".all-cats .link .popup-icon{background:url(", 18, ");}"},
    {".menu-list .link .popup-icon{background:url(", 19, ");}"},
    {".menu-list .menu{margin:0;padding:0px ", 20, "px;}"},
};

std::string hex(COLORREF c) {
    static const char digits[] = "0123456789abcdef";
    std::string s = "#";
    for (int v : {GetRValue(c), GetGValue(c), GetBValue(c)}) {
        s += digits[v >> 4];
        s += digits[v & 15];
    }
    return s;
}

// The CSS of these settings as the generator writes it, each rule with the
// line end given.
std::string cssOf(const std::vector<COLORREF>& colours, const std::vector<std::string>& texts,
                  const std::string& lineEnd = "\r\n") {
    std::string css;
    for (const Rule& r : rules)
        css += r.before + (r.slot < 18 ? hex(colours[r.slot]) : texts[r.slot - 18]) + r.after + lineEnd;
    return css;
}

const std::vector<std::string> chosenTexts = {"http://img.example.com/全部 分类(1).png", "", "-5", "120"};

// One of the box's menu items by its access key, the menu opened one of three ways.
enum class Way { RightClick, ShiftF10, MenuKey };
void chooseInBoxMenu(HWND box, WORD accessKey, Way way) {
    if (way == Way::RightClick) {
        rightClick(centreOf(box));
    } else {
        click(box);
        if (way == Way::ShiftF10) pressWith(VK_SHIFT, VK_F10);
        else press(VK_APPS);
    }
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000)) << "no menu";
    press(accessKey);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000)) << "the menu stayed open";
}

// The window's pixels on the screen once they have stopped changing: what
// the program drew reaches the screen a moment after it drew it.
std::uint64_t settledPicture(HWND window) {
    std::uint64_t last = 0, now = Snapshot(window).hash();
    while (now != last) {
        last = now;
        settle(100);
        now = Snapshot(window).hash();
    }
    return now;
}

// Whether the screen shows what the window draws now: drawn anew from
// outside, it looks the same as before. (A status line whose text changed
// without being drawn again shows the old text.)
bool showsWhatItDraws(HWND window) {
    const std::uint64_t shown = settledPicture(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    // Painted once the program has taken its update region away.
    waitUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }, 3000);
    return settledPicture(window) == shown;
}

// Waits until the status line says something, and gives what it says; it
// must be on the screen as it says it.
std::string statusOf(HWND line, const std::string& before = "") {
    waitUntil([&] { return text(line) != before; }, 3000);
    EXPECT_TRUE(showsWhatItDraws(line)) << "the status line does not show \"" << text(line) << "\"";
    return text(line);
}

// Returns once the program's thread has handled what it was given before: a
// message sent to it is answered only between two of its own messages (or
// in a modal box's loop, which is then up).
void caughtUpWith(HWND window) {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(programTimeBound(5000)), &ignored);
}

std::vector<COLORREF> swatches(const App& app) {
    std::vector<COLORREF> s;
    for (const char* p : pickers) s.push_back(swatchColour(app.control(p)));
    return s;
}

std::vector<std::string> boxTexts(const App& app) {
    std::vector<std::string> t;
    for (const char* b : boxes) t.push_back(text(app.control(b)));
    return t;
}

// Puts the text into the box through the clipboard, as a user pastes it.
void pasteInto(HWND box, const std::string& utf8) {
    click(box);
    pressWith(VK_CONTROL, 'A');
    paste(widen(utf8));
    ASSERT_TRUE(waitUntil([&] { return text(box) == utf8; }, 3000)) << "the paste did not arrive";
}

// A folder of its own for each test's files, in the prefix's temporary folder.
std::wstring scratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"quorvel-kept-" + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

void writeBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

std::string readBytes(const std::wstring& path) {
    std::string bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "(cannot be read)";
    char chunk[65536];
    DWORD got = 0;
    while (ReadFile(f, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.append(chunk, got);
    CloseHandle(f);
    return bytes;
}

HWND fileDialog(const App& app, const wchar_t* title) {
    return findTopLevel(title, app.processId(), static_cast<int>(programTimeBound(8000)));
}

struct FindOwned {
    HWND owner;
    HWND found;
};

BOOL CALLBACK findOwnedProc(HWND w, LPARAM param) {
    auto* f = reinterpret_cast<FindOwned*>(param);
    if (GetWindow(w, GW_OWNER) != f->owner || !IsWindowVisible(w)) return TRUE;
    f->found = w;
    return FALSE;
}

// A visible window that the window owns (a dialog's question), or nullptr.
HWND ownedBy(HWND owner) {
    FindOwned f{owner, nullptr};
    EnumWindows(findOwnedProc, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// The system's file dialog of the program with this title: the path typed
// into its file name box, then Return; `replace` answers the dialog's
// question whether to replace an existing file with Yes.
void answerFileDialog(const App& app, const wchar_t* title, const std::wstring& path, bool replace = false) {
    HWND dialog = fileDialog(app, title);
    ASSERT_NE(dialog, nullptr) << "no dialog " << narrow(title);
    settle(500);
    typeText(path);
    press(VK_RETURN);
    if (replace) {
        HWND question = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (question = ownedBy(dialog)) != nullptr; }, 5000))
            << "no question whether to replace the file";
        HWND yes = GetDlgItem(question, IDYES);
        ASSERT_NE(yes, nullptr) << "the question has no Yes";
        click(yes);
    }
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000))
        << "the dialog stayed open";
}

// The dialog closed with Esc: nothing chosen.
void cancelFileDialog(const App& app, const wchar_t* title) {
    HWND dialog = fileDialog(app, title);
    ASSERT_NE(dialog, nullptr) << "no dialog " << narrow(title);
    settle(500);
    press(VK_ESCAPE);
    // Gone, not only hidden: the call that showed it has returned.
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(dialog); }, 5000)) << "the dialog stayed open";
}

// The names of the entries of a folder.
std::vector<std::wstring> entriesOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// A test's folder with nothing left in it by an earlier run.
std::wstring emptyScratchFolder(const wchar_t* name) {
    const std::wstring folder = scratchFolder(name);
    for (const std::wstring& entry : entriesOf(folder)) DeleteFileW((folder + entry).c_str());
    return folder;
}

// A file dropped on the window as the shell drops it: a DROPFILES block with
// the path, in the program's memory, handed over with WM_DROPFILES.
void dropFile(const App& app, const std::wstring& path) {
    std::string block(sizeof(DROPFILES), '\0');
    DROPFILES header{};
    header.pFiles = sizeof(DROPFILES);
    header.fWide = TRUE;
    memcpy(block.data(), &header, sizeof header);
    block.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
    block.append(sizeof(wchar_t), '\0');
    void* remote = VirtualAllocEx(app.process(), nullptr, block.size(), MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(remote, nullptr);
    ASSERT_TRUE(WriteProcessMemory(app.process(), remote, block.data(), block.size(), nullptr));
    ASSERT_TRUE(PostMessageW(app.window(), WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0));
}

std::string utf16WithMark(const std::string& utf8) {
    const std::wstring wide = widen(utf8);
    return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

std::string backgroundRule(const std::string& address) {
    return "body{background-image:url(" + address +
           ");background-repeat:no-repeat;background-position:center;background-attachment:fixed;}";
}

} // namespace

// Generated, copied, the program started anew, pasted and set from the code:
// the same swatches, boxes and generated text as the first time.
TEST(KeptStyle, CodeCopiedBeforeARestartSetsEverySettingAsItWas) {
    std::string css;
    std::vector<COLORREF> first;
    std::vector<std::string> firstTexts;
    {
        App app;
        ASSERT_TRUE(app.started());
        for (int i = 0; i < 18; ++i) {
            HWND picker = app.control(pickers[i]);
            ASSERT_TRUE(pickNamedColour(picker, i + 1)) << pickers[i];
            ASSERT_TRUE(waitUntil([&] { return swatchColour(picker) == namedColours[i]; }, 2000)) << pickers[i];
        }
        for (int i = 0; i < 4; ++i) {
            HWND box = app.control(boxes[i]);
            click(box);
            pressWith(VK_CONTROL, 'A');
            press(VK_DELETE);
            typeText(widen(chosenTexts[i]));
        }
        click(app.control("按钮1"));
        css = text(app.control(navBox));
        ASSERT_EQ(css, cssOf({std::begin(namedColours), std::end(namedColours)}, chosenTexts));
        EXPECT_EQ(copyAndConfirm(app, "按钮2", css.size()), "");
        first = swatches(app);
        firstTexts = boxTexts(app);
        press(VK_ESCAPE);
        EXPECT_EQ(app.waitForExit(), 0);
    }
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    click(box);
    pressWith(VK_CONTROL, 'V');
    ASSERT_TRUE(waitUntil([&] { return text(box) == css; }, 3000));
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'R', Way::RightClick));
    EXPECT_EQ(statusOf(app.control(navStatus)), "已设置22项");
    EXPECT_EQ(swatches(app), first);
    EXPECT_EQ(boxTexts(app), firstTexts);
    EXPECT_EQ(text(box), css) << "the box keeps its text";
    click(app.control("按钮1"));
    EXPECT_EQ(text(box), css);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// A colour changed by hand and the rules reformatted (one line, LF, blanks
// added) still read back; a code with two rules missing names them, and
// "撤消设置" puts every setting back; a screen reader reads the status line.
TEST(KeptStyle, EditedCodeIsReadAndAPartialOneNamesWhatIsMissing) {
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    HWND status = app.control(navStatus);
    std::vector<COLORREF> colours(std::begin(namedColours), std::end(namedColours));
    const std::vector<std::string> texts = {"http://img.example.com/全部 分类.png", "", "-5", "120"};
    std::string css = cssOf(colours, texts, "\n");
    // Line 4 carries the all-categories background (颜色选择器1), typed by hand in capitals.
    const std::string white = ".all-cats .link{background:#ffffff;}";
    css.replace(css.find(white), white.size(), ".all-cats .link{ background : #E4393C ; }");
    std::string oneLine;
    for (char c : css) oneLine += c == '\n' ? ' ' : c;
    colours[0] = RGB(0xE4, 0x39, 0x3C);

    struct Form {
        const char* what;
        std::string code;
        Way way;
    } forms[] = {{"LF line ends", css, Way::ShiftF10}, {"one line with blanks", oneLine, Way::MenuKey}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.what);
        ASSERT_NO_FATAL_FAILURE(pasteInto(box, f.code));
        SetWindowTextW(status, L""); // so the next status is seen arriving
        ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'R', f.way));
        EXPECT_EQ(statusOf(status), "已设置22项");
        EXPECT_EQ(swatches(app), colours);
        EXPECT_EQ(boxTexts(app), texts);
    }
    click(app.control("按钮1"));
    EXPECT_EQ(text(box), cssOf(colours, texts));

    // Two rules gone: the all-categories text colour (line 6) and the side padding (line 25).
    std::string partial = cssOf(std::vector<COLORREF>(18, RGB(0x12, 0x34, 0x56)), {"a.png", "b.gif", "7", "9"});
    for (const char* gone : {".all-cats .link .title{color:#123456;}\r\n", ".menu-list .menu{margin:0;padding:0px 7px;}\r\n"})
        partial.erase(partial.find(gone), std::string(gone).size());
    ASSERT_NO_FATAL_FAILURE(pasteInto(box, partial));
    WinEventLog events(app.processId());
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'R', Way::RightClick));
    const std::string said = "已设置20项，2项未能识别：所有分类文字颜色、导航宽度增加建议不超过20";
    EXPECT_EQ(statusOf(status, "已设置22项"), said);
    EXPECT_EQ(swatchColour(app.control("颜色选择器1")), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(swatchColour(app.control("颜色选择器2")), colours[1]) << "a missing setting stays as it was";
    EXPECT_EQ(text(app.control("编辑框4")), "-5") << "a missing setting stays as it was";
    EXPECT_EQ(text(app.control("编辑框5")), "9");
    // What a screen reader reads of the status line, and hears of its change.
    const AccessibleReading spoken = readAccessible(status);
    EXPECT_EQ(spoken.result, S_OK);
    EXPECT_EQ(spoken.name, said);
    EXPECT_EQ(spoken.role, ROLE_SYSTEM_STATICTEXT);
    EXPECT_TRUE(events.waitFor(EVENT_OBJECT_NAMECHANGE, status, OBJID_CLIENT, 2000));
    EXPECT_TRUE(events.waitFor(EVENT_OBJECT_VALUECHANGE, app.control("颜色选择器1"), OBJID_CLIENT, 2000))
        << "the picker set from code is heard changing, as when the user picks";

    // "撤消设置" puts back the settings as they were before this set.
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'Z', Way::RightClick));
    EXPECT_EQ(statusOf(status, said), "已撤消设置，各项恢复原样");
    EXPECT_EQ(swatches(app), colours);
    EXPECT_EQ(boxTexts(app), texts);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// Text with no setting at all changes nothing and says so.
TEST(KeptStyle, CodeWithNoSettingChangesNothing) {
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    ASSERT_NO_FATAL_FAILURE(pasteInto(box, "这不是导航代码 .x{color:#ff0000;}"));
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'R', Way::MenuKey));
    EXPECT_EQ(statusOf(app.control(navStatus)), "这段代码里没有可识别的设置");
    EXPECT_EQ(swatches(app), std::vector<COLORREF>(18, RGB(0, 0, 0)));
    EXPECT_EQ(boxTexts(app), (std::vector<std::string>{"http://XX.png", "http://XX.gif", "", ""}));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// "撤消设置" belongs to the code it set from: once the box's text is edited
// the menu no longer offers it, and its key changes nothing.
TEST(KeptStyle, AnEditOfTheCodeEndsTheUndoOfItsSet) {
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    HWND status = app.control(navStatus);
    const std::vector<COLORREF> colours(18, RGB(0x12, 0x34, 0x56));
    const std::vector<std::string> texts = {"a.png", "b.gif", "7", "9"};
    ASSERT_NO_FATAL_FAILURE(pasteInto(box, cssOf(colours, texts)));
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'R', Way::RightClick));
    EXPECT_EQ(statusOf(status), "已设置22项");
    // One blank typed at the end of the code.
    click(box);
    pressWith(VK_CONTROL, VK_END);
    typeText(L" ");
    ASSERT_TRUE(waitUntil([&] { return text(box) == cssOf(colours, texts) + " "; }, 3000));
    rightClick(centreOf(box));
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000)) << "no menu";
    press('Z');
    // No item of that key: the menu stays open until Esc.
    if (openMenu()) press(VK_ESCAPE);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    caughtUpWith(box);
    EXPECT_EQ(text(status), "已设置22项");
    EXPECT_EQ(swatches(app), colours);
    EXPECT_EQ(boxTexts(app), texts);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// Saved through the save dialog as UTF-8 with its mark; opened through the
// open dialog by its name alone, in the folder the save used. A name typed
// without its extension is saved as ".css".
TEST(CodeFiles, SavedAndOpenedThroughTheSystemDialogs) {
    const std::wstring folder = emptyScratchFolder(L"dialogs");
    const std::wstring path = folder + L"shop.css";
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    ASSERT_TRUE(pickNamedColour(app.control("颜色选择器3"), 2)); // 红色
    click(app.control("按钮1"));
    const std::string css = text(box);
    ASSERT_NE(css.find("{background:#ff0000;}"), std::string::npos);
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'F', Way::RightClick));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(app, L"保存到文件", folder + L"shop"));
    EXPECT_EQ(statusOf(app.control(navStatus)), "已保存到“shop.css”");
    EXPECT_EQ(entriesOf(folder), std::vector<std::wstring>{L"shop.css"});
    EXPECT_TRUE(readBytes(path) == "\xEF\xBB\xBF" + css) << readBytes(path).substr(0, 80);

    // Another colour, then the kept file opened again.
    ASSERT_TRUE(pickNamedColour(app.control("颜色选择器3"), 6)); // 蓝色
    ASSERT_NO_FATAL_FAILURE(pasteInto(box, "别的文字"));
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'O', Way::ShiftF10));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(app, L"从文件打开", L"shop.css"));
    EXPECT_EQ(statusOf(app.control(navStatus), "已保存到“shop.css”"), "已设置22项");
    EXPECT_EQ(text(box), css);
    EXPECT_EQ(swatchColour(app.control("颜色选择器3")), RGB(0xFF, 0x00, 0x00));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// Each dialog starts in the folder used last in this session, by a dialog or
// by a dropped file: a file named there without its folder is found. A
// dialog closed with Esc changes nothing and says nothing.
TEST(CodeFiles, TheDialogsStartInTheFolderUsedLast) {
    const std::wstring first = scratchFolder(L"last-first"), second = scratchFolder(L"last-second");
    // A file of one name in both folders, each setting another colour.
    writeBytes(first + L"kept.css", ".skin-box-bd{background:#010203;}");
    writeBytes(second + L"kept.css", ".skin-box-bd{background:#0a0b0c;}");
    writeBytes(second + L"dropped.css", ".skin-box-bd{background:#0d0e0f;}");
    DeleteFileW((second + L"saved.css").c_str());
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    HWND status = app.control(navStatus);
    HWND p3 = app.control("颜色选择器3");

    struct Step {
        const char* what;
        std::function<void()> act;
        COLORREF colour;
    } steps[] = {
        {"opened by its full path", [&] {
             ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'O', Way::RightClick));
             ASSERT_NO_FATAL_FAILURE(answerFileDialog(app, L"从文件打开", first + L"kept.css"));
         }, RGB(0x01, 0x02, 0x03)},
        {"a file dropped from the other folder", [&] {
             ASSERT_NO_FATAL_FAILURE(dropFile(app, second + L"dropped.css"));
         }, RGB(0x0D, 0x0E, 0x0F)},
        {"opened by its name in the folder of the drop", [&] {
             ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'O', Way::ShiftF10));
             ASSERT_NO_FATAL_FAILURE(answerFileDialog(app, L"从文件打开", L"kept.css"));
         }, RGB(0x0A, 0x0B, 0x0C)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        SetWindowTextW(status, L"");
        ASSERT_NO_FATAL_FAILURE(step.act());
        EXPECT_EQ(statusOf(status), "已设置1项，21项未能识别：" + std::string(
            "所有分类背景颜色、所有分类文字颜色、一级分类文字颜色、三级分类背景颜色、一级滑过背景颜色、一级滑过文字颜色、"
            "所有滑过背景颜色、所有滑过文字颜色、二级分类背景颜色、二级分类文字颜色、二级滑过背景颜色、二级滑过文字颜色、"
            "三级分类文字颜色、三级滑过背景颜色、三级滑过文字颜色、激活以后背景颜色、激活以后文字颜色、所有分类下拉菜单按钮、"
            "一级分类下拉菜单按钮、导航宽度增加建议不超过20、2级分类栏多余空间设置0为取消多余"));
        EXPECT_EQ(swatchColour(p3), step.colour);
    }
    // Saved by its name alone: into that folder too.
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'F', Way::MenuKey));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(app, L"保存到文件", L"saved.css"));
    EXPECT_EQ(statusOf(status), "已保存到“saved.css”");
    EXPECT_EQ(readBytes(second + L"saved.css"), "\xEF\xBB\xBF" + text(box));

    // Closed with Esc: no box, the status line, the code and the colour as they were.
    const std::string code = text(box), said = text(status);
    for (WORD accessKey : {WORD('O'), WORD('F')}) {
        SCOPED_TRACE(accessKey == 'O' ? "open" : "save");
        ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, accessKey, Way::RightClick));
        ASSERT_NO_FATAL_FAILURE(cancelFileDialog(app, accessKey == 'O' ? L"从文件打开" : L"保存到文件"));
        caughtUpWith(box);
        const MessageBoxInfo shown = findMessageBox(app.processId(), 0);
        EXPECT_EQ(shown.window, nullptr) << "a box \"" << narrow(shown.text) << "\" after a cancel";
        if (shown.window) dismiss(shown);
        EXPECT_EQ(text(status), said);
        EXPECT_EQ(text(box), code);
        EXPECT_EQ(swatchColour(p3), RGB(0x0A, 0x0B, 0x0C));
    }
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// A save whose file another program holds open cannot replace it: the line
// says so, the file keeps its bytes and no temporary file is left beside it.
TEST(CodeFiles, ASaveThatCannotReplaceTheFileSaysSoAndLeavesIt) {
    const std::wstring folder = emptyScratchFolder(L"held");
    const std::string old = "/* kept by another program */";
    writeBytes(folder + L"held.css", old);
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control(navBox);
    click(app.control("按钮1"));
    ASSERT_TRUE(waitUntil([&] { return !text(box).empty(); }, 3000));
    HANDLE held = CreateFileW((folder + L"held.css").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_NO_FATAL_FAILURE(chooseInBoxMenu(box, 'F', Way::RightClick));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(app, L"保存到文件", folder + L"held.css", true));
    EXPECT_EQ(statusOf(app.control(navStatus)), "未能保存：无法写入“held.css”");
    CloseHandle(held);
    EXPECT_EQ(readBytes(folder + L"held.css"), old);
    EXPECT_EQ(entriesOf(folder), std::vector<std::wstring>{L"held.css"});
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// Files dropped on the window go to the page shown: UTF-16 with its mark and
// the ANSI code page (936 here), Chinese in the address; a binary file and a
// file another program holds open change nothing and say so, naming the file.
TEST(CodeFiles, DroppedFilesOpenOnThePageShownOrSayWhyNot) {
    const std::wstring folder = scratchFolder(L"dropped");
    App app;
    ASSERT_TRUE(app.started());
    switchToPage(app, 2);
    HWND box = app.control(bgBox);
    HWND address = app.control("编辑框6");
    HWND status = app.control(bgStatus);

    struct Good {
        const wchar_t* name;
        std::string address;
        std::function<std::string(const std::string&)> encode;
    } goods[] = {
        {L"utf16.css", "http://图片.example.com/背景 一.jpg", utf16WithMark},
        {L"gbk.txt", "http://店铺.example.com/固定背景.jpg", inCodePage936},
        // In code page 936 "图片" is CD BC C6 AC, which is well-formed UTF-8 too.
        {L"gbk-or-utf8.css", "http://img.example.com/图片.jpg", inCodePage936},
    };
    for (const Good& g : goods) {
        SCOPED_TRACE(narrow(g.name));
        writeBytes(folder + g.name, g.encode(backgroundRule(g.address)));
        SetWindowTextW(status, L"");
        ASSERT_NO_FATAL_FAILURE(dropFile(app, folder + g.name));
        EXPECT_EQ(statusOf(status), "已设置1项");
        EXPECT_EQ(text(address), g.address);
        EXPECT_EQ(text(box), backgroundRule(g.address));
    }
    const std::string kept = text(address);

    writeBytes(folder + L"picture.css", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    // No zero byte, but text in no encoding: 81 30 is neither UTF-8 nor code page 936.
    writeBytes(folder + L"garbled.css", "body{background-image:url(\x81\x30\x81\x30.jpg);}");
    // Exactly 16 MB is not too large (and a zero byte makes it no text); a byte more is.
    std::string sixteen(16u * 1024 * 1024, ' ');
    sixteen[0] = '\0';
    writeBytes(folder + L"sixteen.css", sixteen);
    writeBytes(folder + L"over16.css", sixteen + " ");
    sixteen = {};
    CreateDirectoryW((folder + L"folder.css").c_str(), nullptr);
    writeBytes(folder + L"locked.css", backgroundRule("http://other.jpg"));
    HANDLE held = CreateFileW((folder + L"locked.css").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    struct Bad {
        const wchar_t* name;
        const char* said;
    } bads[] = {
        {L"picture.css", "“picture.css”不是文本文件，未打开"},
        {L"garbled.css", "“garbled.css”不是文本文件，未打开"},
        {L"locked.css", "“locked.css”正被其他程序占用，未打开"},
        {L"sixteen.css", "“sixteen.css”不是文本文件，未打开"},
        {L"over16.css", "“over16.css”超过16 MB，未打开"},
        {L"folder.css", "“folder.css”无法读取，未打开"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(narrow(b.name));
        SetWindowTextW(status, L"");
        ASSERT_NO_FATAL_FAILURE(dropFile(app, folder + b.name));
        EXPECT_EQ(statusOf(status), b.said);
        EXPECT_EQ(text(address), kept);
        EXPECT_EQ(text(box), backgroundRule(kept));
    }
    CloseHandle(held);

    // On the navigation page the navigation box takes it.
    switchToPage(app, 1);
    writeBytes(folder + L"nav.css", ".all-cats .link{background:#0a0b0c;}");
    ASSERT_NO_FATAL_FAILURE(dropFile(app, folder + L"nav.css"));
    EXPECT_EQ(statusOf(app.control(navStatus)), "已设置1项，21项未能识别：" + std::string(
        "所有分类文字颜色、一级分类背景颜色、一级分类文字颜色、三级分类背景颜色、一级滑过背景颜色、一级滑过文字颜色、"
        "所有滑过背景颜色、所有滑过文字颜色、二级分类背景颜色、二级分类文字颜色、二级滑过背景颜色、二级滑过文字颜色、"
        "三级分类文字颜色、三级滑过背景颜色、三级滑过文字颜色、激活以后背景颜色、激活以后文字颜色、所有分类下拉菜单按钮、"
        "一级分类下拉菜单按钮、导航宽度增加建议不超过20、2级分类栏多余空间设置0为取消多余"));
    EXPECT_EQ(swatchColour(app.control("颜色选择器1")), RGB(0x0A, 0x0B, 0x0C));

    // The details page has no box to take it: a hint names the two pages by
    // their tabs, and nothing is set.
    switchToPage(app, 3);
    writeBytes(folder + L"other.css", ".all-cats .link{background:#0d0e0f;}");
    ASSERT_NO_FATAL_FAILURE(dropFile(app, folder + L"other.css"));
    const MessageBoxInfo hint = findMessageBox(app.processId());
    ASSERT_NE(hint.window, nullptr);
    EXPECT_EQ(narrow(hint.caption), "提示");
    EXPECT_EQ(narrow(hint.text),
              "这一页不能打开文件。请先切换到“导航CSS代码生成”或“固定背景代码生成”页，再把文件拖进窗口。");
    EXPECT_TRUE(dismiss(hint));
    switchToPage(app, 1);
    EXPECT_EQ(swatchColour(app.control("颜色选择器1")), RGB(0x0A, 0x0B, 0x0C));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}
