// What a screen reader finds on every control of the three pages, asked from
// this process as a screen reader asks: the object of each control's window
// (AccessibleObjectFromWindow) and the object under a point of it
// (AccessibleObjectFromPoint). The walk takes every control the program's
// layout has, so a control added later is walked too; what each must say is
// written out here from the design.
#include "design.h"
#include "driver.h"

#include "ui/layout.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>

using namespace driver;

namespace {

// What a screen reader must hear of a control: every control that is not a
// plain label (a label is static text named by its text, as design.h gives it).
// Wine's standard objects know no push button or tab list and call them
// client areas; Windows' know both.
struct Spoken {
    const char* control;
    long role;
    const char* name;
    long roleUnderWine = 0; // 0: the same
    // A picture: what its description must speak of, from the design's account of it.
    const char* shows = nullptr;
};

const std::string addressLabel = design::addressLabel;

const Spoken spoken[] = {
    {"窗口", ROLE_SYSTEM_CLIENT, "QuorvelV1.2"},
    {"选择夹1", ROLE_SYSTEM_PAGETABLIST, "功能页面", ROLE_SYSTEM_CLIENT},
    // Page 1, on the tab control.
    {"透明标签29", ROLE_SYSTEM_LINK, "检查更新"},
    {"颜色选择器1", ROLE_SYSTEM_COMBOBOX, "所有分类背景颜色"},
    {"颜色选择器2", ROLE_SYSTEM_COMBOBOX, "所有分类文字颜色"},
    {"编辑框1", ROLE_SYSTEM_TEXT, "导航CSS代码"},
    {"按钮1", ROLE_SYSTEM_PUSHBUTTON, "CSS生成", ROLE_SYSTEM_CLIENT},
    {"按钮2", ROLE_SYSTEM_PUSHBUTTON, "一键复制", ROLE_SYSTEM_CLIENT},
    {"分组框1", ROLE_SYSTEM_GROUPING, "导航样式设置"},
    // The colour grid: each picker by the label in front of it.
    {"颜色选择器3", ROLE_SYSTEM_COMBOBOX, "一级分类背景颜色"},
    {"颜色选择器4", ROLE_SYSTEM_COMBOBOX, "一级分类文字颜色"},
    {"颜色选择器6", ROLE_SYSTEM_COMBOBOX, "一级滑过背景颜色"},
    {"颜色选择器7", ROLE_SYSTEM_COMBOBOX, "一级滑过文字颜色"},
    {"颜色选择器8", ROLE_SYSTEM_COMBOBOX, "所有滑过背景颜色"},
    {"颜色选择器9", ROLE_SYSTEM_COMBOBOX, "所有滑过文字颜色"},
    {"颜色选择器17", ROLE_SYSTEM_COMBOBOX, "激活以后背景颜色"},
    {"颜色选择器10", ROLE_SYSTEM_COMBOBOX, "二级分类背景颜色"},
    {"颜色选择器11", ROLE_SYSTEM_COMBOBOX, "二级分类文字颜色"},
    {"颜色选择器12", ROLE_SYSTEM_COMBOBOX, "二级滑过背景颜色"},
    {"颜色选择器13", ROLE_SYSTEM_COMBOBOX, "二级滑过文字颜色"},
    {"颜色选择器5", ROLE_SYSTEM_COMBOBOX, "三级分类背景颜色"},
    {"颜色选择器14", ROLE_SYSTEM_COMBOBOX, "三级分类文字颜色"},
    {"颜色选择器15", ROLE_SYSTEM_COMBOBOX, "三级滑过背景颜色"},
    {"颜色选择器16", ROLE_SYSTEM_COMBOBOX, "三级滑过文字颜色"},
    {"颜色选择器18", ROLE_SYSTEM_COMBOBOX, "激活以后文字颜色"},
    // The preview tiles at the start: black, with white captions.
    {"外形框1", ROLE_SYSTEM_GRAPHIC, "预览：所有分类，背景 #000000，文字 #ffffff"},
    {"外形框2", ROLE_SYSTEM_GRAPHIC, "预览：一级分类，背景 #000000，文字 #ffffff"},
    {"外形框4", ROLE_SYSTEM_GRAPHIC, "预览：二级分类，背景 #000000，文字 #ffffff"},
    {"外形框5", ROLE_SYSTEM_GRAPHIC, "预览：三级分类，背景 #000000，文字 #ffffff"},
    // The boxes by the labels that say what they hold, and the link buttons.
    {"编辑框2", ROLE_SYSTEM_TEXT, "所有分类下拉菜单按钮"},
    {"编辑框3", ROLE_SYSTEM_TEXT, "一级分类下拉菜单按钮"},
    {"编辑框5", ROLE_SYSTEM_TEXT, "2级分类栏多余空间设置0为取消多余"},
    {"编辑框4", ROLE_SYSTEM_TEXT, "导航宽度增加建议不超过20"},
    {"按钮3", ROLE_SYSTEM_PUSHBUTTON, "作者店铺", ROLE_SYSTEM_CLIENT},
    {"按钮4", ROLE_SYSTEM_PUSHBUTTON, "作者QQ", ROLE_SYSTEM_CLIENT},
    // The status lines say nothing until a command of their box has run.
    {"透明标签37", ROLE_SYSTEM_STATICTEXT, ""},
    // Page 2.
    {"按钮6", ROLE_SYSTEM_PUSHBUTTON, "一键复制", ROLE_SYSTEM_CLIENT},
    {"按钮5", ROLE_SYSTEM_PUSHBUTTON, "CSS生成", ROLE_SYSTEM_CLIENT},
    {"编辑框7", ROLE_SYSTEM_TEXT, "背景CSS代码"},
    {"透明标签38", ROLE_SYSTEM_STATICTEXT, ""},
    {"编辑框6", ROLE_SYSTEM_TEXT, addressLabel.c_str()},
    // The instruction pictures by their captions.
    {"图片框3", ROLE_SYSTEM_GRAPHIC, "代码放在导航-显示设置区→", 0, "显示设置"},
    {"图片框2", ROLE_SYSTEM_GRAPHIC, "↓页面设置-页面背景色取消显示-背景图设置无", 0, "页面背景色"},
    {"图片框1", ROLE_SYSTEM_GRAPHIC, "↑样式管理", 0, "样式管理"},
    // Page 3: the groups by their captions, the banners and the label as links.
    {"分组框3", ROLE_SYSTEM_GROUPING, "友情链接"},
    {"分组框2", ROLE_SYSTEM_GROUPING, "软件详情说明"},
    {"透明标签36", ROLE_SYSTEM_LINK, "我要出现在这里?"},
    {"图片框5", ROLE_SYSTEM_LINK, "店铺设计论坛", 0, "论坛"},
    {"图片框4", ROLE_SYSTEM_LINK, "作者店铺", 0, "作者店铺"},
};

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

long expectedRole(const Spoken& s) { return underWine() && s.roleUnderWine ? s.roleUnderWine : s.role; }

// The role a control of a kind must have when the table above does not list it.
long roleOfKind(layout::Kind kind) {
    switch (kind) {
    case layout::Kind::Window: return ROLE_SYSTEM_CLIENT;
    case layout::Kind::Tab: return underWine() ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PAGETABLIST;
    case layout::Kind::GroupBox: return ROLE_SYSTEM_GROUPING;
    case layout::Kind::TransLabel: return ROLE_SYSTEM_STATICTEXT;
    case layout::Kind::ColorPicker: return ROLE_SYSTEM_COMBOBOX;
    case layout::Kind::EditBox: return ROLE_SYSTEM_TEXT;
    case layout::Kind::Button: return underWine() ? ROLE_SYSTEM_CLIENT : ROLE_SYSTEM_PUSHBUTTON;
    case layout::Kind::ShapeBox:
    case layout::Kind::PicBox: return ROLE_SYSTEM_GRAPHIC;
    }
    return 0;
}

const Spoken* listed(const char* control) {
    for (const Spoken& s : spoken)
        if (std::string(s.control) == control) return &s;
    return nullptr;
}

const design::Control* designed(const char* control) {
    for (const design::Control& c : design::controls)
        if (std::string(c.name) == control) return &c;
    return nullptr;
}

// The page a control is shown on: its own, or its group box's.
int pageOf(const layout::Control& c) {
    if (c.page > 0) return c.page;
    const layout::Control* parent = layout::find(c.parent);
    return parent ? pageOf(*parent) : 1;
}

// A point of the control where no other window lies above it, or false.
bool uncoveredPoint(HWND control, POINT& point) {
    const RECT r = screenRect(control);
    for (int row = 1; row < 16; ++row)
        for (int column = 1; column < 16; ++column) {
            point = {r.left + (r.right - r.left) * column / 16, r.top + (r.bottom - r.top) * row / 16};
            if (WindowFromPoint(point) == control) return true;
        }
    return false;
}

} // namespace

TEST(ScreenReader, EveryControlOfEveryPageHasItsRoleAndName) {
    App app;
    ASSERT_TRUE(app.started());
    for (const Spoken& s : spoken) EXPECT_NE(layout::find(s.control), nullptr) << s.control << " is gone";
    int walked = 0;
    for (int page = 1; page <= 3; ++page) {
        switchToPage(app, page);
        for (const layout::Control& c : layout::controls()) {
            if (pageOf(c) != page) continue;
            SCOPED_TRACE(c.name);
            HWND window = c.kind == layout::Kind::Window ? app.window() : app.control(c.name);
            ASSERT_NE(window, nullptr);
            const AccessibleReading r = readAccessible(window);
            ASSERT_EQ(r.result, S_OK);
            ++walked;
            if (const Spoken* s = listed(c.name)) {
                EXPECT_EQ(r.role, expectedRole(*s));
                EXPECT_EQ(r.name, s->name);
            } else {
                EXPECT_EQ(r.role, roleOfKind(c.kind));
                EXPECT_FALSE(r.name.empty()) << "a nameless " << layout::kindName(c.kind);
                const design::Control* d = designed(c.name);
                if (d && d->text) {
                    EXPECT_EQ(r.name, d->text);
                } else if (c.kind == layout::Kind::TransLabel || c.kind == layout::Kind::Button) {
                    EXPECT_EQ(r.name, text(window)) << "named by what it shows";
                }
            }
            if (c.kind == layout::Kind::PicBox) {
                EXPECT_FALSE(r.description.empty()) << "a picture says what it shows";
            }
            if (const Spoken* s = listed(c.name); s && s->shows) {
                EXPECT_NE(r.description.find(s->shows), std::string::npos) << r.description;
            }
            // Found under the pointer too, as the same object. The window's
            // client area is covered whole by the tab control.
            if (c.kind == layout::Kind::Window) continue;
            POINT p;
            ASSERT_TRUE(uncoveredPoint(window, p)) << "covered whole by other windows";
            const AccessibleReading at = readAccessibleAt(p);
            // Wine's own object for the window of a system edit box does not
            // hit-test (E_NOTIMPL), so the search from a point stops there;
            // Windows' does.
            if (underWine() && c.kind == layout::Kind::EditBox && !c.multiLine && at.result == E_NOTIMPL) continue;
            EXPECT_EQ(at.result, S_OK);
            EXPECT_EQ(at.window, window);
            // A point of the tab control finds one of its tabs on Windows, and
            // under Wine the system's own object for its window.
            if (c.kind != layout::Kind::Tab) {
                EXPECT_EQ(at.role, r.role);
                EXPECT_EQ(at.name, r.name);
            }
        }
    }
    EXPECT_GE(walked, static_cast<int>(std::size(design::controls)));
}

TEST(ScreenReader, APreviewTileSaysItsColoursAndIsHeardOnceWhenThePointerLightsIt) {
    App app;
    ASSERT_TRUE(app.started());
    HWND tile = app.control("外形框2");
    HWND otherTile = app.control("外形框1");
    HWND group = app.control("分组框1");
    // The mouse-over pair of the first-level tile (design: 颜色选择器6 and 7).
    ASSERT_TRUE(pickColourInDialog(app.processId(), app.control("颜色选择器6"), RGB(0xE4, 0x39, 0x3C)));
    ASSERT_TRUE(pickColourInDialog(app.processId(), app.control("颜色选择器7"), RGB(0xFF, 0xFF, 0xFF)));
    POINT bare;
    ASSERT_TRUE(uncoveredPoint(group, bare));
    // Over bare area every tile shows its normal pair: black on black, the pickers' start.
    const std::string normal = "预览：一级分类，背景 #000000，文字 #000000";
    moveTo(bare);
    EXPECT_TRUE(waitUntil([&] { return readAccessible(tile).name == normal; })) << readAccessible(tile).name;

    WinEventLog log(app.processId());
    ASSERT_TRUE(log.hooked());
    log.clear();
    // Into the tile beside its caption, then on over it.
    const RECT r = screenRect(tile);
    moveTo(r.left + atScale(8), r.top + atScale(16));
    EXPECT_TRUE(log.waitFor(EVENT_OBJECT_NAMECHANGE, tile, OBJID_CLIENT));
    EXPECT_EQ(readAccessible(tile).name, "预览：一级分类，背景 #e4393c，文字 #ffffff");
    moveTo(r.left + atScale(12), r.top + atScale(20));
    // Heard once, with its new colours whole, and no other tile heard.
    EXPECT_EQ(log.countAfter(800, EVENT_OBJECT_NAMECHANGE, tile, OBJID_CLIENT), 1);
    EXPECT_EQ(log.countAfter(0, EVENT_OBJECT_NAMECHANGE, otherTile, OBJID_CLIENT), 0);

    // Back over bare area: the normal pair again, and heard.
    log.clear();
    moveTo(bare);
    EXPECT_TRUE(log.waitFor(EVENT_OBJECT_NAMECHANGE, tile, OBJID_CLIENT));
    EXPECT_EQ(readAccessible(tile).name, normal);
}

