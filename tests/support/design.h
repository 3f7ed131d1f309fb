// The window as designed, at 96 DPI: every control with its parent, place,
// size, and for the labels the text and font that must fit the box. Written
// out from the design, not taken from the program's own layout table, so a
// test that scales these figures checks the runtime's scaling independently.
#pragma once

#include <cstddef>
#include <string>

namespace design {

inline constexpr int windowWidth = 764, windowHeight = 533;

// The characters "CSS生成" writes into "编辑框1" from the starting settings:
// twenty-five rules of black and the starting addresses and numbers, CR LF
// line ends (counted from the generator's rules as designed).
inline constexpr std::size_t generatedNavigationLength = 1334;

// A label's font: the stock GUI font (face nullptr) or a face and LOGFONT height.
struct Font {
    const wchar_t* face = nullptr;
    int height = 0;
    int weight = 400;
};

struct Control {
    const char* name;
    const char* parent;
    int page; // 1..3; 0 for the tab control itself
    int x, y, width, height;
    // Labels only: the text, its colour (0x00BBGGRR) and font, which must fit
    // the box; wrap: word wrap instead of one line.
    const char* text = nullptr;
    unsigned colour = 0;
    Font font = {};
    bool wrap = false;
};

inline const std::string addressLabel = "图片地址：" + std::string(41, ' ') + "最佳尺寸1920*950px";
inline const std::string description =
    "①软件名称：Quorvel\r\n\r\n"
    "②软件前言：本软件专为淘宝店铺设计师打造，让大家装修店铺更快捷、更高效，以后还会陆续加入更多功能，请大家多多支持！\r\n\r\n"
    "③软件注明：注明：个别杀毒软件可能会对本软件误报，如有顾虑请不要下载和使用。\r\n\r\n"
    "④作者承诺：本软件安全,绿色,快捷!";

inline constexpr unsigned black = 0x000000, white = 0xFFFFFF, red = 0x0000FF, blue = 0xC06000,
                          orangeBrown = 0x0060C0, purple = 0xFF0090;

inline constexpr Font tileFont{L"宋体", -14, 700};
inline constexpr Font descriptionFont{L"微软雅黑", -12, 400};

inline const Control controls[] = {
    {"选择夹1", "窗口", 0, 0, 0, 760, 512},
    // Page 1, on the tab control.
    {"透明标签29", "选择夹1", 1, 704, 488, 48, 16, "检查更新", red},
    {"透明标签31", "选择夹1", 1, 8, 488, 96, 16, "Tamsolen - BY", blue},
    {"透明标签1", "选择夹1", 1, 24, 136, 96, 24, "所有分类背景颜色", black},
    {"颜色选择器1", "选择夹1", 1, 128, 136, 64, 24},
    {"颜色选择器2", "选择夹1", 1, 128, 160, 64, 24},
    {"编辑框1", "选择夹1", 1, 400, 120, 240, 344},
    {"按钮1", "选择夹1", 1, 656, 384, 80, 32},
    {"按钮2", "选择夹1", 1, 656, 432, 80, 32},
    {"分组框1", "选择夹1", 1, 8, 24, 744, 456},
    // Page 1, inside the group box: the colour grid.
    {"透明标签4", "分组框1", 1, 16, 16, 104, 24, "一级分类背景颜色", black},
    {"颜色选择器3", "分组框1", 1, 120, 16, 64, 24},
    {"透明标签6", "分组框1", 1, 16, 40, 104, 24, "一级分类文字颜色", black},
    {"颜色选择器4", "分组框1", 1, 120, 40, 64, 24},
    {"透明标签8", "分组框1", 1, 16, 64, 112, 24, "一级滑过背景颜色", black},
    {"颜色选择器6", "分组框1", 1, 120, 64, 64, 24},
    {"透明标签10", "分组框1", 1, 16, 88, 112, 24, "一级滑过文字颜色", black},
    {"颜色选择器7", "分组框1", 1, 120, 88, 64, 24},
    {"透明标签2", "分组框1", 1, 16, 136, 96, 24, "所有分类文字颜色", black},
    {"透明标签11", "分组框1", 1, 16, 160, 96, 24, "所有滑过背景颜色", black},
    {"颜色选择器8", "分组框1", 1, 120, 160, 64, 24},
    {"透明标签3", "分组框1", 1, 16, 184, 96, 24, "所有滑过文字颜色", black},
    {"颜色选择器9", "分组框1", 1, 120, 184, 64, 24},
    {"透明标签17", "分组框1", 1, 16, 208, 96, 24, "激活以后背景颜色", black},
    {"颜色选择器17", "分组框1", 1, 120, 208, 64, 24},
    {"透明标签5", "分组框1", 1, 208, 16, 96, 24, "二级分类背景颜色", black},
    {"颜色选择器10", "分组框1", 1, 312, 16, 64, 24},
    {"透明标签9", "分组框1", 1, 208, 40, 96, 24, "二级分类文字颜色", black},
    {"颜色选择器11", "分组框1", 1, 312, 40, 64, 24},
    {"透明标签12", "分组框1", 1, 208, 64, 96, 24, "二级滑过背景颜色", black},
    {"颜色选择器12", "分组框1", 1, 312, 64, 64, 24},
    {"透明标签13", "分组框1", 1, 208, 88, 96, 24, "二级滑过文字颜色", black},
    {"颜色选择器13", "分组框1", 1, 312, 88, 64, 24},
    {"透明标签7", "分组框1", 1, 208, 112, 96, 24, "三级分类背景颜色", black},
    {"颜色选择器5", "分组框1", 1, 312, 112, 64, 24},
    {"透明标签14", "分组框1", 1, 208, 136, 96, 24, "三级分类文字颜色", black},
    {"颜色选择器14", "分组框1", 1, 312, 136, 64, 24},
    {"透明标签15", "分组框1", 1, 208, 160, 96, 24, "三级滑过背景颜色", black},
    {"颜色选择器15", "分组框1", 1, 312, 160, 64, 24},
    {"透明标签16", "分组框1", 1, 208, 184, 96, 24, "三级滑过文字颜色", black},
    {"颜色选择器16", "分组框1", 1, 312, 184, 64, 24},
    {"透明标签18", "分组框1", 1, 208, 208, 96, 24, "激活以后文字颜色", black},
    {"颜色选择器18", "分组框1", 1, 312, 208, 64, 24},
    // The preview tiles and their labels.
    {"外形框1", "分组框1", 1, 392, 16, 120, 32},
    {"外形框2", "分组框1", 1, 512, 16, 120, 32},
    {"外形框4", "分组框1", 1, 392, 48, 120, 32},
    {"外形框5", "分组框1", 1, 512, 48, 120, 32},
    {"透明标签23", "分组框1", 1, 416, 24, 64, 16, "所有分类", white, tileFont},
    {"透明标签24", "分组框1", 1, 536, 24, 64, 16, "一级分类", white, tileFont},
    {"透明标签25", "分组框1", 1, 416, 56, 64, 16, "二级分类", white, tileFont},
    {"透明标签26", "分组框1", 1, 536, 56, 64, 16, "三级分类", white, tileFont},
    // The boxes, hints and link buttons.
    {"透明标签19", "分组框1", 1, 16, 240, 120, 24, "所有分类下拉菜单按钮", black},
    {"编辑框2", "分组框1", 1, 144, 240, 232, 24},
    {"透明标签20", "分组框1", 1, 16, 272, 120, 24, "一级分类下拉菜单按钮", black},
    {"编辑框3", "分组框1", 1, 144, 272, 232, 24},
    {"透明标签21", "分组框1", 1, 16, 296, 360, 24, "输入下拉菜单图标地址,不设置请留空,后缀为png or gif.", orangeBrown},
    {"编辑框5", "分组框1", 1, 16, 328, 80, 24},
    {"透明标签28", "分组框1", 1, 112, 336, 192, 16, "2级分类栏多余空间设置0为取消多余", orangeBrown, {}, true},
    {"编辑框4", "分组框1", 1, 16, 368, 80, 24},
    {"透明标签22", "分组框1", 1, 112, 376, 152, 16, "导航宽度增加建议不超过20", orangeBrown, {}, true},
    {"按钮3", "分组框1", 1, 16, 408, 80, 32},
    {"按钮4", "分组框1", 1, 112, 408, 80, 32},
    // Opens the navigation bar's preview: above "CSS生成" and "一键复制", of their size.
    {"按钮7", "分组框1", 1, 648, 312, 80, 32},
    // What the output box's commands did: right of the box, above the buttons.
    {"透明标签37", "分组框1", 1, 640, 96, 96, 208},
    // Page 2.
    {"按钮6", "选择夹1", 2, 664, 456, 80, 32},
    {"按钮5", "选择夹1", 2, 664, 416, 80, 32},
    {"编辑框7", "选择夹1", 2, 328, 416, 320, 72},
    // What the output box's commands did: under the box.
    {"透明标签38", "选择夹1", 2, 328, 488, 416, 16},
    {"透明标签35", "选择夹1", 2, 328, 384, 264, 16, "注：输入需要置固定背景的图片", orangeBrown},
    {"透明标签34", "选择夹1", 2, 328, 328, 416, 16, addressLabel.c_str(), orangeBrown},
    {"编辑框6", "选择夹1", 2, 328, 352, 416, 24},
    {"透明标签33", "选择夹1", 2, 168, 208, 152, 16, "代码放在导航-显示设置区→", orangeBrown},
    {"图片框3", "选择夹1", 2, 328, 24, 424, 288},
    {"透明标签32", "选择夹1", 2, 24, 264, 256, 16, "↓页面设置-页面背景色取消显示-背景图设置无", orangeBrown},
    {"透明标签30", "选择夹1", 2, 24, 208, 64, 16, "↑样式管理", orangeBrown},
    {"图片框2", "选择夹1", 2, 8, 288, 304, 200},
    {"图片框1", "选择夹1", 2, 8, 24, 304, 176},
    // Page 3.
    {"分组框3", "选择夹1", 3, 16, 48, 728, 232},
    {"分组框2", "选择夹1", 3, 16, 296, 728, 184},
    {"透明标签36", "分组框3", 3, 632, 208, 96, 16, "我要出现在这里?", purple},
    {"图片框5", "分组框3", 3, 16, 24, 88, 31},
    {"图片框4", "分组框3", 3, 16, 64, 88, 31},
    {"透明标签27", "分组框2", 3, 24, 40, 688, 144, description.c_str(), orangeBrown, descriptionFont, true},
};

} // namespace design
