#include "ui/browser_page.h"

#include "ui/nav_module.h"
#include "ui/texts.h"

#include <string>

namespace browserpage {

namespace {

using navmodule::PartKind;
using navmodule::spec;

// The markup's own class names that the module's table does not give: the
// module's body, an entry's link, title and icon, the drop-down's inner box
// and tree, a category's head and name, the first category, a level-3 box's
// holder, and the selected entry.
constexpr std::string_view bodyClass = "skin-box-bd";
constexpr std::string_view linkClass = "link";
constexpr std::string_view titleClass = "title";
constexpr std::string_view iconClass = "popup-icon";
constexpr std::string_view innerClass = "popup-inner";
constexpr std::string_view treeClass = "cats-tree";
constexpr std::string_view firstCatClass = "fst-cat";
constexpr std::string_view catHeadClass = "cat-hd";
constexpr std::string_view catNameClass = "cat-name";
constexpr std::string_view level3HolderClass = "snd-pop";
constexpr std::string_view level3HeadClass = "snd-cat-hd";
constexpr std::string_view selectedClass = "menu-selected";

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

std::string cls(PartKind kind) { return spec(kind).cssClass; }
std::string px(int n) { return std::to_string(n) + "px"; }

// Text between tags: the sample names are the program's own, escaped all the same.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string title(std::string_view name) {
    return "<span class=\"" + std::string(titleClass) + "\">" + escaped(name) + "</span><i class=\"" +
           std::string(iconClass) + "\"></i>";
}

std::string navigationMarkup() {
    std::string m = "<div class=\"" + std::string(bodyClass) + "\">\n";
    // All categories lies over the bar's start, outside the list of entries:
    // inside it, the entries' rules (more specific) would colour it.
    m += "<div class=\"" + cls(PartKind::allCats) + "\"><a class=\"" + std::string(linkClass) + "\" href=\"#\">" +
         title(navmodule::allCatsTitle) + "</a>\n";
    m += "<div class=\"" + cls(PartKind::dropDown) + "\"><div class=\"" + std::string(innerClass) + "\"><ul class=\"" +
         std::string(treeClass) + "\">\n";
    for (std::size_t i = 0; i < navmodule::level2Titles.size(); ++i) {
        m += "<li class=\"" + cls(PartKind::level2) + (i == 0 ? " " + std::string(firstCatClass) : "") + "\">";
        m += "<h4 class=\"" + std::string(catHeadClass) + "\"><a class=\"" + std::string(catNameClass) +
             "\" href=\"#\">" + escaped(navmodule::level2Titles[i]) + "</a></h4>";
        m += "<div class=\"" + std::string(level3HolderClass) + "\"><div class=\"" + cls(PartKind::level3Box) +
             "\"><ul>";
        for (std::string_view name : navmodule::level3Titles)
            m += "<li class=\"" + cls(PartKind::level3) + "\"><h5 class=\"" + std::string(level3HeadClass) +
                 "\"><a class=\"" + std::string(catNameClass) + "\" href=\"#\">" + escaped(name) + "</a></h5></li>";
        m += "</ul></div></div></li>\n";
    }
    m += "</ul></div></div></div>\n";
    // No blanks between the entries: they sit edge to edge, as the preview draws them.
    m += "<ul class=\"" + cls(PartKind::bar) + "\">";
    for (std::size_t i = 0; i < navmodule::level1Titles.size(); ++i) {
        m += "<li class=\"" + cls(PartKind::level1) +
             (static_cast<int>(i) == navmodule::selectedEntry ? " " + std::string(selectedClass) : "") + "\">";
        m += "<a class=\"" + std::string(linkClass) + "\" href=\"#\">" + title(navmodule::level1Titles[i]) + "</a></li>";
    }
    m += "</ul>\n</div>\n";
    return m;
}

// Shop-like content three screens long: a header, a row of banners and a
// grid of goods, all without a background, so the picture shows between them.
std::string backgroundMarkup() {
    std::string m = "<div class=\"shop\">\n<div class=\"shop-header\"><h1>";
    m += escaped(texts::samplePageShopName);
    m += "</h1></div>\n<div class=\"banners\"><div class=\"banner\"></div><div class=\"banner\"></div></div>\n";
    m += "<ul class=\"goods\">\n";
    for (int i = 1; i <= 24; ++i) {
        m += "<li class=\"item\"><div class=\"photo\"></div><p class=\"name\">" + escaped(texts::sampleGoodsName) +
             " " + std::to_string(i) + "</p><p class=\"price\">&yen;" + std::to_string(59 + 20 * i) + ".00</p></li>\n";
    }
    m += "</ul>\n<div class=\"shop-footer\"></div>\n</div>\n";
    return m;
}

std::string backgroundBaseStyle() {
    return "html,body{margin:0;padding:0}\n"
           "body{font:14px/1.5 \"Microsoft YaHei\",\"WenQuanYi Micro Hei\",sans-serif}\n"
           // Narrower than a screen, centred: the picture shows on both sides.
           ".shop{width:950px;margin:0 auto;min-height:300vh}\n"
           ".shop-header{height:120px}\n.shop-header h1{margin:0;line-height:120px;font-size:28px}\n"
           ".banners{display:flex;gap:10px;height:300px;margin-bottom:20px}\n.banner{flex:1;border:1px solid}\n"
           ".goods{list-style:none;margin:0;padding:0;display:flex;flex-wrap:wrap;gap:10px}\n"
           ".item{width:230px;height:330px}\n.photo{height:230px;border:1px solid}\n"
           ".name,.price{margin:6px 0}\n.shop-footer{height:200px}\n";
}

std::string pageText(std::string_view heading, std::string_view baseStyle, std::string_view stylesheet,
                     std::string_view body, std::string_view script) {
    std::string p = "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    p += escaped(heading);
    p += "</title>\n<style>\n";
    p += baseStyle;
    // After the base stylesheet: the code decides wherever both speak.
    p += "</style>\n<link rel=\"stylesheet\" href=\"" + std::string(stylesheet) + "\">\n</head>\n<body>\n";
    p += body;
    if (!script.empty()) p += "<script>\n" + std::string(script) + "</script>\n";
    p += "</body>\n</html>\n";
    return p;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

} // namespace

std::string navigationBaseStyle() {
    const navmodule::PartSpec &bar = spec(PartKind::bar), &all = spec(PartKind::allCats),
                              &one = spec(PartKind::level1), &drop = spec(PartKind::dropDown),
                              &two = spec(PartKind::level2), &threeBox = spec(PartKind::level3Box),
                              &three = spec(PartKind::level3);
    const int iconRoom = navmodule::iconSize + navmodule::iconGap;
    const std::string b = "." + std::string(bodyClass);
    std::string s = "html,body{margin:0;padding:0}\n"
                    "body{font:12px/1.5 \"Microsoft YaHei\",\"WenQuanYi Micro Hei\",sans-serif}\n"
                    "ul{list-style:none;margin:0;padding:0}\nh4,h5{margin:0;font-weight:normal;font-size:12px}\n"
                    "a{text-decoration:none;color:inherit}\n";
    s += b + "{position:relative;width:" + px(bar.width) + ";height:" + px(bar.height) + ";margin:" +
         px(navmodule::margin) + "}\n";
    // The entries follow all categories along the bar and are cut at its end.
    s += b + " ." + cls(PartKind::bar) + "{display:flex;box-sizing:border-box;width:" + px(bar.width) +
         ";height:" + px(bar.height) + ";padding-left:" + px(all.width) + ";overflow:hidden}\n";
    s += "." + cls(PartKind::bar) + " ." + cls(PartKind::level1) + "{flex:none;height:" + px(one.height) + "}\n";
    s += "." + cls(PartKind::bar) + " ." + std::string(linkClass) + "{display:block;position:relative;width:" +
         px(one.width) + ";height:" + px(one.height) + "}\n";
    s += "." + cls(PartKind::allCats) + "{position:absolute;left:0;top:0;width:" + px(all.width) + ";z-index:1}\n";
    s += "." + cls(PartKind::allCats) + " ." + std::string(linkClass) + "{display:block;position:relative;width:" +
         px(all.width) + ";height:" + px(all.height) + "}\n";
    // A title is centred in its entry before the icon; the icon keeps its gap to the right edge.
    s += "." + std::string(titleClass) + "{display:block;width:" + px(one.width - iconRoom) + ";line-height:" +
         px(one.height) + ";text-align:center;white-space:nowrap;overflow:hidden}\n";
    s += "." + cls(PartKind::allCats) + " ." + std::string(titleClass) + "{width:" + px(all.width - iconRoom) +
         ";line-height:" + px(all.height) + "}\n";
    s += "." + std::string(iconClass) + "{position:absolute;right:" + px(navmodule::iconGap) + ";top:" +
         px((one.height - navmodule::iconSize) / 2) + ";width:" + px(navmodule::iconSize) + ";height:" +
         px(navmodule::iconSize) + "}\n";
    // The drop-down opens under all categories while the pointer is on either;
    // its inner box holds the tree's bottom margin, so the drop-down's colour covers it.
    s += "." + cls(PartKind::dropDown) + "{display:none;position:absolute;left:0;top:" + px(all.height) + ";width:" +
         px(drop.width) + "}\n";
    s += "." + cls(PartKind::allCats) + "-hover ." + cls(PartKind::dropDown) + "{display:block}\n";
    s += "." + std::string(innerClass) + "{display:flow-root}\n";
    s += "." + std::string(treeClass) + " ." + cls(PartKind::level2) + "{position:relative;width:" + px(two.width) +
         "}\n";
    s += "." + std::string(catHeadClass) + "{height:" + px(two.height) + ";line-height:" + px(two.height) +
         ";text-align:center}\n";
    s += "." + std::string(catNameClass) + "{display:block}\n";
    // A category's level-3 box opens beside it, level with it, while it is lit.
    s += "." + std::string(level3HolderClass) + "{display:none;position:absolute;left:" + px(two.width) +
         ";top:0;width:" + px(threeBox.width) + "}\n";
    s += "." + std::string(catHeadClass) + "-hover+." + std::string(level3HolderClass) + "{display:block}\n";
    s += "." + std::string(level3HeadClass) + "{height:" + px(three.height) + ";line-height:" + px(three.height) +
         ";text-align:center}\n";
    return s;
}

std::string hoverScript() {
    // Each hover class goes on the part (or its head) while the pointer is
    // inside the part; a category's level-3 box lies inside the category, so
    // the category stays lit while the pointer is in its box.
    return "(function () {\n"
           "  function hover(selector, target, name) {\n"
           "    document.querySelectorAll(selector).forEach(function (part) {\n"
           "      var lit = target ? part.querySelector(target) : part;\n"
           "      part.addEventListener('mouseenter', function () { lit.classList.add(name); });\n"
           "      part.addEventListener('mouseleave', function () { lit.classList.remove(name); });\n"
           "    });\n"
           "  }\n"
           "  hover('." + cls(PartKind::bar) + " ." + cls(PartKind::level1) + "', null, 'menu-hover');\n"
           "  hover('." + cls(PartKind::allCats) + "', null, 'all-cats-hover');\n"
           "  hover('." + std::string(treeClass) + " ." + cls(PartKind::level2) + "', '." + std::string(catHeadClass) +
           "', 'cat-hd-hover');\n"
           "  hover('." + cls(PartKind::level3) + "', '." + std::string(level3HeadClass) + "', 'snd-cat-hd-hover');\n"
           "})();\n";
}

Files make(Kind kind, std::string_view code) {
    const bool navigation = kind == Kind::navigation;
    const std::string base = navigation ? "navigation" : "background";
    Files files;
    files.stylesheet.name = base + ".css";
    files.stylesheet.bytes = bytesOf(std::string(utf8Mark) + std::string(code));
    files.page.name = base + ".html";
    files.page.bytes = bytesOf(navigation ? pageText(texts::browserNavigationTitle, navigationBaseStyle(),
                                                     files.stylesheet.name, navigationMarkup(), hoverScript())
                                          : pageText(texts::browserBackgroundTitle, backgroundBaseStyle(),
                                                     files.stylesheet.name, backgroundMarkup(), {}));
    return files;
}

std::string fileAddress(std::string_view windowsPath) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string address = "file:///";
    for (char c : windowsPath) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') address += '/';
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == ':' || c == '/')
            address += c;
        else {
            address += '%';
            address += hex[byte >> 4];
            address += hex[byte & 15];
        }
    }
    return address;
}

} // namespace browserpage
