// The navigation module's preview, portable: which rule colours each part in
// each state, the sizes the boxes give, hit-testing and the keyboard's moves.
#include "ui/nav_module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace navmodule;
using enum NavSlot;

// Every colour slot a colour of its own, so a colour names its slot.
NavStyle distinctStyle() {
    NavStyle style;
    for (std::size_t i = 0; i < navColourSlotCount; ++i)
        style.setColour(static_cast<NavSlot>(i), rgb(0x10 + static_cast<unsigned>(i) * 11, 0x80, 0x40 + static_cast<unsigned>(i)));
    return style;
}

const Part* find(const Layout& l, PartKind kind, int index = 0) {
    for (const Part& p : l.parts)
        if (p.ref == PartRef{kind, index}) return &p;
    return nullptr;
}

// The fill a reader sees at a point: the last one drawn there.
std::optional<Fill> fillAt(const Layout& l, int x, int y) {
    std::optional<Fill> seen;
    for (const Fill& f : l.fills)
        if (x >= f.box.x && x < f.box.x + f.box.width && y >= f.box.y && y < f.box.y + f.box.height) seen = f;
    return seen;
}

const Text* textOf(const Layout& l, std::string_view title) {
    for (const Text& t : l.texts)
        if (t.text == title) return &t;
    return nullptr;
}

} // namespace

TEST(NavModule, OneTableOfPartsAndSampleNames) {
    EXPECT_EQ(spec(PartKind::bar).width, 950);
    EXPECT_EQ(spec(PartKind::level1).count, 5);
    EXPECT_EQ(spec(PartKind::level2).count, 4);
    EXPECT_EQ(spec(PartKind::level3).count, 3);
    EXPECT_EQ(level1Titles[0], "首页");
    EXPECT_EQ(level1Titles[4], "会员中心");
    EXPECT_EQ(partName({PartKind::level1, 0}), "首页 (当前)");
    EXPECT_EQ(partName({PartKind::level1, 1}), "新品上市");
    EXPECT_EQ(partName({PartKind::allCats, 0}), "所有分类");
    const Layout l = layOut(NavStyle{}, {}, 96, 2);
    EXPECT_EQ(find(l, PartKind::bar)->box.width, 950);
    EXPECT_EQ(l.width, 950 + 2 * margin);
}

// Each part, in the state that shows it, takes its background and title
// colour from the rule that styles it (by slot and by line of the CSS).
TEST(NavModule, EachColourLandsWhereItsRulePutsIt) {
    struct Case {
        const char* what;
        State state;
        PartKind kind;
        int index;
        std::string_view title; // empty: no title checked
        NavSlot background;
        int backgroundLine;
        NavSlot text;
        int textLine;
    };
    const State dropDown{.allCats = true, .dropDownOpen = true};
    const Case cases[] = {
        {"all categories", {}, PartKind::allCats, 0, "所有分类", allCatsBackground, 4, allCatsText, 6},
        {"all categories lit", dropDown, PartKind::allCats, 0, "所有分类", allCatsHoverBackground, 13, allCatsHoverText, 14},
        {"a level-1 entry", {}, PartKind::level1, 1, "新品上市", level1Background, 1, level1Text, 5},
        {"the selected entry", {}, PartKind::level1, 0, "首页", selectedBackground, 19, selectedText, 20},
        {"a level-1 entry lit", {.level1 = 2}, PartKind::level1, 2, "热销推荐", level1HoverBackground, 11,
         level1HoverText, 12},
        {"the selected entry under the pointer", {.level1 = 0}, PartKind::level1, 0, "首页", selectedBackground, 19,
         selectedText, 20},
        {"a category", dropDown, PartKind::level2, 1, "男装", level2Background, 7, level2Text, 8},
        {"a category lit", {.allCats = true, .dropDownOpen = true, .level2 = 1}, PartKind::level2, 1, "男装",
         level2HoverBackground, 15, level2HoverText, 16},
        {"a level-3 category", {.allCats = true, .dropDownOpen = true, .level2 = 1}, PartKind::level3, 1, "针织衫",
         level3Background, 9, level3Text, 10},
        {"a level-3 category lit", {.allCats = true, .dropDownOpen = true, .level2 = 1, .level3 = 1}, PartKind::level3,
         1, "针织衫", level3HoverBackground, 17, level3HoverText, 18},
    };
    const NavStyle style = distinctStyle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Layout l = layOut(style, c.state, 96, 2);
        const Part* part = find(l, c.kind, c.index);
        ASSERT_NE(part, nullptr);
        const auto fill = fillAt(l, part->box.x + part->box.width / 2, part->box.y + part->box.height - 2);
        ASSERT_TRUE(fill.has_value());
        EXPECT_EQ(fill->colour, style.colour(c.background));
        EXPECT_EQ(fill->line, c.backgroundLine);
        const Text* title = textOf(l, c.title);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->colour, style.colour(c.text));
        EXPECT_EQ(title->line, c.textLine);
    }
    // The bar beyond the entries.
    const Layout l = layOut(style, {}, 96, 2);
    const Part* bar = find(l, PartKind::bar);
    const auto end = fillAt(l, bar->box.x + bar->box.width - 2, bar->box.y + 5);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->colour, style.colour(level1Background));
    EXPECT_EQ(end->line, 2);
    // The drop-down and its level-3 boxes are drawn only when open.
    EXPECT_EQ(find(l, PartKind::dropDown), nullptr);
    EXPECT_EQ(find(layOut(style, dropDown, 96, 2), PartKind::level3Box, 0), nullptr);
}

TEST(NavModule, TheIconsFollowTheirTitles) {
    const Layout l = layOut(NavStyle{}, {}, 96, 2);
    ASSERT_EQ(l.icons.size(), 6u);
    EXPECT_EQ(l.icons[0].icon, Icon::allCats);
    EXPECT_EQ(l.icons[0].line, 23);
    for (std::size_t i = 1; i < l.icons.size(); ++i) {
        EXPECT_EQ(l.icons[i].icon, Icon::level1);
        EXPECT_EQ(l.icons[i].line, 24);
        const Part* entry = find(l, PartKind::level1, static_cast<int>(i - 1));
        const Text* title = textOf(l, level1Titles[i - 1]);
        EXPECT_GE(l.icons[i].box.x, title->box.x + title->box.width);
        EXPECT_LE(l.icons[i].box.x + l.icons[i].box.width, entry->box.x + entry->box.width);
    }
}

// The first category's top border is one pixel of the drop-down's colour
// (line 21) at 100 %, scaled with the rest; the side padding widens each
// level-1 entry on both sides and the bottom space lengthens the drop-down.
TEST(NavModule, BorderPaddingAndBottomSpaceAsTheNumbersSay) {
    NavStyle style = distinctStyle();
    const State open{.allCats = true, .dropDownOpen = true, .level2 = 0};
    const Layout plain = layOut(style, open, 96, 2);
    const Part* first = find(plain, PartKind::level2, 0);
    const Part* drop = find(plain, PartKind::dropDown);
    const auto border = fillAt(plain, first->box.x + 5, drop->box.y);
    ASSERT_TRUE(border.has_value());
    EXPECT_EQ(border->line, 21);
    EXPECT_EQ(border->colour, style.colour(level2Background));
    EXPECT_EQ(border->box.height, 1);
    EXPECT_EQ(first->box.y, drop->box.y + 1);
    EXPECT_EQ(fillAt(plain, first->box.x + 5, drop->box.y + 1)->line, 15);
    EXPECT_EQ(drop->box.height, 1 + 4 * 32);

    style.setText(menuSidePadding, "20");
    style.setText(level2BottomSpace, "10");
    const Layout padded = layOut(style, open, 96, 2);
    EXPECT_EQ(find(padded, PartKind::level1, 1)->box.width, 100 + 2 * 20);
    EXPECT_EQ(find(padded, PartKind::dropDown)->box.height, 1 + 4 * 32 + 10);
    const Text* title = textOf(padded, "新品上市");
    EXPECT_EQ(title->box.x, find(padded, PartKind::level1, 1)->box.x + 20);
    // The selected and lit colours are the link's: the padding shows the bar.
    const State lit{.level1 = 1};
    const Layout padLit = layOut(style, lit, 96, 2);
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry);
        const layout::Box box = find(padLit, PartKind::level1, entry)->box;
        EXPECT_EQ(fillAt(padLit, box.x + 10, box.y + 5)->line, 2);
        EXPECT_EQ(fillAt(padLit, box.x + 20, box.y + 5)->line, entry == 0 ? 19 : 11);
        EXPECT_EQ(fillAt(padLit, box.x + 119, box.y + 5)->line, entry == 0 ? 19 : 11);
        EXPECT_EQ(fillAt(padLit, box.x + 120, box.y + 5)->line, 2);
    }
    // A negative padding is dropped by the browser; an empty box is none.
    EXPECT_EQ(pixels("-5"), 0);
    EXPECT_EQ(pixels(""), 0);
    EXPECT_EQ(pixels("99"), 99);

    const Layout scaled = layOut(style, open, 144, 2);
    EXPECT_EQ(find(scaled, PartKind::bar)->box.width, 1425);
    EXPECT_GE(fillAt(scaled, find(scaled, PartKind::level2, 0)->box.x + 5, find(scaled, PartKind::dropDown)->box.y)->box.height, 1);
    // The lines go below the furthest the drop-down reaches.
    const Part* lowest = find(padded, PartKind::dropDown);
    EXPECT_GE(padded.linesTop, lowest->box.y + lowest->box.height);
}

// The pointer: onto all categories and down into its drop-down, which stays
// open; into a level-3 box, whose category stays lit; off the module, all out.
TEST(NavModule, PointerStatesFollowTheModule) {
    const NavStyle style;
    State state;
    auto moveTo = [&](const Part& p) {
        const Layout l = layOut(style, state, 96, 2);
        state = pointerState(state, hitTest(l, p.box.x + p.box.width / 2, p.box.y + p.box.height / 2));
    };
    const Layout start = layOut(style, state, 96, 2);
    moveTo(*find(start, PartKind::allCats));
    EXPECT_EQ(state, (State{.allCats = true, .dropDownOpen = true}));
    const Layout open = layOut(style, state, 96, 2);
    moveTo(*find(open, PartKind::level2, 2));
    EXPECT_EQ(state, (State{.allCats = true, .dropDownOpen = true, .level2 = 2}));
    const Layout withBox = layOut(style, state, 96, 2);
    moveTo(*find(withBox, PartKind::level3, 1));
    EXPECT_EQ(state, (State{.allCats = true, .dropDownOpen = true, .level2 = 2, .level3 = 1}));
    moveTo(*find(withBox, PartKind::level1, 3));
    EXPECT_EQ(state, (State{.level1 = 3}));
    // Where the drop-down would be, with it closed: nothing of the module.
    const Part* drop = find(open, PartKind::dropDown);
    EXPECT_FALSE(hitTest(layOut(style, state, 96, 2), drop->box.x + 5, drop->box.y + 40).has_value());
    EXPECT_EQ(pointerState(state, std::nullopt), State{});
}

TEST(NavModule, KeyboardReachesTheSameStates) {
    struct Step {
        Key key;
        State after;
    };
    const Step steps[] = {
        {Key::right, {.allCats = true}},
        {Key::right, {.level1 = 0}},
        {Key::left, {.allCats = true}},
        {Key::down, {.allCats = true, .dropDownOpen = true, .level2 = 0}},
        {Key::down, {.allCats = true, .dropDownOpen = true, .level2 = 1}},
        {Key::right, {.allCats = true, .dropDownOpen = true, .level2 = 1, .level3 = 0}},
        {Key::down, {.allCats = true, .dropDownOpen = true, .level2 = 1, .level3 = 1}},
        {Key::end, {.allCats = true, .dropDownOpen = true, .level2 = 1, .level3 = 2}},
        {Key::down, {.allCats = true, .dropDownOpen = true, .level2 = 1, .level3 = 2}},
        {Key::left, {.allCats = true, .dropDownOpen = true, .level2 = 1}},
        {Key::up, {.allCats = true, .dropDownOpen = true, .level2 = 0}},
        {Key::up, {.allCats = true}},
        {Key::end, {.level1 = 4}},
        {Key::right, {.level1 = 4}},
        {Key::down, {.level1 = 4}},
        {Key::home, {.allCats = true}},
    };
    State state;
    EXPECT_EQ(afterKey(state, Key::left), (State{.level1 = 4}));
    for (const Step& s : steps) {
        state = afterKey(state, s.key);
        EXPECT_EQ(state, s.after) << "after key " << static_cast<int>(s.key);
    }
}
