// The contrast ratio against published WCAG 2 figures, and the preview's
// lines below the bar as the handlers write them.
#include "app/bindings.h"
#include "app/nav_preview.h"
#include "css/contrast.h"
#include "css/nav_css.h"
#include "platform/host/host_form.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour white = rgb(0xFF, 0xFF, 0xFF);
constexpr Colour black = rgb(0, 0, 0);

// Every pair readable: white titles on black.
NavStyle readableStyle() {
    NavStyle style;
    for (const ContrastPair& pair : contrastPairs) style.setColour(pair.text, white);
    return style;
}

} // namespace

// Figures published with WCAG 2's definition and by the common checkers.
TEST(Contrast, RatioAgreesWithPublishedFigures) {
    struct Case {
        Colour a, b;
        double ratio;
    };
    const Case cases[] = {
        {black, white, 21.0},
        {white, black, 21.0},
        {rgb(0x77, 0x77, 0x77), white, 4.48},
        {rgb(0x76, 0x76, 0x76), white, 4.54},  // the lightest grey that passes on white
        {rgb(0xFF, 0x00, 0x00), white, 4.00},
        {rgb(0x00, 0x00, 0xFF), white, 8.59},
        {rgb(0x00, 0x80, 0x00), white, 5.14},
        {rgb(0xE4, 0x39, 0x3C), white, 4.24},
        {rgb(0x12, 0x34, 0x56), rgb(0x12, 0x34, 0x56), 1.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.006) << std::hex << c.a;
}

TEST(Contrast, TheLineNamesEachLowPairByItsLabels) {
    NavStyle style = readableStyle();
    EXPECT_EQ(contrastLine(style), "文字与背景的对比度都足够");
    style.setColour(NavSlot::level1Text, rgb(0x77, 0x77, 0x77));
    style.setColour(NavSlot::level1Background, white);
    // 4.48 is cut to 4.4, never shown as 4.5 beside a minimum of 4.5.
    EXPECT_EQ(contrastLine(style), "对比度不足：一级分类文字颜色/一级分类背景颜色 4.4:1");
    style.setColour(NavSlot::selectedText, black);
    EXPECT_EQ(contrastLine(style),
              "对比度不足：一级分类文字颜色/一级分类背景颜色 4.4:1、激活以后文字颜色/激活以后背景颜色 1.0:1");
    // The starting colours, all black: all nine pairs.
    const std::string all = contrastLine(NavStyle{});
    EXPECT_EQ(std::count(all.begin(), all.end(), '/'), 9);
    EXPECT_EQ(ratioText(21.0), "21.0:1");
}

// The line under the bar compares the output box's code with the settings,
// read back, so code reformatted by hand still counts as current.
TEST(NavPreviewLines, CodeLineFollowsTheSettingsAndTheBox) {
    host::HostForm form;
    auto shown = [&] { return form.preview ? form.preview->lines.at(0) : std::string("(closed)"); };
    auto run = [&](const char* control, bindings::Event event) { bindings::find(control, event)(form, control); };

    run("按钮7", bindings::Event::Clicked);
    EXPECT_EQ(shown(), "输出框中还没有代码：请点击“CSS生成”");
    run("按钮1", bindings::Event::Clicked);
    run("编辑框1", bindings::Event::Changed);
    EXPECT_EQ(shown(), "输出框中的代码与当前设置一致");
    form.setPickerColour("颜色选择器12", rgb(0x12, 0x34, 0x56));
    run("颜色选择器12", bindings::Event::Changed);
    EXPECT_EQ(shown(), "设置已更改，输出框中的代码还是旧的：请点击“CSS生成”");
    EXPECT_EQ(form.preview->style.colour(NavSlot::level2HoverBackground), rgb(0x12, 0x34, 0x56));
    // The code edited by hand to the new colour, the rules on one line.
    std::string code = navigationCss(form.preview->style);
    std::replace(code.begin(), code.end(), '\n', ' ');
    std::replace(code.begin(), code.end(), '\r', ' ');
    form.setBoxText("编辑框1", code);
    run("编辑框1", bindings::Event::Changed);
    EXPECT_EQ(shown(), "输出框中的代码与当前设置一致");
    form.setBoxText("编辑框4", "12");
    run("编辑框4", bindings::Event::Changed);
    EXPECT_EQ(shown(), "设置已更改，输出框中的代码还是旧的：请点击“CSS生成”");
}

// Every setting of the navigation page refreshes an open preview, and only an open one.
TEST(NavPreviewLines, EverySettingRefreshesAnOpenPreviewOnly) {
    host::HostForm form;
    for (const char* control : {"颜色选择器1", "颜色选择器9", "颜色选择器18", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框1"}) {
        SCOPED_TRACE(control);
        const bindings::Handler handler = bindings::find(control, bindings::Event::Changed);
        ASSERT_NE(handler, nullptr);
        form.preview.reset();
        handler(form, control);
        EXPECT_FALSE(form.preview.has_value());
    }
    bindings::find("按钮7", bindings::Event::Clicked)(form, "按钮7");
    ASSERT_TRUE(form.preview.has_value());
    form.setPickerColour("颜色选择器18", white);
    bindings::find("颜色选择器18", bindings::Event::Changed)(form, "颜色选择器18");
    EXPECT_EQ(form.preview->style.colour(NavSlot::selectedText), white);
    EXPECT_EQ(form.preview->lines.size(), 2u);
    EXPECT_EQ(bindings::find("编辑框6", bindings::Event::Changed), nullptr);
}
