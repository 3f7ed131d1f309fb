/*
 * Checks the static control table that layout::controls returns, together with the bindings of
 * events to controls and the names in ui. The table must list each control once, with parents
 * before children and pages in order. Labels, pickers and status lines must lie where a reader and
 * a screen reader expect them. placeOnTab turns a place inside a group box into a place on the
 * tab, so controls with different parents can be compared. The scaling tests pin layout::scaled
 * and layout::centredIn to worked numbers for several DPIs and work areas.
 */
#include "ui/layout.h"

#include "app/bindings.h"
#include "ui/control_names.h"
#include "ui/scale.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Returns the names of the controls whose parent is parent, in table order. A page of -1 takes
// every page; any other value takes only that page.
std::vector<std::string> childrenOf(std::string_view parent, int page = -1) {
    std::vector<std::string> names;
    for (const layout::Control& c : layout::controls())
        if (parent == c.parent && (page < 0 || c.page == page)) names.emplace_back(c.name);
    return names;
}

} // namespace

TEST(Layout, NamesAndIdsAreUniqueAndParentsComeFirst) {
    std::set<std::string> seen;
    std::set<int> ids;
    const auto controls = layout::controls();
    ASSERT_FALSE(controls.empty());
    // The window comes first and is the only control without a parent to check.
    EXPECT_STREQ(controls[0].name, "窗口");
    EXPECT_EQ(controls[0].kind, layout::Kind::Window);
    for (const layout::Control& c : controls) {
        EXPECT_TRUE(seen.insert(c.name).second) << "duplicate name " << c.name;
        EXPECT_TRUE(ids.insert(c.id).second) << "duplicate ID " << c.id << " of " << c.name;
        if (&c == &controls[0]) continue;
        EXPECT_TRUE(seen.contains(c.parent)) << c.name << " comes before its parent " << c.parent;
        const layout::Control* parent = layout::find(c.parent);
        ASSERT_NE(parent, nullptr) << c.name;
        const bool onTab = parent->kind == layout::Kind::Tab;
        // Controls inside a group box have page 0 and take their page from the group box.
        EXPECT_EQ(c.page != 0, onTab) << c.name << ": only the tab control's children have a page";
        // find returns the table's own entry, so pointers from find and from controls() can be
        // compared.
        EXPECT_EQ(layout::find(c.name), &c);
    }
    // There are 18 pickers, so the 19th name is not found.
    EXPECT_EQ(layout::find("颜色选择器19"), nullptr);
}

TEST(Layout, PagesHoldTheirControlsInLayoutOrder) {
    ASSERT_EQ(layout::tabCaptions().size(), 3u);
    EXPECT_STREQ(layout::tabCaptions()[0], "导航CSS代码生成");
    EXPECT_STREQ(layout::tabCaptions()[1], "固定背景代码生成");
    EXPECT_STREQ(layout::tabCaptions()[2], "软件详情");

    EXPECT_EQ(childrenOf("窗口"), std::vector<std::string>{"选择夹1"});
    // One list in which the pages follow each other.
    EXPECT_EQ(childrenOf("选择夹1"),
              (std::vector<std::string>{"透明标签29", "透明标签31", "透明标签1", "颜色选择器1", "颜色选择器2",
                                        "编辑框1", "按钮1", "按钮2", "分组框1", "按钮6", "按钮5", "编辑框7",
                                        "透明标签38", "透明标签35", "透明标签34", "编辑框6", "透明标签33", "图片框3",
                                        "透明标签32", "透明标签30", "图片框2", "图片框1", "分组框3", "分组框2"}));
    // The 24 children split into the first 9 on page 1, the next 13 on page 2 and the last 2 on
    // page 3.
    EXPECT_EQ(childrenOf("选择夹1", 1).size(), 9u);
    EXPECT_EQ(childrenOf("选择夹1", 2).size(), 13u);
    EXPECT_EQ(childrenOf("选择夹1", 3), (std::vector<std::string>{"分组框3", "分组框2"}));

    EXPECT_EQ(childrenOf("分组框1"),
              (std::vector<std::string>{
                  "透明标签26", "透明标签25", "透明标签24", "透明标签23", "外形框5", "外形框4", "外形框2",
                  "外形框1", "透明标签28", "编辑框5", "按钮4", "按钮3", "透明标签22", "编辑框4", "透明标签21",
                  "编辑框3", "编辑框2", "透明标签20", "透明标签19", "颜色选择器18", "透明标签18", "颜色选择器17",
                  "透明标签17", "颜色选择器16", "颜色选择器15", "颜色选择器14", "颜色选择器5", "透明标签16",
                  "透明标签15", "透明标签14", "透明标签7", "颜色选择器13", "颜色选择器12", "透明标签13",
                  "透明标签12", "颜色选择器11", "透明标签9", "颜色选择器10", "透明标签5", "颜色选择器9",
                  "透明标签3", "颜色选择器8", "颜色选择器7", "透明标签11", "透明标签10", "颜色选择器6", "透明标签8",
                  "颜色选择器4", "透明标签6", "颜色选择器3", "透明标签4", "透明标签2", "透明标签37", "按钮7"}));
    EXPECT_EQ(childrenOf("分组框3"), (std::vector<std::string>{"透明标签36", "图片框5", "图片框4"}));
    EXPECT_EQ(childrenOf("分组框2"), std::vector<std::string>{"透明标签27"});
}

TEST(Layout, TileLabelsLieInsideAndAboveTheirTiles) {
    const std::pair<const char*, const char*> tiles[] = {
        {"外形框1", "透明标签23"}, {"外形框2", "透明标签24"}, {"外形框4", "透明标签25"}, {"外形框5", "透明标签26"}};
    for (auto [tileName, labelName] : tiles) {
        const layout::Control* tile = layout::find(tileName);
        const layout::Control* label = layout::find(labelName);
        ASSERT_TRUE(tile && label) << tileName;
        EXPECT_EQ(tile->kind, layout::Kind::ShapeBox);
        EXPECT_EQ(label->kind, layout::Kind::TransLabel);
        EXPECT_STREQ(tile->parent, label->parent);
        EXPECT_GE(label->x, tile->x) << labelName;
        EXPECT_GE(label->y, tile->y) << labelName;
        EXPECT_LE(label->x + label->width, tile->x + tile->width) << labelName;
        EXPECT_LE(label->y + label->height, tile->y + tile->height) << labelName;
        // Both pointers point into the same table, so pointer order is table order.
        EXPECT_LT(label, tile) << labelName << " must come first to lie above " << tileName;
    }
}

namespace {

// Where a control lies on the tab control: its page and its place in the
// tab's client area (a group box's children are placed in the group box).
struct PlaceOnTab {
    // The page as seen on the tab, with x and y in the tab's client area.
    int page, x, y;
};

// Starts from the control's own place and climbs while the parent is a group box, adding each
// box's offset and taking its page. The climb stops at the tab. For example, a control at (10, 20)
// in a group box at (5, 100) on page 1 comes out as page 1 at (15, 120).
PlaceOnTab placeOnTab(const layout::Control& c) {
    PlaceOnTab p{c.page, c.x, c.y};
    for (const layout::Control* parent = layout::find(c.parent); parent && parent->kind == layout::Kind::GroupBox;
         parent = layout::find(parent->parent)) {
        p.page = parent->page;
        p.x += parent->x;
        p.y += parent->y;
    }
    return p;
}

} // namespace

// A screen reader names each colour picker by the label a person reads in
// front of it: the nearest label starting left of it on its row (some reach
// under it), whatever that label's parent (the second picker sits on the tab,
// its label in the group box).
TEST(Layout, EachPickerIsNamedByTheNearestLabelToItsLeftOnItsRow) {
    int pickers = 0;
    for (const layout::Control& picker : layout::controls()) {
        if (picker.kind != layout::Kind::ColorPicker) continue;
        ++pickers;
        SCOPED_TRACE(picker.name);
        const PlaceOnTab at = placeOnTab(picker);
        const layout::Control* nearest = nullptr;
        for (const layout::Control& c : layout::controls()) {
            if (c.kind != layout::Kind::TransLabel) continue;
            const PlaceOnTab p = placeOnTab(c);
            // Only labels on the same page and row that start strictly left of the picker count.
            if (p.page != at.page || p.y != at.y || p.x >= at.x) continue;
            // The label with the largest x wins; on a tie, the first one in the table stays.
            if (!nearest || p.x > placeOnTab(*nearest).x) nearest = &c;
        }
        ASSERT_NE(nearest, nullptr);
        ASSERT_NE(picker.labelledBy, nullptr);
        EXPECT_STREQ(picker.labelledBy, nearest->name);
        // The screen reader name is the label's text, and it must not be empty.
        EXPECT_EQ(layout::nameForScreenReader(picker), nearest->text);
        EXPECT_FALSE(layout::nameForScreenReader(picker).empty());
    }
    // Confirms that all 18 pickers were checked.
    EXPECT_EQ(pickers, 18);
}

// The status lines start empty, lie on the page of their box, and cover no
// other control there (the group box they sit in aside).
TEST(Layout, StatusLinesLieOnTheirBoxesPagesOverNoOtherControl) {
    for (auto [lineName, boxName] : {std::pair{ui::navigationStatusLine, ui::navigationCssBox},
                                     std::pair{ui::backgroundStatusLine, ui::backgroundCssBox}}) {
        SCOPED_TRACE(lineName);
        const layout::Control* line = layout::find(lineName);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->status);
        EXPECT_STREQ(line->text, "");
        const PlaceOnTab at = placeOnTab(*line);
        EXPECT_EQ(at.page, placeOnTab(*layout::find(boxName)).page);
        for (const layout::Control& c : layout::controls()) {
            // The line itself and the containers it lies in are left out.
            if (&c == line || c.kind == layout::Kind::GroupBox || c.kind == layout::Kind::Window ||
                c.kind == layout::Kind::Tab)
                continue;
            const PlaceOnTab p = placeOnTab(c);
            if (p.page != at.page) continue;
            // Two rectangles are apart when one lies wholly right of, left of, below or above the
            // other. Edges that only touch count as apart.
            const bool apart = p.x >= at.x + line->width || at.x >= p.x + c.width || p.y >= at.y + line->height ||
                               at.y >= p.y + c.height;
            EXPECT_TRUE(apart) << "over " << c.name;
        }
    }
    int statusLines = 0;
    // Adding the bool counts the controls flagged as status lines.
    for (const layout::Control& c : layout::controls()) statusLines += c.status;
    EXPECT_EQ(statusLines, 2);
}

TEST(Layout, EveryBoundControlExistsWithAKindThatHasTheEvent) {
    using bindings::Event;
    std::set<std::pair<std::string, Event>> pairs;
    for (const bindings::Binding& b : bindings::all()) {
        // Each pair of control and event is bound at most once, and find returns that binding's
        // handler.
        EXPECT_TRUE(pairs.emplace(b.control, b.event).second) << "bound twice: " << b.control;
        EXPECT_EQ(bindings::find(b.control, b.event), b.handler) << b.control;
        const layout::Control* c = layout::find(b.control);
        ASSERT_NE(c, nullptr) << b.control;
        // Each event may only be bound to a control kind that can raise it.
        switch (b.event) {
        case Event::Created: EXPECT_EQ(c->kind, layout::Kind::Window) << b.control; break;
        case Event::Clicked: EXPECT_EQ(c->kind, layout::Kind::Button) << b.control; break;
        case Event::MouseMoved:
            EXPECT_TRUE(c->kind == layout::Kind::Window || c->kind == layout::Kind::ShapeBox) << b.control;
            break;
        case Event::LeftButtonDown:
            EXPECT_TRUE(c->kind == layout::Kind::TransLabel || c->kind == layout::Kind::PicBox) << b.control;
            break;
        // A setting changed: a picker's colour or a box's text.
        case Event::Changed:
            EXPECT_TRUE(c->kind == layout::Kind::ColorPicker || c->kind == layout::Kind::EditBox) << b.control;
            break;
        // The commands on the code in a box belong to the output boxes, which list them in their menus.
        case Event::SetFromCode:
        case Event::SaveToFile:
        case Event::OpenFromFile:
        case Event::PreviewInBrowser:
        case Event::UndoSettings:
        case Event::FileDropped:
            EXPECT_TRUE(c->kind == layout::Kind::EditBox && c->multiLine) << b.control;
            break;
        }
    }
    // Each output box has all six commands.
    for (const char* box : {"编辑框1", "编辑框7"})
        for (Event e : {Event::SetFromCode, Event::SaveToFile, Event::OpenFromFile, Event::PreviewInBrowser,
                        Event::UndoSettings, Event::FileDropped})
            EXPECT_TRUE(pairs.contains({box, e})) << box;
    // The preview's button, and the 22 settings and the output box it follows.
    EXPECT_EQ(pairs.size(), 28u + 1u + 23u);
    // Pairs that are not bound give nullptr.
    EXPECT_EQ(bindings::find("按钮1", Event::LeftButtonDown), nullptr);
    EXPECT_EQ(bindings::find("透明标签23", Event::MouseMoved), nullptr);
}

// The names the code uses stand for controls of the right kind, and those that
// carry a text are the ones their name says (a swapped constant shows here).
TEST(Layout, EachNameOfTheCodeIsAControlOfItsKindWithItsText) {
    using layout::Kind;
    // A name from ui, with the kind and text its control must have.
    struct Case {
        const char* name;
        Kind kind;
        const char* text; // nullptr: no text to compare
    };
    const Case cases[] = {
        {ui::mainWindow, Kind::Window, "QuorvelV1.2"},
        {ui::pageTabs, Kind::Tab, nullptr},
        {ui::generateNavigationButton, Kind::Button, "CSS生成"},
        {ui::copyNavigationButton, Kind::Button, "一键复制"},
        {ui::navigationCssBox, Kind::EditBox, ""},
        {ui::generateBackgroundButton, Kind::Button, "CSS生成"},
        {ui::copyBackgroundButton, Kind::Button, "一键复制"},
        {ui::backgroundCssBox, Kind::EditBox, ""},
        {ui::backgroundAddressBox, Kind::EditBox, ""},
        {ui::allCatsIconAddressBox, Kind::EditBox, "http://XX.png"},
        {ui::level1IconAddressBox, Kind::EditBox, "http://XX.gif"},
        {ui::menuSidePaddingBox, Kind::EditBox, ""},
        {ui::level2BottomSpaceBox, Kind::EditBox, ""},
        {ui::allCatsPreviewTile, Kind::ShapeBox, nullptr},
        {ui::level1PreviewTile, Kind::ShapeBox, nullptr},
        {ui::level2PreviewTile, Kind::ShapeBox, nullptr},
        {ui::level3PreviewTile, Kind::ShapeBox, nullptr},
        {ui::allCatsPreviewLabel, Kind::TransLabel, "所有分类"},
        {ui::level1PreviewLabel, Kind::TransLabel, "一级分类"},
        {ui::level2PreviewLabel, Kind::TransLabel, "二级分类"},
        {ui::level3PreviewLabel, Kind::TransLabel, "三级分类"},
        {ui::shopButton, Kind::Button, "作者店铺"},
        {ui::contactButton, Kind::Button, "作者QQ"},
        {ui::updateLink, Kind::TransLabel, "检查更新"},
        {ui::contactLink, Kind::TransLabel, "我要出现在这里?"},
        {ui::forumBanner, Kind::PicBox, nullptr},
        {ui::shopBanner, Kind::PicBox, nullptr},
        {ui::navigationStatusLine, Kind::TransLabel, ""},
        {ui::backgroundStatusLine, Kind::TransLabel, ""},
    };
    for (const Case& c : cases) {
        const layout::Control* control = layout::find(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->kind, c.kind) << c.name;
        // A nullptr text skips the comparison, for controls whose text does not matter here.
        if (c.text) {
            EXPECT_STREQ(control->text, c.text) << c.name;
        }
    }
    // The integer boxes are the two pixel settings.
    EXPECT_GT(layout::find(ui::menuSidePaddingBox)->integerLimit, 0);
    EXPECT_GT(layout::find(ui::level2BottomSpaceBox)->integerLimit, 0);
}

TEST(Scaling, EdgesScaleLikeMulDivAndNeighboursStillTouch) {
    struct Row {
        layout::Box box;
        int dpi;
        layout::Box expected;
    };
    // At 120 DPI, 764 becomes 955 and 533 becomes 666.25, kept as 666; at 192 every value doubles.
    // In the last row, the left edge -3 becomes -4.5, kept as -5, and the right edge -1 becomes
    // -2, so the width is 3. The top 5 becomes 8 and the bottom 6 becomes 9, so the height is 1.
    const Row rows[] = {
        {{0, 0, 764, 533}, 96, {0, 0, 764, 533}},
        {{0, 0, 764, 533}, 144, {0, 0, 1146, 800}}, // 799.5 rounds up
        {{0, 0, 764, 533}, 120, {0, 0, 955, 666}},
        {{0, 0, 764, 533}, 192, {0, 0, 1528, 1066}},
        // A size is the difference of the scaled edges, not the scaled size:
        // 3 at 144 DPI is 4.5, but from 1 to 4 the edges are 2 (1.5) and 6.
        {{1, 1, 3, 3}, 144, {2, 2, 4, 4}},
        {{-3, 5, 2, 1}, 144, {-5, 8, 3, 1}},
    };
    for (const Row& row : rows) EXPECT_EQ(layout::scaled(row.box, row.dpi), row.expected) << row.dpi;

    // Every pair of controls that touch at 96 DPI touches at each scale.
    int touching = 0;
    // Each edge is scaled on its own, so a shared edge value has a single scaled value. Counting
    // the pairs shows the check actually ran on some.
    for (int dpi : {120, 144, 168, 192}) {
        for (const layout::Control& a : layout::controls()) {
            for (const layout::Control& b : layout::controls()) {
                // Only controls with the same parent and page share a coordinate space.
                if (&a == &b || std::string_view(a.parent) != b.parent || a.page != b.page) continue;
                const layout::Box sa = layout::scaled({a.x, a.y, a.width, a.height}, dpi);
                const layout::Box sb = layout::scaled({b.x, b.y, b.width, b.height}, dpi);
                if (a.x + a.width == b.x) {
                    ++touching;
                    EXPECT_EQ(sa.x + sa.width, sb.x) << a.name << " | " << b.name << " @" << dpi;
                }
                if (a.y + a.height == b.y) {
                    ++touching;
                    EXPECT_EQ(sa.y + sa.height, sb.y) << a.name << " / " << b.name << " @" << dpi;
                }
            }
        }
    }
    EXPECT_GT(touching, 0) << "the layout has neighbours that touch (the preview tiles)";
}

TEST(Scaling, TheWindowIsCentredInTheWorkAreaWithItsCaptionAlwaysOnScreen) {
    struct Row {
        layout::Box work;
        int width, height;
        int x, y;
    };
    // x is the work area's left plus half the spare width, and y is its top plus half the spare
    // height, rounded down. For example, (1280 - 764) / 2 = 258, and (1024 - 533) / 2 = 245.5
    // gives 245. A window taller than the work area starts at its top, and one wider starts at its
    // left. On the left monitor, x is -1920 + 578 = -1342.
    const Row rows[] = {
        {{0, 0, 1280, 1024}, 764, 533, 258, 245},    // 100 % on the test screen
        {{0, 0, 1920, 1040}, 1146, 800, 387, 120},   // 150 %, a taskbar below
        {{0, 40, 1920, 1040}, 1146, 800, 387, 160},  // the taskbar above
        {{0, 0, 1920, 1040}, 1528, 1066, 196, 0},    // 200 %: taller than the work area
        {{-1920, 0, 1920, 1040}, 764, 533, -1342, 253}, // a monitor left of the primary
        {{0, 0, 1366, 728}, 1528, 1066, 0, 0},       // larger both ways
    };
    for (const Row& row : rows) {
        const layout::Box place = layout::centredIn(row.work, row.width, row.height);
        EXPECT_EQ(place, (layout::Box{row.x, row.y, row.width, row.height})) << row.width << "x" << row.height;
    }
}
