#include "css/nav_css.h"

#include "css/colour_text.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";

// A rule's text before its slot's value, the slot, and the text after it.
struct NavRule {
    const char* before;
    NavSlot slot;
    const char* after;
};

using enum NavSlot;
// The twenty-five rules, in output order.
constexpr NavRule rules[] = {
    {".skin-box-bd .menu-list .link{background:", level1Background, ";}"},
    {".skin-box-bd .menu-list{background:", level1Background, ";}"},
    {".skin-box-bd{background:", level1Background, ";}"},
    {".all-cats .link{background:", allCatsBackground, ";}"},
    {".menu-list .menu .title{color:", level1Text, ";}"},
    {".all-cats .link .title{color:", allCatsText, ";}"},
    {".popup-content{background:", level2Background, ";}"},
    {".popup-content .cat-name{color:", level2Text, ";}"},
    {".popup-content .cats-tree .snd-pop-inner{background:", level3Background, ";}"},
    {".popup-content .cats-tree .snd-pop-inner .cat-name{color:", level3Text, ";}"},
    {".menu-list .menu-hover .link{background:", level1HoverBackground, ";}"},
    {".menu-list .menu-hover .title{color:", level1HoverText, ";}"},
    {".all-cats-hover .link{background:", allCatsHoverBackground, ";}"},
    {".all-cats-hover .link .title{color:", allCatsHoverText, ";}"},
    {".popup-content .cats-tree .cat-hd-hover{background:", level2HoverBackground, ";}"},
    {".popup-content .cat-hd-hover .cat-name{color:", level2HoverText, ";}"},
    {".popup-content .cats-tree .snd-cat-hd-hover{background:", level3HoverBackground, ";}"},
    {".popup-content .cats-tree .snd-cat-hd-hover .cat-name{color:", level3HoverText, ";}"},
    {".skin-box-bd .menu-list .menu-selected .link{background:", selectedBackground, ";}"},
    {".skin-box-bd .menu-list .menu-selected .link .title{background:none;color:", selectedText, ";}"},
    {".popup-inner .cats-tree .fst-cat{border-top:solid 1px ", level2Background, ";}"},
    {".popup-content .cats-tree{margin:0 0 ", level2BottomSpace, "px 0;}"},
    {".all-cats .link .popup-icon{background:url(", allCatsIconUrl, ");}"},
    {".menu-list .link .popup-icon{background:url(", level1IconUrl, ");}"},
    {".menu-list .menu{margin:0;padding:0px ", menuSidePadding, "px;}"},
};

std::string slotText(const NavStyle& style, NavSlot slot) {
    return isColourSlot(slot) ? cssColourText(style.colour(slot)) : style.text(slot);
}

} // namespace

std::string navigationCss(const NavStyle& style) {
    std::string css;
    for (const NavRule& rule : rules) {
        css += rule.before;
        css += slotText(style, rule.slot);
        css += rule.after;
        css += lineEnd;
    }
    return css;
}
