// The shop's navigation module as the twenty-five rules style it: its parts
// with their default sizes and sample names, written once as data (the
// preview window draws from it; a page made for a browser can be built from
// the same table), the preview's layout for a style, a pointer or keyboard
// state and a scale, hit-testing, and the keyboard's moves.
#pragma once

#include "base/colour.h"
#include "css/nav_style.h"
#include "ui/scale.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace navmodule {

enum class PartKind { bar, allCats, level1, dropDown, level2, level3Box, level3 };

// A kind of part: how many the sample module has, its size at 100 % (pixels
// of a shop page) and the markup class the rules address it by.
struct PartSpec {
    PartKind kind;
    int count;
    int width, height;
    const char* cssClass;
};

// The level-1 entries are this wide before the side padding (line 25) on
// each side; the drop-down's height is its categories' and the first one's
// top border (line 21), plus the bottom space (line 22).
inline constexpr PartSpec parts[] = {
    {PartKind::bar, 1, 950, 36, "menu-list"},
    {PartKind::allCats, 1, 160, 36, "all-cats"},
    {PartKind::level1, 5, 100, 36, "menu"},
    {PartKind::dropDown, 1, 160, 0, "popup-content"},
    {PartKind::level2, 4, 160, 32, "cat"},
    {PartKind::level3Box, 1, 150, 0, "snd-pop-inner"},
    {PartKind::level3, 3, 150, 28, "snd-cat"},
};
const PartSpec& spec(PartKind kind);

// The sample titles, the first level-1 entry being the selected one.
inline constexpr std::string_view allCatsTitle = "所有分类";
inline constexpr std::array<std::string_view, 5> level1Titles = {"首页", "新品上市", "热销推荐", "品牌故事", "会员中心"};
inline constexpr std::array<std::string_view, 4> level2Titles = {"女装", "男装", "鞋靴", "箱包"};
inline constexpr std::array<std::string_view, 3> level3Titles = {"连衣裙", "针织衫", "半身裙"};
inline constexpr int selectedEntry = 0;

// Figures of the preview around the module, at 100 %.
inline constexpr int margin = 16;       // around the bar
inline constexpr int iconSize = 16;     // an icon's box, after its title
inline constexpr int iconGap = 8;       // from the icon to the entry's right edge
inline constexpr int borderWidth = 1;   // the first category's top border
inline constexpr int lineHeight = 20;   // a line of text below the module

// Where the pointer or the keyboard is: the entry lit, the drop-down open
// (pointer on all categories or in the drop-down), a category lit in it and
// one lit in that category's level-3 box. -1: none.
struct State {
    bool allCats = false;
    bool dropDownOpen = false;
    int level1 = -1;
    int level2 = -1;
    int level3 = -1;
    friend bool operator==(const State&, const State&) = default;
};

// One part of the module: its kind and which of them.
struct PartRef {
    PartKind kind = PartKind::bar;
    int index = 0;
    friend bool operator==(const PartRef&, const PartRef&) = default;
};

enum class Icon { allCats, level1 };

// What the preview draws, in the order it draws it, each colour with the
// number of the line (1..25) of the generated CSS that gives it.
struct Fill {
    layout::Box box;
    Colour colour;
    int line;
};
struct Text {
    layout::Box box; // the text is centred in it
    std::string text;
    Colour colour;
    int line;
};
struct IconPlace {
    layout::Box box;
    Icon icon;
    int line;
};
// A part as a screen reader reads it: its place, its name and whether it is lit.
struct Part {
    PartRef ref;
    layout::Box box;
    std::string name;
    bool lit = false;
};

struct Layout {
    std::vector<Fill> fills;
    std::vector<Text> texts;
    std::vector<IconPlace> icons;
    std::vector<Part> parts; // drawn order: a later part lies above an earlier one
    int width = 0, height = 0; // the whole drawing, lines included
    int linesTop = 0;          // where the first line below the module goes
    int lineHeight = 0;
};

// The preview at the DPI, with room for `lines` lines of text below the module.
Layout layOut(const NavStyle& style, const State& state, int dpi, int lines);

// The topmost part at the point; none outside the module.
std::optional<PartRef> hitTest(const Layout& layout, int x, int y);

// The state the pointer makes over that part (none: off the module). On all
// categories or in its drop-down the drop-down is open; in a level-3 box its
// category (the one lit now) stays lit.
State pointerState(const State& current, std::optional<PartRef> over);

enum class Key { left, right, up, down, home, end };
// Left and Right go along the bar (all categories, then the level-1 entries)
// or between a category and its level-3 box; Down opens the drop-down on all
// categories and goes down a list; Up goes up, and from the first category
// closes the drop-down.
State afterKey(const State& state, Key key);

// "首页 (当前)" for the selected entry; the title otherwise.
std::string partName(PartRef part);

// A side padding or bottom space as the box holds it: a whole number; an
// empty box as 0. A negative padding is one the browser drops (0), and a
// negative bottom space is drawn as none: the categories keep their room.
int pixels(std::string_view text);

} // namespace navmodule
