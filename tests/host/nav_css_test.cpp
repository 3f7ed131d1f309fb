/*
 * Tests navigationCss, which turns a NavStyle's colour and text slots into twenty-five CSS rules,
 * each ending in CR LF. It also tests the handler bound to clicking 按钮1, which builds that text
 * from the form's colour pickers and boxes 编辑框2 to 编辑框5 and writes it into 编辑框1. startingCss is
 * the expected text at starting values, and line() picks out one rule so later tests can check a
 * single slot. The tests run from the pure function, through the click's side effects, to which
 * picker or box feeds which line.
 */
#include "css/nav_css.h"
#include "design.h"

#include "app/bindings.h"
#include "platform/host/host_form.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The twenty-five rules at the window's starting values, written out by hand.
const std::string startingCss =
    ".skin-box-bd .menu-list .link{background:#000000;}\r\n"
    ".skin-box-bd .menu-list{background:#000000;}\r\n"
    ".skin-box-bd{background:#000000;}\r\n"
    ".all-cats .link{background:#000000;}\r\n"
    ".menu-list .menu .title{color:#000000;}\r\n"
    ".all-cats .link .title{color:#000000;}\r\n"
    ".popup-content{background:#000000;}\r\n"
    ".popup-content .cat-name{color:#000000;}\r\n"
    ".popup-content .cats-tree .snd-pop-inner{background:#000000;}\r\n"
    ".popup-content .cats-tree .snd-pop-inner .cat-name{color:#000000;}\r\n"
    ".menu-list .menu-hover .link{background:#000000;}\r\n"
    ".menu-list .menu-hover .title{color:#000000;}\r\n"
    ".all-cats-hover .link{background:#000000;}\r\n"
    ".all-cats-hover .link .title{color:#000000;}\r\n"
    ".popup-content .cats-tree .cat-hd-hover{background:#000000;}\r\n"
    ".popup-content .cat-hd-hover .cat-name{color:#000000;}\r\n"
    ".popup-content .cats-tree .snd-cat-hd-hover{background:#000000;}\r\n"
    ".popup-content .cats-tree .snd-cat-hd-hover .cat-name{color:#000000;}\r\n"
    ".skin-box-bd .menu-list .menu-selected .link{background:#000000;}\r\n"
    ".skin-box-bd .menu-list .menu-selected .link .title{background:none;color:#000000;}\r\n"
    ".popup-inner .cats-tree .fst-cat{border-top:solid 1px #000000;}\r\n"
    ".popup-content .cats-tree{margin:0 0 px 0;}\r\n"
    ".all-cats .link .popup-icon{background:url(http://XX.png);}\r\n"
    ".menu-list .link .popup-icon{background:url(http://XX.gif);}\r\n"
    ".menu-list .menu{margin:0;padding:0px px;}\r\n";

// Line n (from 1) of a CR LF text, without its line end.
std::string line(const std::string& text, int n) {
    // For n = 1 the loop does not run, and the substring ends at the first CR LF.
    std::size_t start = 0;
    // Each step moves start just past the next CR LF (two characters).
    for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
    // The length is the distance from start to the following CR LF, so the line end is left out.
    return text.substr(start, text.find("\r\n", start) - start);
}

// Looks up the handler bound to clicking 按钮1 and runs it with the form and the control name, as
// the links tests do.
void clickGenerate(host::HostForm& form) { bindings::find("按钮1", bindings::Event::Clicked)(form, "按钮1"); }

} // namespace

TEST(NavigationCss, BlackStyleWithPlaceholderAddressesGivesTheTwentyFiveRules) {
    // The expected text is measured against design::generatedNavigationLength first, so a change
    // to either the text or the constant shows here.
    ASSERT_EQ(startingCss.size(), design::generatedNavigationLength);
    NavStyle style; // every colour black, every text empty
    // Only the two icon slots get text; the empty bottom space and padding slots leave a bare "px"
    // in rules 22 and 25.
    style.setText(NavSlot::allCatsIconUrl, "http://XX.png");
    style.setText(NavSlot::level1IconUrl, "http://XX.gif");
    const std::string css = navigationCss(style);
    EXPECT_EQ(css, startingCss);
    // Twenty-five lines, each with its own CR LF, nothing before the first or after the last.
    std::size_t lineEnds = 0;
    // The search restarts two characters past each match, so each CR LF is counted once.
    for (std::size_t at = css.find("\r\n"); at != std::string::npos; at = css.find("\r\n", at + 2)) ++lineEnds;
    EXPECT_EQ(lineEnds, 25u);
    // The last rule is closed and ends with its own CR LF.
    EXPECT_TRUE(css.ends_with(";}\r\n"));
}

TEST(NavigationCss, GenerateAtTheWindowsStartReplacesTheBoxAndDoesNothingElse) {
    host::HostForm form;
    // The box starts with text that includes a line end, and the click must discard all of it.
    form.setBoxText("编辑框1", "typed before\r\nby the user");
    clickGenerate(form);
    EXPECT_EQ(form.boxText("编辑框1"), startingCss);
    clickGenerate(form); // the box is replaced, not appended to
    EXPECT_EQ(form.boxText("编辑框1"), startingCss);
    // One write per click, to the output box alone; no message, no clipboard.
    EXPECT_EQ(form.effects(), (std::vector<std::string>{"setText 编辑框1", "setText 编辑框1"}));
    EXPECT_TRUE(form.messages.empty());
    EXPECT_FALSE(form.clipboard);
}

TEST(NavigationCss, EachPickerFeedsItsOwnLines) {
    // For example, picker 3 holds rgb(3, 0xA3, 0x50) and is written as #03a350: red first, two
    // lowercase hex digits per byte.
    host::HostForm form;
    // Picker k holds red k, green 0xA0 + k, blue 0x50: a swapped picker or a
    // swapped byte order shows in the text.
    for (int k = 1; k <= 18; ++k)
        form.setPickerColour("颜色选择器" + std::to_string(k), rgb(k, 0xA0 + k, 0x50));
    // Box 2 feeds rule 23's icon address, box 3 rule 24's, box 4 the side padding in rule 25, and
    // box 5 the bottom space in rule 22.
    form.setBoxText("编辑框2", "http://a.png");
    form.setBoxText("编辑框3", "http://b.gif");
    form.setBoxText("编辑框4", "7");
    form.setBoxText("编辑框5", "12");
    clickGenerate(form);
    // Picker 3 feeds rules 1 to 3, and picker 10 feeds both rule 7 and rule 21's border.
    EXPECT_EQ(form.boxText("编辑框1"),
              ".skin-box-bd .menu-list .link{background:#03a350;}\r\n"
              ".skin-box-bd .menu-list{background:#03a350;}\r\n"
              ".skin-box-bd{background:#03a350;}\r\n"
              ".all-cats .link{background:#01a150;}\r\n"
              ".menu-list .menu .title{color:#04a450;}\r\n"
              ".all-cats .link .title{color:#02a250;}\r\n"
              ".popup-content{background:#0aaa50;}\r\n"
              ".popup-content .cat-name{color:#0bab50;}\r\n"
              ".popup-content .cats-tree .snd-pop-inner{background:#05a550;}\r\n"
              ".popup-content .cats-tree .snd-pop-inner .cat-name{color:#0eae50;}\r\n"
              ".menu-list .menu-hover .link{background:#06a650;}\r\n"
              ".menu-list .menu-hover .title{color:#07a750;}\r\n"
              ".all-cats-hover .link{background:#08a850;}\r\n"
              ".all-cats-hover .link .title{color:#09a950;}\r\n"
              ".popup-content .cats-tree .cat-hd-hover{background:#0cac50;}\r\n"
              ".popup-content .cat-hd-hover .cat-name{color:#0dad50;}\r\n"
              ".popup-content .cats-tree .snd-cat-hd-hover{background:#0faf50;}\r\n"
              ".popup-content .cats-tree .snd-cat-hd-hover .cat-name{color:#10b050;}\r\n"
              ".skin-box-bd .menu-list .menu-selected .link{background:#11b150;}\r\n"
              ".skin-box-bd .menu-list .menu-selected .link .title{background:none;color:#12b250;}\r\n"
              ".popup-inner .cats-tree .fst-cat{border-top:solid 1px #0aaa50;}\r\n"
              ".popup-content .cats-tree{margin:0 0 12px 0;}\r\n"
              ".all-cats .link .popup-icon{background:url(http://a.png);}\r\n"
              ".menu-list .link .popup-icon{background:url(http://b.gif);}\r\n"
              ".menu-list .menu{margin:0;padding:0px 7px;}\r\n");

    // Nothing is remembered: a picker changed between two clicks shows in the next text.
    form.setPickerColour("颜色选择器3", rgb(0x99, 0x66, 0x33));
    // Only picker 3 changed, so rules 1 and 3 now read #996633, which shows the click reads the
    // pickers again each time.
    clickGenerate(form);
    EXPECT_EQ(line(form.boxText("编辑框1"), 1), ".skin-box-bd .menu-list .link{background:#996633;}");
    EXPECT_EQ(line(form.boxText("编辑框1"), 3), ".skin-box-bd{background:#996633;}");
}

TEST(NavigationCss, TextSlotsGoInVerbatim) {
    struct Case {
        NavSlot slot;
        const char* value;
        int line;
        const char* expected;
    };
    using enum NavSlot;
    // Each value goes into its rule unchanged: a negative number, an empty text, a stray ')' and
    // quotes, and ';}' with non-ASCII characters all appear as given.
    const Case cases[] = {
        {level2BottomSpace, "10", 22, ".popup-content .cats-tree{margin:0 0 10px 0;}"},
        {menuSidePadding, "-5", 25, ".menu-list .menu{margin:0;padding:0px -5px;}"},
        {level2BottomSpace, "", 22, ".popup-content .cats-tree{margin:0 0 px 0;}"},
        {menuSidePadding, "", 25, ".menu-list .menu{margin:0;padding:0px px;}"},
        {allCatsIconUrl, "", 23, ".all-cats .link .popup-icon{background:url();}"},
        {level1IconUrl, "a b).png", 24, ".menu-list .link .popup-icon{background:url(a b).png);}"},
        {allCatsIconUrl, "http://图片.cn/\"x\" ;}.png", 23,
         ".all-cats .link .popup-icon{background:url(http://图片.cn/\"x\" ;}.png);}"},
    };
    // A fresh style per case keeps every other slot at its default, so only the slot under test
    // differs.
    for (const Case& c : cases) {
        NavStyle style;
        style.setText(c.slot, c.value);
        EXPECT_EQ(line(navigationCss(style), c.line), c.expected) << c.value;
    }
}

TEST(NavigationCss, ColourSlotsAndTextSlotsAreKeptApart) {
    // The text slots' values do not leak into colours, nor the other way round.
    NavStyle style;
    style.setColour(NavSlot::selectedText, rgb(1, 2, 3));
    style.setText(NavSlot::allCatsIconUrl, "u");
    EXPECT_EQ(style.colour(NavSlot::selectedText), rgb(1, 2, 3));
    // An unset colour slot reads as 0 and is written as #000000; an unset text slot reads as
    // empty.
    EXPECT_EQ(style.colour(NavSlot::allCatsBackground), 0u);
    EXPECT_EQ(style.text(NavSlot::allCatsIconUrl), "u");
    EXPECT_EQ(style.text(NavSlot::level2BottomSpace), "");
    const std::string css = navigationCss(style);
    // selectedText feeds rule 20, where rgb(1, 2, 3) is written as #010203.
    EXPECT_EQ(line(css, 20), ".skin-box-bd .menu-list .menu-selected .link .title{background:none;color:#010203;}");
    EXPECT_EQ(line(css, 23), ".all-cats .link .popup-icon{background:url(u);}");
    // Rule 1, fed by a colour slot left unset, stays black.
    EXPECT_EQ(line(css, 1), ".skin-box-bd .menu-list .link{background:#000000;}");
}
