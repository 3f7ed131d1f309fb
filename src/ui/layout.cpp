/*
 * Holds the whole window layout as one constant table of rows, built with small constexpr helpers
 * that fix each kind's usual size, parent and flags and leave the other fields at the defaults
 * from layout.h. controls() and tabCaptions() expose the static arrays as spans, so callers never
 * own or copy the rows. find() resolves a layout name to its row. nameForScreenReader() and
 * propertyMisuse() build on find(): the first follows a row's labelledBy to the label's text, and
 * the second checks a property against the row's kind before a form touches it.
 */
#include "ui/layout.h"

#include <iterator>

namespace layout {

namespace {

// The colours the table gives to label text, group captions and the preview shapes' fill.
constexpr Colour black = rgb(0x00, 0x00, 0x00);
constexpr Colour white = rgb(0xFF, 0xFF, 0xFF);
constexpr Colour red = rgb(0xFF, 0x00, 0x00);
constexpr Colour blue = rgb(0x00, 0x60, 0xC0);
constexpr Colour orangeBrown = rgb(0xC0, 0x60, 0x00);
constexpr Colour purple = rgb(0x90, 0x00, 0xFF);

constexpr Font gui = {};
// A negative LOGFONT height asks for that character height in pixels rather than cell height;
// weight 700 is bold.
constexpr Font tileFont = {"宋体", -14, 700};
constexpr Font groupCaptionFont = {"微软雅黑", -16, 400};
constexpr Font descriptionFont = {"微软雅黑", -12, 400};

// Label of the colour grid: black, GUI font, left, single line.
constexpr Control gridLabel(const char* name, const char* parent, int page, int x, int y, int w, int id,
                            const char* text) {
    // Every grid label is 24 pixels high; the font stays the stock GUI font and the alignment
    // Left, from the Control defaults.
    return {name, Kind::TransLabel, parent, page, x, y, w, 24, id, text, black};
}
// A colour picker, named to a screen reader by the label in front of it.
constexpr Control picker(const char* name, const char* parent, int page, int x, int y, int id, const char* label) {
    // Pickers are always 64 by 24 with no text. The label is kept by name and looked up only when
    // nameForScreenReader runs, so a name missing from the table yields an empty spoken name
    // rather than a build error.
    Control c{name, Kind::ColorPicker, parent, page, x, y, 64, 24, id};
    c.labelledBy = label;
    return c;
}
constexpr Control shape(const char* name, int x, int y, int id) {
    // Shapes always sit inside "分组框1" with page 0, as every control inside a group box does; page
    // numbers belong only to rows placed directly on the tab control.
    Control c{name, Kind::ShapeBox, "分组框1", 0, x, y, 120, 32, id};
    c.fillColour = black;
    return c;
}
constexpr Control tileLabel(const char* name, int x, int y, int id, const char* text) {
    // White, bold, centred text for the tiles. These rows come before the shapes in the table, so
    // they stack above the black tiles and stay readable.
    return {name, Kind::TransLabel, "分组框1", 0, x, y, 64, 16, id, text, white, tileFont, Align::Centre};
}
constexpr Control hint(const char* name, const char* parent, int page, int x, int y, int w, int h, int id,
                       const char* text, Colour colour, bool wrap = false) {
    // The colour is required here, unlike gridLabel; wrapping is off unless asked for.
    Control c{name, Kind::TransLabel, parent, page, x, y, w, h, id, text, colour};
    c.wordWrap = wrap;
    return c;
}
constexpr Control button(const char* name, const char* parent, int page, int x, int y, int id, const char* text) {
    // Every button is 80 by 32, so buttons placed in one column line up.
    return {name, Kind::Button, parent, page, x, y, 80, 32, id, text};
}
constexpr Control edit(const char* name, const char* parent, int page, int x, int y, int w, int h, int id,
                       const char* text) {
    return {name, Kind::EditBox, parent, page, x, y, w, h, id, text};
}
// A multi-line box for generated CSS. No label on the form says what it
// holds, so it carries the name a screen reader gives it.
constexpr Control outputBox(const char* name, int page, int x, int y, int w, int h, int id, const char* spokenName) {
    // Output boxes always sit directly on the tab control and start empty; multiLine lets the
    // generated code run over several lines.
    Control c{name, Kind::EditBox, tabControlName, page, x, y, w, h, id, ""};
    c.multiLine = true;
    c.accessibleName = spokenName;
    return c;
}
// A status line beside an output box: what its commands did, said in a line
// the program writes; empty at the start.
constexpr Control statusLine(const char* name, const char* parent, int page, int x, int y, int w, int h, int id,
                             bool wrap) {
    // status marks the label as a line the program writes; it starts empty, and wrap chooses
    // between a tall column beside a box and a single line under it.
    Control c{name, Kind::TransLabel, parent, page, x, y, w, h, id, "", black};
    c.wordWrap = wrap;
    c.status = true;
    return c;
}
// A box of the style settings, named to a screen reader (and in the status
// lines) by the label that says what it holds.
constexpr Control labelled(Control c, const char* label) {
    c.labelledBy = label;
    return c;
}
// integerLimit caps how many characters the box takes: the table gives "编辑框5" 3 and "编辑框4" 2.
constexpr Control integerBox(const char* name, int x, int y, int id, int limit) {
    Control c{name, Kind::EditBox, "分组框1", 0, x, y, 80, 24, id, ""};
    c.align = Align::Centre;
    c.integerLimit = limit;
    return c;
}
// A picture, with what it shows said in a sentence for a screen reader. An
// instruction picture is named by its caption, a banner by what it advertises.
constexpr Control picture(const char* name, const char* parent, int page, int x, int y, int w, int h, int id,
                          Picture pic, bool stretch, const char* shows) {
    // stretch false draws the picture at its own size from the top-left; shows fills the
    // description field, not the spoken name.
    Control c{name, Kind::PicBox, parent, page, x, y, w, h, id};
    c.picture = pic;
    c.stretch = stretch;
    c.description = shows;
    return c;
}
constexpr Control named(Control c, const char* spokenName) {
    c.accessibleName = spokenName;
    return c;
}
constexpr Control groupBox(const char* name, int page, int x, int y, int w, int h, int id, const char* caption) {
    return {name, Kind::GroupBox, tabControlName, page, x, y, w, h, id, caption, blue, groupCaptionFont, Align::Centre};
}
constexpr Control withCursor(Control c, Cursor cursor) {
    c.cursor = cursor;
    return c;
}

// Lines are separated by "\r\n", the Windows line break the label draws, and blank lines by two of
// them.
constexpr const char* description =
    "①软件名称：Quorvel\r\n\r\n"
    "②软件前言：本软件专为淘宝店铺设计师打造，让大家装修店铺更快捷、更高效，"
    "以后还会陆续加入更多功能，请大家多多支持！\r\n\r\n"
    "③软件注明：注明：个别杀毒软件可能会对本软件误报，如有顾虑请不要下载和使用。\r\n\r\n"
    "④作者承诺：本软件安全,绿色,快捷!";

constexpr Control describedControl() {
    // relief draws a white copy one pixel right and down before the orange-brown text; wordWrap
    // breaks the long lines inside the 688-pixel width.
    Control c{"透明标签27", Kind::TransLabel, "分组框2", 0, 24, 40, 688, 144, 3401, description, orangeBrown,
              descriptionFont};
    c.wordWrap = true;
    c.relief = true;
    return c;
}

// Order matters twice: the window comes first, and within one parent earlier rows lie above later
// ones. find() returns the first row of a name, so a repeated name would hide every later row that
// shares it.
constexpr Control table[] = {
    {mainWindowName, Kind::Window, "", 0, 50, 50, 764, 533, 0, mainWindowTitle},
    // Its tabs carry the pages' captions; the list of them is named here.
    named({tabControlName, Kind::Tab, mainWindowName, 0, 0, 0, 760, 512, 1000}, "功能页面"),

    // Page 1, on the tab control.
    withCursor(hint("透明标签29", tabControlName, 1, 704, 488, 48, 16, 1101, "检查更新", red), Cursor::Hand),
    hint("透明标签31", tabControlName, 1, 8, 488, 96, 16, 1102, "Tamsolen - BY", blue),
    gridLabel("透明标签1", tabControlName, 1, 24, 136, 96, 1103, "所有分类背景颜色"),
    picker("颜色选择器1", tabControlName, 1, 128, 136, 1104, "透明标签1"),
    picker("颜色选择器2", tabControlName, 1, 128, 160, 1105, "透明标签2"),
    outputBox("编辑框1", 1, 400, 120, 240, 344, 1106, "导航CSS代码"),
    button("按钮1", tabControlName, 1, 656, 384, 1107, "CSS生成"),
    button("按钮2", tabControlName, 1, 656, 432, 1108, "一键复制"),
    // No caption on the form; a screen reader names the group by what it holds.
    named({"分组框1", Kind::GroupBox, tabControlName, 1, 8, 24, 744, 456, 1109, "", blue, groupCaptionFont, Align::Centre},
          "导航样式设置"),

    // Inside "分组框1", in layout (and stacking) order.
    tileLabel("透明标签26", 536, 56, 1201, "三级分类"),
    tileLabel("透明标签25", 416, 56, 1202, "二级分类"),
    tileLabel("透明标签24", 536, 24, 1203, "一级分类"),
    tileLabel("透明标签23", 416, 24, 1204, "所有分类"),
    shape("外形框5", 512, 48, 1205),
    shape("外形框4", 392, 48, 1206),
    shape("外形框2", 512, 16, 1207),
    shape("外形框1", 392, 16, 1208),
    hint("透明标签28", "分组框1", 0, 112, 336, 192, 16, 1209, "2级分类栏多余空间设置0为取消多余", orangeBrown, true),
    labelled(integerBox("编辑框5", 16, 328, 1210, 3), "透明标签28"),
    button("按钮4", "分组框1", 0, 112, 408, 1211, "作者QQ"),
    button("按钮3", "分组框1", 0, 16, 408, 1212, "作者店铺"),
    hint("透明标签22", "分组框1", 0, 112, 376, 152, 16, 1213, "导航宽度增加建议不超过20", orangeBrown, true),
    labelled(integerBox("编辑框4", 16, 368, 1214, 2), "透明标签22"),
    hint("透明标签21", "分组框1", 0, 16, 296, 360, 24, 1215, "输入下拉菜单图标地址,不设置请留空,后缀为png or gif.",
         orangeBrown),
    labelled(edit("编辑框3", "分组框1", 0, 144, 272, 232, 24, 1216, "http://XX.gif"), "透明标签20"),
    labelled(edit("编辑框2", "分组框1", 0, 144, 240, 232, 24, 1217, "http://XX.png"), "透明标签19"),
    hint("透明标签20", "分组框1", 0, 16, 272, 120, 24, 1218, "一级分类下拉菜单按钮", black),
    hint("透明标签19", "分组框1", 0, 16, 240, 120, 24, 1219, "所有分类下拉菜单按钮", black),
    picker("颜色选择器18", "分组框1", 0, 312, 208, 1220, "透明标签18"),
    gridLabel("透明标签18", "分组框1", 0, 208, 208, 96, 1221, "激活以后文字颜色"),
    picker("颜色选择器17", "分组框1", 0, 120, 208, 1222, "透明标签17"),
    gridLabel("透明标签17", "分组框1", 0, 16, 208, 96, 1223, "激活以后背景颜色"),
    picker("颜色选择器16", "分组框1", 0, 312, 184, 1224, "透明标签16"),
    picker("颜色选择器15", "分组框1", 0, 312, 160, 1225, "透明标签15"),
    picker("颜色选择器14", "分组框1", 0, 312, 136, 1226, "透明标签14"),
    picker("颜色选择器5", "分组框1", 0, 312, 112, 1227, "透明标签7"),
    gridLabel("透明标签16", "分组框1", 0, 208, 184, 96, 1228, "三级滑过文字颜色"),
    gridLabel("透明标签15", "分组框1", 0, 208, 160, 96, 1229, "三级滑过背景颜色"),
    gridLabel("透明标签14", "分组框1", 0, 208, 136, 96, 1230, "三级分类文字颜色"),
    gridLabel("透明标签7", "分组框1", 0, 208, 112, 96, 1231, "三级分类背景颜色"),
    picker("颜色选择器13", "分组框1", 0, 312, 88, 1232, "透明标签13"),
    picker("颜色选择器12", "分组框1", 0, 312, 64, 1233, "透明标签12"),
    gridLabel("透明标签13", "分组框1", 0, 208, 88, 96, 1234, "二级滑过文字颜色"),
    gridLabel("透明标签12", "分组框1", 0, 208, 64, 96, 1235, "二级滑过背景颜色"),
    picker("颜色选择器11", "分组框1", 0, 312, 40, 1236, "透明标签9"),
    gridLabel("透明标签9", "分组框1", 0, 208, 40, 96, 1237, "二级分类文字颜色"),
    picker("颜色选择器10", "分组框1", 0, 312, 16, 1238, "透明标签5"),
    gridLabel("透明标签5", "分组框1", 0, 208, 16, 96, 1239, "二级分类背景颜色"),
    picker("颜色选择器9", "分组框1", 0, 120, 184, 1240, "透明标签3"),
    gridLabel("透明标签3", "分组框1", 0, 16, 184, 96, 1241, "所有滑过文字颜色"),
    picker("颜色选择器8", "分组框1", 0, 120, 160, 1242, "透明标签11"),
    picker("颜色选择器7", "分组框1", 0, 120, 88, 1243, "透明标签10"),
    gridLabel("透明标签11", "分组框1", 0, 16, 160, 96, 1244, "所有滑过背景颜色"),
    gridLabel("透明标签10", "分组框1", 0, 16, 88, 112, 1245, "一级滑过文字颜色"),
    picker("颜色选择器6", "分组框1", 0, 120, 64, 1246, "透明标签8"),
    gridLabel("透明标签8", "分组框1", 0, 16, 64, 112, 1247, "一级滑过背景颜色"),
    picker("颜色选择器4", "分组框1", 0, 120, 40, 1248, "透明标签6"),
    gridLabel("透明标签6", "分组框1", 0, 16, 40, 104, 1249, "一级分类文字颜色"),
    picker("颜色选择器3", "分组框1", 0, 120, 16, 1250, "透明标签4"),
    gridLabel("透明标签4", "分组框1", 0, 16, 16, 104, 1251, "一级分类背景颜色"),
    gridLabel("透明标签2", "分组框1", 0, 16, 136, 96, 1252, "所有分类文字颜色"),
    // Right of the output box, above the buttons.
    statusLine("透明标签37", "分组框1", 0, 640, 96, 96, 208, 1253, true),
    // Above "CSS生成" in the buttons' column, of their size; the last tab stop of the page.
    button("按钮7", "分组框1", 0, 648, 312, 1254, "预览导航条"),

    // Page 2, on the tab control.
    button("按钮6", tabControlName, 2, 664, 456, 2101, "一键复制"),
    button("按钮5", tabControlName, 2, 664, 416, 2102, "CSS生成"),
    outputBox("编辑框7", 2, 328, 416, 320, 72, 2103, "背景CSS代码"),
    // Under the output box.
    statusLine("透明标签38", tabControlName, 2, 328, 488, 416, 16, 2113, false),
    hint("透明标签35", tabControlName, 2, 328, 384, 264, 16, 2104, "注：输入需要置固定背景的图片", orangeBrown),
    hint("透明标签34", tabControlName, 2, 328, 328, 416, 16, 2105,
         "图片地址：                                         最佳尺寸1920*950px", orangeBrown),
    labelled(edit("编辑框6", tabControlName, 2, 328, 352, 416, 24, 2106, ""), "透明标签34"),
    hint("透明标签33", tabControlName, 2, 168, 208, 152, 16, 2107, "代码放在导航-显示设置区→", orangeBrown),
    labelled(picture("图片框3", tabControlName, 2, 328, 24, 424, 288, 2108, Picture::C, true,
                     "导航对话框的“显示设置”标签页用红框标出，文本区里一条固定背景代码下划红线，上方写着“把代码放在这里”"),
             "透明标签33"),
    hint("透明标签32", tabControlName, 2, 24, 264, 256, 16, 2109, "↓页面设置-页面背景色取消显示-背景图设置无",
         orangeBrown),
    hint("透明标签30", tabControlName, 2, 24, 208, 64, 16, 2110, "↑样式管理", orangeBrown),
    labelled(picture("图片框2", tabControlName, 2, 8, 288, 304, 200, 2111, Picture::B, true,
                     "“页面设置”面板：“页面背景色”的“显示”勾选框标为取消勾选，“背景图”上传处标为不设置、留空，“保存”按钮已框出"),
             "透明标签32"),
    labelled(picture("图片框1", tabControlName, 2, 8, 24, 304, 176, 2112, Picture::A, true,
                     "装修后台的装修菜单已展开，“样式管理”一项用红框标出"),
             "透明标签30"),

    // Page 3, on the tab control.
    groupBox("分组框3", 3, 16, 48, 728, 232, 3101, "友情链接"),
    groupBox("分组框2", 3, 16, 296, 728, 184, 3102, "软件详情说明"),

    // Inside "分组框3".
    withCursor(hint("透明标签36", "分组框3", 0, 632, 208, 96, 16, 3201, "我要出现在这里?", purple), Cursor::Help),
    named(picture("图片框5", "分组框3", 0, 16, 24, 88, 31, 3202, Picture::D, false, "横幅：店铺设计论坛"), "店铺设计论坛"),
    named(picture("图片框4", "分组框3", 0, 16, 64, 88, 31, 3203, Picture::E, false, "横幅：作者店铺"), "作者店铺"),

    // Inside "分组框2".
    describedControl(),
};

// Index 0 is page 1, so captions[page - 1] is the caption of the rows with that page number.
constexpr const char* captions[] = {"导航CSS代码生成", "固定背景代码生成", "软件详情"};

} // namespace

// The span views the static table, so it stays valid for the whole program.
std::span<const Control> controls() { return table; }

std::span<const char* const> tabCaptions() { return captions; }

// Looks the name up itself and hands over to the overload for forms that already hold the row.
std::string propertyMisuse(std::string_view control, Property property) {
    return propertyMisuse(control, find(control), property);
}

std::string propertyMisuse(std::string_view control, const Control* c, Property property) {
    // The property's kind comes first, but a missing row is reported before any kind mismatch.
    // Example: "编辑框1" with Property::Colour finds an EditBox, while Colour belongs to ColorPicker,
    // giving "控件“编辑框1”是EditBox，没有ColorPicker的属性".
    const Kind kind = kindOf(property);
    if (!c) return "没有名为“" + std::string(control) + "”的控件";
    if (c->kind != kind)
        return "控件“" + std::string(control) + "”是" + kindName(c->kind) + "，没有" + kindName(kind) + "的属性";
    // An empty string means the use is allowed; callers treat any text as the error to report.
    return {};
}

std::string_view nameForScreenReader(const Control& control) {
    // labelledBy wins over accessibleName when a row has both. The returned views point at string
    // literals in the table, so they outlive any caller.
    if (control.labelledBy) {
        const Control* label = find(control.labelledBy);
        return label ? label->text : "";
    }
    return control.accessibleName ? control.accessibleName : "";
}

const Control* find(std::string_view name) {
    // A linear scan over the table in order, which fixes the first-match rule that the table's
    // names rely on.
    for (const Control& c : table)
        if (name == c.name) return &c;
    return nullptr;
}

} // namespace layout
