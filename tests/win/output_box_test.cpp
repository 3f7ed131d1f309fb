// The multi-line output boxes as a person uses them: typing and the editing
// keys, the clipboard keys, Tab in and out, selecting with the mouse, the
// context menu, the selection drawn only while the box has the focus, a
// megabyte-long rule that can still be scrolled and edited, and what a screen
// reader reads and hears of the boxes.
#include "driver.h"
#include "design.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

using namespace driver;

namespace {

struct Selection {
    size_t start, end;
    bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& s) { return out << s.start << ".." << s.end; }

Selection selectionOf(HWND box) {
    LRESULT r = SendMessageW(box, EM_GETSEL, 0, 0);
    return {LOWORD(r), HIWORD(r)};
}

// A screen point just right of the left edge of the character at `index`, so
// that a click there puts the caret before that character.
POINT pointOfCharacter(HWND box, size_t index) {
    LRESULT at = SendMessageW(box, EM_POSFROMCHAR, index, 0);
    POINT p{static_cast<short>(LOWORD(at)) + 1, static_cast<short>(HIWORD(at)) + 6};
    ClientToScreen(box, &p);
    return p;
}

void pressCtrl(WORD vk) { pressWith(VK_CONTROL, vk); }

// The pointer goes there first: under Wine a pointer warp while Shift is held
// resets the modifier state to what X reports.
void shiftClick(POINT p) {
    moveTo(p);
    key(VK_SHIFT, true);
    pause(50);
    leftDown();
    leftUp();
    key(VK_SHIFT, false);
    pause(60);
}

void chooseFromContextMenu(POINT at, WORD accessKey) {
    rightClick(at);
    ASSERT_TRUE(waitUntil([] { return openMenu() != nullptr; }, 3000));
    press(accessKey);
    ASSERT_TRUE(waitUntil([] { return openMenu() == nullptr; }, 3000));
    pause(300);
}

} // namespace

TEST(OutputBox, TypesEditsUndoesAndMovesLikeAnEditBox) {
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control("编辑框1");
    click(box);
    typeText(L"abc def");
    press(VK_RETURN);
    typeText(L"ghi");
    EXPECT_EQ(text(box), "abc def\r\nghi");
    press(VK_BACK);
    EXPECT_EQ(text(box), "abc def\r\ngh");
    // Ctrl+Z takes back the last step, a second Ctrl+Z takes back the undo.
    pressCtrl('Z');
    EXPECT_EQ(text(box), "abc def\r\nghi");
    pressCtrl('Z');
    EXPECT_EQ(text(box), "abc def\r\ngh");

    // Right at the end of a line goes to the start of the next, over its line break.
    pressCtrl(VK_HOME);
    press(VK_END);
    press(VK_RIGHT);
    EXPECT_TRUE(waitUntil([&] { return selectionOf(box) == Selection{9, 9}; }, 2000)) << selectionOf(box);
    press(VK_LEFT);
    EXPECT_TRUE(waitUntil([&] { return selectionOf(box) == Selection{7, 7}; }, 2000)) << selectionOf(box);

    pressCtrl(VK_HOME);
    pressCtrl(VK_RIGHT);
    EXPECT_EQ(selectionOf(box), (Selection{4, 4}));
    pressWith(VK_SHIFT, VK_END);
    EXPECT_EQ(selectionOf(box), (Selection{4, 7}));
    typeText(L"X");
    EXPECT_EQ(text(box), "abc X\r\ngh");
    press(VK_DOWN);
    press(VK_END);
    typeText(L"!");
    press(VK_HOME);
    press(VK_DELETE);
    EXPECT_EQ(text(box), "abc X\r\nh!");

    // The clipboard keys.
    setClipboardUnicode(L"");
    pressCtrl('A');
    pressCtrl('C');
    EXPECT_EQ(narrow(clipboardUnicode()), "abc X\r\nh!");
    pressCtrl('X');
    EXPECT_EQ(text(box), "");
    pressCtrl('V');
    pressCtrl('V');
    EXPECT_EQ(text(box), "abc X\r\nh!abc X\r\nh!");
    // The same with the other keys of an edit box: Ctrl+Insert copies,
    // Shift+Delete cuts, Shift+Insert pastes.
    setClipboardUnicode(L"");
    pressWith(VK_SHIFT, VK_HOME);
    pressCtrl(VK_INSERT);
    EXPECT_TRUE(waitUntil([] { return clipboardUnicode() == L"h!"; }, 2000)) << narrow(clipboardUnicode());
    setClipboardUnicode(L"");
    pressWith(VK_SHIFT, VK_DELETE);
    EXPECT_TRUE(waitUntil([&] { return text(box) == "abc X\r\nh!abc X\r\n"; }, 2000)) << text(box);
    EXPECT_EQ(narrow(clipboardUnicode()), "h!");
    pressWith(VK_SHIFT, VK_INSERT);
    pressWith(VK_SHIFT, VK_INSERT);
    EXPECT_TRUE(waitUntil([&] { return text(box) == "abc X\r\nh!abc X\r\nh!h!"; }, 2000)) << text(box);
    pressCtrl('Z');
    EXPECT_TRUE(waitUntil([&] { return text(box) == "abc X\r\nh!abc X\r\nh!"; }, 2000)) << text(box);

    // Tab goes on to the next tab stop; Shift+Tab comes back with the whole text selected.
    press(VK_TAB);
    EXPECT_EQ(focusedControl(app), app.control("按钮1"));
    pressWith(VK_SHIFT, VK_TAB);
    EXPECT_EQ(focusedControl(app), box);
    EXPECT_EQ(selectionOf(box), (Selection{0, 18}));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(OutputBox, TheMouseSelectsByDraggingWordsAndFromTheContextMenu) {
    App app;
    ASSERT_TRUE(app.started());
    click(app.control("按钮1"));
    HWND box = app.control("编辑框1");
    const std::string css = text(box);
    ASSERT_EQ(css.size(), design::generatedNavigationLength);
    // The first rule starts ".skin-box-bd .menu-list{...": drag from its first
    // character onto a character a few lines down.
    const size_t target = css.find("\r\n", 60) + 5;
    moveTo(pointOfCharacter(box, 0));
    leftDown();
    moveTo(pointOfCharacter(box, 20));
    moveTo(pointOfCharacter(box, target));
    leftUp();
    EXPECT_EQ(selectionOf(box), (Selection{0, target}));
    EXPECT_EQ(focusedControl(app), box);
    // Shift with a click moves the end of the selection.
    shiftClick(pointOfCharacter(box, 30));
    EXPECT_EQ(selectionOf(box), (Selection{0, 30}));

    // A double click takes the word under the pointer.
    const size_t skin = css.find("skin");
    doubleClick(pointOfCharacter(box, skin + 1));
    EXPECT_EQ(selectionOf(box), (Selection{skin, skin + 4}));

    // The context menu's "全选" selects everything; its "删除" takes it out.
    ASSERT_NO_FATAL_FAILURE(chooseFromContextMenu(centreOf(box), 'A'));
    EXPECT_EQ(selectionOf(box), (Selection{0, css.size()}));
    // (Selecting everything scrolled the caret at the end into view.)
    ASSERT_NO_FATAL_FAILURE(chooseFromContextMenu(centreOf(box), 'D'));
    EXPECT_TRUE(waitUntil([&] { return text(box).empty(); }, 3000));
    // And "撤消" brings it back.
    ASSERT_NO_FATAL_FAILURE(chooseFromContextMenu(centreOf(box), 'U'));
    EXPECT_TRUE(waitUntil([&] { return text(box) == css; }, 3000));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

TEST(OutputBox, TheSelectionShowsOnlyWhileTheBoxHasTheFocus) {
    App app;
    ASSERT_TRUE(app.started());
    click(app.control("按钮1"));
    HWND box = app.control("编辑框1");
    click(box);
    pressCtrl('A');
    pause(200);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(Snapshot(box).count(highlight), 1000);
    click(app.control("编辑框2"));
    pause(200);
    EXPECT_EQ(Snapshot(box).count(highlight), 0);
    // Back in the box, a click puts the caret down and Shift+Ctrl+End selects again.
    click(box);
    EXPECT_EQ(Snapshot(box).count(highlight), 0);
    key(VK_SHIFT, true);
    pressCtrl(VK_END);
    key(VK_SHIFT, false);
    pause(200);
    EXPECT_GT(Snapshot(box).count(highlight), 100);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// Page Down and Page Up move the caret by the lines the box shows, and the
// text scrolls with it.
TEST(OutputBox, PageDownAndPageUpMoveAPageOfLines) {
    App app;
    ASSERT_TRUE(app.started());
    click(app.control("按钮1"));
    HWND box = app.control("编辑框1");
    ASSERT_TRUE(waitUntil([&] { return text(box).size() == design::generatedNavigationLength; }));
    // The lines the box shows, from where it draws its first two lines.
    const LRESULT secondLine = SendMessageW(box, EM_LINEINDEX, 1, 0);
    const int top = static_cast<short>(HIWORD(SendMessageW(box, EM_POSFROMCHAR, 0, 0)));
    const int lineHeight = static_cast<short>(HIWORD(SendMessageW(box, EM_POSFROMCHAR, secondLine, 0))) - top;
    ASSERT_GT(lineHeight, 0);
    RECT client;
    GetClientRect(box, &client);
    const LRESULT page = (client.bottom - top) / lineHeight;
    const LRESULT lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(page, 2);
    ASSERT_GT(lines, page + 2) << "too few lines for a page";
    auto caretLine = [&] { return SendMessageW(box, EM_LINEFROMCHAR, selectionOf(box).end, 0); };
    auto firstShown = [&] { return SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0); };
    click(box);
    pressCtrl(VK_HOME);
    press(VK_RIGHT);
    ASSERT_TRUE(waitUntil([&] { return selectionOf(box) == Selection{1, 1}; }, 2000));
    press(VK_NEXT);
    EXPECT_TRUE(waitUntil([&] { return caretLine() == page; }, 2000)) << "on line " << caretLine();
    EXPECT_EQ(firstShown(), 1) << "the caret's line not brought into view";
    // A page further, or the last line where the text ends before.
    const LRESULT second = std::min(2 * page, lines - 1);
    press(VK_NEXT);
    EXPECT_TRUE(waitUntil([&] { return caretLine() == second; }, 2000)) << "on line " << caretLine();
    EXPECT_EQ(firstShown(), second - page + 1);
    press(VK_PRIOR);
    EXPECT_TRUE(waitUntil([&] { return caretLine() == second - page; }, 2000)) << "on line " << caretLine();
    press(VK_PRIOR);
    EXPECT_TRUE(waitUntil([&] { return caretLine() == 0; }, 2000)) << "on line " << caretLine();
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// Another program holds the clipboard: a cut takes nothing out of the box,
// as nothing of it reached the clipboard, and the clipboard keeps its text.
TEST(OutputBox, ACutWhileAnotherProgramHoldsTheClipboardKeepsTheText) {
    App app;
    ASSERT_TRUE(app.started());
    click(app.control("按钮1"));
    HWND box = app.control("编辑框1");
    ASSERT_TRUE(waitUntil([&] { return text(box).size() == design::generatedNavigationLength; }));
    const std::string css = text(box);
    setClipboardUnicode(L"left by someone else");
    click(box);
    const struct {
        const char* what;
        WORD modifier, key;
    } cuts[] = {{"Ctrl+X", VK_CONTROL, 'X'}, {"Shift+Delete", VK_SHIFT, VK_DELETE}};
    for (const auto& cut : cuts) {
        SCOPED_TRACE(cut.what);
        pressCtrl('A');
        ASSERT_TRUE(waitUntil([&] { return selectionOf(box) == Selection{0, css.size()}; }, 3000));
        {
            ClipboardHold hold;
            ASSERT_TRUE(hold.held());
            pressWith(cut.modifier, cut.key);
            // End is handled after the cut has given up: the selection goes.
            press(VK_END);
            EXPECT_TRUE(waitUntil([&] { return selectionOf(box).start == selectionOf(box).end; }, 5000));
        }
        EXPECT_EQ(text(box), css);
        EXPECT_EQ(narrow(clipboardUnicode()), "left by someone else");
    }
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// A rule of a megabyte wraps into tens of thousands of lines; the box must
// still answer at once, scroll to the caret and take typing at the end.
TEST(OutputBox, AMegabyteRuleCanBeScrolledAndEdited) {
    App app;
    ASSERT_TRUE(app.started());
    std::wstring address = L"http://";
    while (address.size() < (1u << 20)) address += L"abcdefghijklmnopqrstuvwxyz0123456789/";
    HWND icon = app.control("编辑框2");
    click(icon);
    press(VK_HOME);
    pressWith(VK_SHIFT, VK_END);
    paste(address);
    ASSERT_TRUE(waitUntil([&] { return SendMessageW(icon, WM_GETTEXTLENGTH, 0, 0) == LRESULT(address.size()); }, 20000));
    HWND box = app.control("编辑框1");
    // The wait's bound is the time the generation may take.
    click(app.control("按钮1"));
    ASSERT_TRUE(waitUntil([&] { return SendMessageW(box, WM_GETTEXTLENGTH, 0, 0) > LRESULT(address.size()); }, 3000))
        << "a megabyte's CSS did not reach the box within " << programTimeBound(3000) << " ms";
    const LRESULT lines = SendMessageW(box, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 20000);
    const LRESULT length = SendMessageW(box, WM_GETTEXTLENGTH, 0, 0);

    click(box);
    pressCtrl(VK_END);
    // A sent message may be answered before the key is taken from the queue.
    EXPECT_TRUE(waitUntil([&] { return SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0) > lines - 40; }, 2000));
    typeText(L"/*end*/");
    EXPECT_TRUE(waitUntil([&] { return SendMessageW(box, WM_GETTEXTLENGTH, 0, 0) == length + 7; }, 3000))
        << "typing at the end of a megabyte took longer than " << programTimeBound(3000) << " ms";
    const std::string all = text(box);
    EXPECT_EQ(all.substr(all.size() - 9), "\r\n/*end*/");

    // The wheel scrolls three lines a notch; Ctrl+Home goes back to the top.
    const LRESULT bottom = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0);
    moveTo(centreOf(box));
    wheel(2);
    EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), bottom - 6);
    pressCtrl(VK_HOME);
    EXPECT_EQ(SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// What a screen reader reads of the two boxes, asked from this process
// through Active Accessibility: each is editable text named by what it holds,
// its value is its text, and its focus and read-only states are as they are.
TEST(OutputBox, AScreenReaderReadsEachBoxByWhatItHoldsWithItsTextAndStates) {
    App app;
    ASSERT_TRUE(app.started());
    const struct {
        const char* box;
        const char* name;
        bool onFirstPage;
    } boxes[] = {{"编辑框1", "导航CSS代码", true}, {"编辑框7", "背景CSS代码", false}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.box);
        AccessibleReading r = readAccessible(app.control(b.box));
        ASSERT_EQ(r.result, S_OK) << std::hex << r.result;
        EXPECT_EQ(r.name, b.name);
        EXPECT_EQ(r.role, ROLE_SYSTEM_TEXT);
        EXPECT_EQ(r.value, "");
        EXPECT_EQ(r.state & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY),
                  STATE_SYSTEM_FOCUSABLE);
        EXPECT_EQ((r.state & STATE_SYSTEM_INVISIBLE) != 0, !b.onFirstPage);
    }

    HWND box = app.control("编辑框1");
    click(app.control("按钮1"));
    ASSERT_TRUE(waitUntil([&] { return text(box).size() == design::generatedNavigationLength; }));
    click(box);
    pressCtrl(VK_END);
    typeText(L"/*导航*/");
    AccessibleReading r = readAccessible(box);
    EXPECT_EQ(r.value, text(box));
    EXPECT_TRUE(r.value.ends_with("/*导航*/"));
    EXPECT_EQ(r.state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_READONLY), STATE_SYSTEM_FOCUSED);

    // Made read-only, the box says so and takes no typing, but still selects and copies.
    const std::string before = text(box);
    const int whiteBefore = Snapshot(box).count(RGB(255, 255, 255));
    SendMessageW(box, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(readAccessible(box).state & STATE_SYSTEM_READONLY, STATE_SYSTEM_READONLY);
    pause(200);
    EXPECT_LT(Snapshot(box).count(RGB(255, 255, 255)), whiteBefore / 10) << "a read-only box has a grey ground";
    typeText(L"x");
    press(VK_BACK);
    pressCtrl('A');
    setClipboardUnicode(L"");
    pressCtrl('X');
    EXPECT_EQ(narrow(clipboardUnicode()), "");
    pressCtrl('C');
    EXPECT_EQ(narrow(clipboardUnicode()), before);
    pressCtrl('V');
    EXPECT_EQ(text(box), before);
    SendMessageW(box, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(readAccessible(box).state & STATE_SYSTEM_READONLY, 0);
    pressCtrl(VK_END);
    typeText(L"x");
    EXPECT_EQ(text(box), before + "x");

    // Another control takes the focus; the background page's box shows with its page.
    click(app.control("编辑框2"));
    EXPECT_EQ(readAccessible(box).state & STATE_SYSTEM_FOCUSED, 0);
    switchToPage(app, 2);
    HWND background = app.control("编辑框7");
    click(app.control("编辑框6"));
    typeText(L"http://x.jpg");
    click(app.control("按钮5"));
    ASSERT_TRUE(waitUntil([&] { return !text(background).empty(); }));
    r = readAccessible(background);
    EXPECT_EQ(r.value, text(background));
    EXPECT_EQ(r.state & STATE_SYSTEM_INVISIBLE, 0);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}

// The events a screen reader follows a box by: a value change when the text
// changes, and the caret's location change at each move, with the system's
// caret where the box draws it.
TEST(OutputBox, AScreenReaderHearsOfEachTextChangeAndCaretMove) {
    App app;
    ASSERT_TRUE(app.started());
    HWND box = app.control("编辑框1");
    WinEventLog events(app.processId());
    ASSERT_TRUE(events.hooked());
    click(app.control("按钮1"));
    EXPECT_TRUE(events.waitFor(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT));

    // The caret at the start, after a word, and at the end, each announced
    // and each where the box places the character at the caret.
    click(box);
    const struct {
        const char* what;
        WORD key; // with Ctrl
    } moves[] = {{"Ctrl+Home", VK_HOME}, {"Ctrl+Right", VK_RIGHT}, {"Ctrl+End", VK_END}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        events.clear();
        pressCtrl(m.key);
        EXPECT_TRUE(events.waitFor(EVENT_OBJECT_LOCATIONCHANGE, box, OBJID_CARET));
        const size_t caret = selectionOf(box).end;
        const LRESULT at = SendMessageW(box, EM_POSFROMCHAR, caret, 0);
        const CaretPlace place = caretOf(box);
        EXPECT_EQ(place.window, box);
        EXPECT_EQ(place.rect.left, static_cast<short>(LOWORD(at)));
        EXPECT_EQ(place.rect.top, static_cast<short>(HIWORD(at)));
        // Moving the caret changes no text.
        EXPECT_EQ(events.countAfter(100, EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT), 0);
    }
    // A key that leaves the caret where it is tells nothing.
    events.clear();
    press(VK_END);
    EXPECT_EQ(events.countAfter(300, EVENT_OBJECT_LOCATIONCHANGE, box, OBJID_CARET), 0);
    // Typing changes the text and moves the caret; so does taking it back.
    const struct {
        const char* what;
        void (*edit)();
    } edits[] = {{"typing", [] { typeText(L"x"); }}, {"Ctrl+Z", [] { pressCtrl('Z'); }}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        events.clear();
        e.edit();
        EXPECT_TRUE(events.waitFor(EVENT_OBJECT_VALUECHANGE, box, OBJID_CLIENT));
        EXPECT_TRUE(events.waitFor(EVENT_OBJECT_LOCATIONCHANGE, box, OBJID_CARET));
    }
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(), 0);
}
