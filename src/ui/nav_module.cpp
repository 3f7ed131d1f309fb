#include "ui/nav_module.h"

#include <algorithm>

namespace navmodule {

namespace {

using enum NavSlot;

constexpr std::string_view barName = "导航条";
constexpr std::string_view dropDownName = "分类列表";
constexpr std::string_view level3BoxAfter = "的子分类";
constexpr std::string_view selectedAfter = " (当前)";

// The drawing in pixels at 100 %, scaled once at the end.
struct Drawing {
    const NavStyle& style;
    Layout out;

    void fill(layout::Box box, NavSlot slot, int line) { out.fills.push_back({box, style.colour(slot), line}); }
    void text(layout::Box box, std::string_view title, NavSlot slot, int line) {
        out.texts.push_back({box, std::string(title), style.colour(slot), line});
    }
    void part(PartKind kind, int index, layout::Box box, bool lit) {
        out.parts.push_back({{kind, index}, box, partName({kind, index}), lit});
    }
    // A title with its icon after it, in the entry less its side padding.
    void titleWithIcon(layout::Box entry, int padding, std::string_view title, NavSlot slot, int line, Icon icon,
                       int iconLine) {
        const layout::Box inner{entry.x + padding, entry.y, entry.width - 2 * padding, entry.height};
        const int iconX = inner.x + inner.width - iconGap - iconSize;
        text({inner.x, inner.y, iconX - inner.x, inner.height}, title, slot, line);
        out.icons.push_back({{iconX, inner.y + (inner.height - iconSize) / 2, iconSize, iconSize}, icon, iconLine});
    }
};

layout::Box scaledBox(layout::Box box, int dpi) { return layout::scaled(box, dpi); }

} // namespace

const PartSpec& spec(PartKind kind) {
    for (const PartSpec& p : parts)
        if (p.kind == kind) return p;
    return parts[0];
}

int pixels(std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000; ++i) value = value * 10 + (text[i] - '0');
    return negative ? 0 : value;
}

std::string partName(PartRef part) {
    const auto at = [&](auto& titles) {
        return part.index >= 0 && static_cast<std::size_t>(part.index) < titles.size() ? std::string(titles[part.index])
                                                                                        : std::string();
    };
    switch (part.kind) {
    case PartKind::bar: return std::string(barName);
    case PartKind::allCats: return std::string(allCatsTitle);
    case PartKind::level1: return at(level1Titles) + (part.index == selectedEntry ? std::string(selectedAfter) : "");
    case PartKind::dropDown: return std::string(dropDownName);
    case PartKind::level2: return at(level2Titles);
    case PartKind::level3Box: return at(level2Titles) + std::string(level3BoxAfter);
    case PartKind::level3: return at(level3Titles);
    }
    return {};
}

Layout layOut(const NavStyle& style, const State& state, int dpi, int lines) {
    Drawing d{style, {}};
    const PartSpec &bar = spec(PartKind::bar), &all = spec(PartKind::allCats), &one = spec(PartKind::level1),
                   &drop = spec(PartKind::dropDown), &two = spec(PartKind::level2),
                   &threeBox = spec(PartKind::level3Box), &three = spec(PartKind::level3);
    const int padding = pixels(style.text(menuSidePadding));
    const int bottomSpace = pixels(style.text(level2BottomSpace));

    // The bar, and on it all categories and the level-1 entries (cut at the bar's end).
    const layout::Box barBox{margin, margin, bar.width, bar.height};
    const int barRight = barBox.x + barBox.width, barBottom = barBox.y + barBox.height;
    d.fill(barBox, level1Background, 2);
    d.part(PartKind::bar, 0, barBox, false);
    const layout::Box allBox{barBox.x, barBox.y, all.width, all.height};
    d.fill(allBox, state.allCats ? allCatsHoverBackground : allCatsBackground, state.allCats ? 13 : 4);
    d.titleWithIcon(allBox, 0, allCatsTitle, state.allCats ? allCatsHoverText : allCatsText, state.allCats ? 14 : 6,
                    Icon::allCats, 23);
    d.part(PartKind::allCats, 0, allBox, state.allCats);
    const int entryWidth = one.width + 2 * padding;
    for (int i = 0; i < one.count; ++i) {
        const int x = allBox.x + allBox.width + i * entryWidth;
        if (x >= barRight) break;
        const layout::Box entry{x, barBox.y, std::min(entryWidth, barRight - x), one.height};
        // The selected entry's rules are the more specific: it keeps its colours under the pointer.
        // They colour the entry's link; its side padding (line 25) shows the bar.
        const bool selected = i == selectedEntry, lit = state.level1 == i;
        const layout::Box link{x + padding, entry.y, std::max(0, std::min(one.width, barRight - x - padding)), one.height};
        if (selected) d.fill(link, selectedBackground, 19);
        else if (lit) d.fill(link, level1HoverBackground, 11);
        else d.fill(link, level1Background, 1);
        const NavSlot textSlot = selected ? selectedText : lit ? level1HoverText : level1Text;
        d.titleWithIcon({x, entry.y, entryWidth, entry.height}, padding, level1Titles[i], textSlot,
                        selected ? 20 : lit ? 12 : 5, Icon::level1, 24);
        d.part(PartKind::level1, i, entry, lit);
    }

    // The drop-down under all categories: the first category's top border,
    // the categories, the bottom space; a lit category's level-3 box beside it.
    const int dropHeight = borderWidth + two.count * two.height + bottomSpace;
    if (state.dropDownOpen) {
        const layout::Box dropBox{allBox.x, barBottom, drop.width, dropHeight};
        d.fill(dropBox, level2Background, 7);
        d.fill({dropBox.x, dropBox.y, dropBox.width, borderWidth}, level2Background, 21);
        d.part(PartKind::dropDown, 0, dropBox, false);
        for (int i = 0; i < two.count; ++i) {
            const layout::Box cat{dropBox.x, dropBox.y + borderWidth + i * two.height, two.width, two.height};
            const bool lit = state.level2 == i;
            if (lit) d.fill(cat, level2HoverBackground, 15);
            d.text(cat, level2Titles[i], lit ? level2HoverText : level2Text, lit ? 16 : 8);
            d.part(PartKind::level2, i, cat, lit);
        }
        if (state.level2 >= 0 && state.level2 < two.count) {
            const layout::Box box{dropBox.x + dropBox.width, dropBox.y + borderWidth + state.level2 * two.height,
                                  threeBox.width, three.count * three.height};
            d.fill(box, level3Background, 9);
            d.part(PartKind::level3Box, state.level2, box, false);
            for (int i = 0; i < three.count; ++i) {
                const layout::Box cat{box.x, box.y + i * three.height, three.width, three.height};
                const bool lit = state.level3 == i;
                if (lit) d.fill(cat, level3HoverBackground, 17);
                d.text(cat, level3Titles[i], lit ? level3HoverText : level3Text, lit ? 18 : 10);
                d.part(PartKind::level3, i, cat, lit);
            }
        }
    }

    // The lines go below wherever the drop-down or a level-3 box can reach.
    const int lowestLevel3 = borderWidth + (two.count - 1) * two.height + three.count * three.height;
    const int linesTop = barBottom + std::max(dropHeight, lowestLevel3) + margin;
    Layout& out = d.out;
    for (Fill& f : out.fills) f.box = scaledBox(f.box, dpi);
    for (Text& t : out.texts) t.box = scaledBox(t.box, dpi);
    for (IconPlace& i : out.icons) i.box = scaledBox(i.box, dpi);
    for (Part& p : out.parts) p.box = scaledBox(p.box, dpi);
    out.width = layout::scaled(2 * margin + bar.width, dpi);
    out.linesTop = layout::scaled(linesTop, dpi);
    out.lineHeight = layout::scaled(lineHeight, dpi);
    out.height = layout::scaled(linesTop + lines * lineHeight + margin, dpi);
    return out;
}

std::optional<PartRef> hitTest(const Layout& layout, int x, int y) {
    for (auto p = layout.parts.rbegin(); p != layout.parts.rend(); ++p)
        if (x >= p->box.x && x < p->box.x + p->box.width && y >= p->box.y && y < p->box.y + p->box.height)
            return p->ref;
    return std::nullopt;
}

State pointerState(const State& current, std::optional<PartRef> over) {
    if (!over) return {};
    switch (over->kind) {
    case PartKind::bar: return {};
    case PartKind::allCats:
    case PartKind::dropDown: return {.allCats = true, .dropDownOpen = true};
    case PartKind::level1: return {.level1 = over->index};
    case PartKind::level2: return {.allCats = true, .dropDownOpen = true, .level2 = over->index};
    case PartKind::level3Box: return {.allCats = true, .dropDownOpen = true, .level2 = current.level2};
    case PartKind::level3:
        return {.allCats = true, .dropDownOpen = true, .level2 = current.level2, .level3 = over->index};
    }
    return {};
}

State afterKey(const State& state, Key key) {
    const int categories = spec(PartKind::level2).count, level3s = spec(PartKind::level3).count;
    const int barPlaces = 1 + spec(PartKind::level1).count; // all categories, then the entries
    const auto clamp = [](int v, int count) { return std::clamp(v, 0, count - 1); };
    State next = state;
    if (state.dropDownOpen && state.level2 >= 0 && state.level3 >= 0) {
        if (key == Key::up) next.level3 = clamp(state.level3 - 1, level3s);
        if (key == Key::down) next.level3 = clamp(state.level3 + 1, level3s);
        if (key == Key::home) next.level3 = 0;
        if (key == Key::end) next.level3 = level3s - 1;
        if (key == Key::left) next.level3 = -1;
        return next;
    }
    if (state.dropDownOpen && state.level2 >= 0) {
        if (key == Key::up) {
            if (state.level2 == 0) return {.allCats = true};
            next.level2 = state.level2 - 1;
        }
        if (key == Key::down) next.level2 = clamp(state.level2 + 1, categories);
        if (key == Key::home) next.level2 = 0;
        if (key == Key::end) next.level2 = categories - 1;
        if (key == Key::right) next.level3 = 0;
        return next;
    }
    if (state.dropDownOpen && key == Key::down) return {.allCats = true, .dropDownOpen = true, .level2 = 0};
    if (state.dropDownOpen && key == Key::up) return {.allCats = true};
    // Along the bar.
    const int place = state.allCats ? 0 : state.level1 >= 0 ? state.level1 + 1 : -1;
    int to = place;
    switch (key) {
    case Key::right: to = place < 0 ? 0 : clamp(place + 1, barPlaces); break;
    case Key::left: to = place < 0 ? barPlaces - 1 : clamp(place - 1, barPlaces); break;
    case Key::home: to = 0; break;
    case Key::end: to = barPlaces - 1; break;
    case Key::down:
        if (place == 0) return {.allCats = true, .dropDownOpen = true, .level2 = 0};
        return state;
    case Key::up: return state;
    }
    if (to == 0) return {.allCats = true};
    return {.level1 = to - 1};
}

} // namespace navmodule
