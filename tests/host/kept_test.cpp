// The output boxes' commands against the in-memory form: a page set from the
// code in its box, the status line beside the box, one level of undo, and
// the code saved to and opened from files.
#include "app/bindings.h"
#include "platform/host/host_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using bindings::Event;

// The navigation page's output box and status line, then the background page's output box, its
// status line and the address box its code sets.
constexpr const char* navBox = "编辑框1";
constexpr const char* navStatus = "透明标签37";
constexpr const char* bgBox = "编辑框7";
constexpr const char* bgStatus = "透明标签38";
constexpr const char* bgAddress = "编辑框6";

// Looks up the handler bound to this box and event and calls it with the form and the box's name.
// A failed ASSERT here returns only from run, so the calling test is marked failed but goes on.
void run(host::HostForm& form, const char* box, Event event) {
    const bindings::Handler handler = bindings::find(box, event);
    ASSERT_NE(handler, nullptr) << box;
    handler(form, box);
}

// The navigation page's 22 settings by control, in the generator's slot order.
const char* const pickers[] = {"颜色选择器1",  "颜色选择器2",  "颜色选择器3",  "颜色选择器4",  "颜色选择器5",
                               "颜色选择器6",  "颜色选择器7",  "颜色选择器8",  "颜色选择器9",  "颜色选择器10",
                               "颜色选择器11", "颜色选择器12", "颜色选择器13", "颜色选择器14", "颜色选择器15",
                               "颜色选择器16", "颜色选择器17", "颜色选择器18"};
// These are the four text settings; with the 18 pickers they make the 22 that the status line
// counts.
const char* const boxes[] = {"编辑框2", "编辑框3", "编辑框4", "编辑框5"};

// A snapshot of every setting, with colours in picker order and texts in box order. The defaulted
// == compares the vectors element by element, so a setting in the wrong slot fails.
struct Settings {
    std::vector<Colour> colours;
    std::vector<std::string> texts;
    bool operator==(const Settings&) const = default;
};

// Lets gtest print a Settings in a failed EXPECT_EQ, with colours in hex. std::dec afterwards
// keeps later numbers on the stream decimal.
void PrintTo(const Settings& s, std::ostream* out) {
    for (Colour c : s.colours) *out << std::hex << c << std::dec << ' ';
    for (const std::string& t : s.texts) *out << '"' << t << "\" ";
}

Settings settingsOf(host::HostForm& form) {
    Settings s;
    for (const char* p : pickers) s.colours.push_back(form.colour(p));
    for (const char* b : boxes) s.texts.push_back(form.boxText(b));
    return s;
}

// Distinct colours and texts, none of them the starting ones.
void chooseSettings(host::HostForm& form) {
    // Each component moves with i, so every picker differs and all stay within a byte: i = 0 gives
    // rgb(0x10, 0x80, 0xF0), and i = 17 gives rgb(0x21, 0x6F, 0xBD).
    for (std::size_t i = 0; i < std::size(pickers); ++i)
        form.setPickerColour(pickers[i], rgb(static_cast<std::uint8_t>(0x10 + i), static_cast<std::uint8_t>(0x80 - i),
                                             static_cast<std::uint8_t>(0xF0 - 3 * i)));
    // The address has a space, brackets and non-ASCII text. Then come an empty text, a negative
    // number and a three-digit number, so the round trip has to carry each of them through the
    // code.
    form.setBoxText("编辑框2", "http://img.example/全部 (1).png");
    form.setBoxText("编辑框3", "");
    form.setBoxText("编辑框4", "-5");
    form.setBoxText("编辑框5", "120");
}

// The CSS of those settings, as "CSS生成" writes it.
std::string generated(const std::function<void(host::HostForm&)>& choose) {
    // A fresh form is made on each call, so only what choose sets reaches the generated code. 按钮1
    // is the navigation page's generate button.
    host::HostForm form;
    choose(form);
    run(form, "按钮1", Event::Clicked);
    return form.boxText(navBox);
}

// Cuts the whole CRLF-ended line that holds part. For "a\r\nX;\r\nb" and part "X": at is 3, and
// the previous CRLF starts at 1, so begin is 3. The next CRLF starts at 5, so 5 + 2 - 3 = 4 bytes
// go, leaving "a\r\nb".
std::string withoutLineHolding(std::string css, const std::string& part) {
    const std::size_t at = css.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    const std::size_t start = css.rfind("\r\n", at);
    // If no CRLF comes before part, the line is the first one, so cutting starts at 0.
    const std::size_t begin = start == std::string::npos ? 0 : start + 2;
    css.erase(begin, css.find("\r\n", at) + 2 - begin);
    return css;
}

// True when the form's effect log holds any text or colour write, whichever control it went to.
bool changedAnySetting(const host::HostForm& form) {
    const std::vector<std::string> effects = form.effects();
    return std::any_of(effects.begin(), effects.end(), [](const std::string& e) {
        return e.starts_with("setText ") || e.starts_with("setColour ");
    });
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The address holds a space and a ')' before ".png". The undo test expects the whole "a b).png" to
// be read as the address.
const std::string backgroundRule =
    "body{background-image:url(a b).png);background-repeat:no-repeat;background-position:center;"
    "background-attachment:fixed;}";

} // namespace

TEST(SetFromCode, EverySettingOfThePageTakesItsValueAndTheBoxKeepsItsText) {
    const std::string css = generated(chooseSettings);
    host::HostForm chosen;
    chooseSettings(chosen);
    const Settings expected = settingsOf(chosen);

    host::HostForm form;
    // A fresh form must differ from the chosen settings, or the check after SetFromCode could pass
    // without anything being set.
    ASSERT_NE(settingsOf(form), expected);
    form.setBoxText(navBox, css);
    run(form, navBox, Event::SetFromCode);
    EXPECT_EQ(settingsOf(form), expected);
    // Setting the page from the code leaves the box's text as it was.
    EXPECT_EQ(form.boxText(navBox), css);
    EXPECT_EQ(form.captionOf(navStatus), "已设置22项");
    EXPECT_TRUE(form.undoOffered(navBox));
    // Generated again, the same bytes.
    run(form, "按钮1", Event::Clicked);
    EXPECT_EQ(form.boxText(navBox), css);
}

TEST(SetFromCode, SaysWhichSettingsItCouldNotReadAndWhichDisagree) {
    const std::string css = generated(chooseSettings);
    struct Case {
        const char* what;
        std::string code;
        const char* said;
    };
    // Line 6 carries the all-categories text colour, line 25 the side padding;
    // lines 1 to 3 carry one colour, which a changed line 1 contradicts.
    std::string contradicted = css;
    contradicted.replace(contradicted.find("#") + 1, 6, "abcdef");
    // A rule whose value is no colour: there, but not read.
    std::string unreadable = css;
    const std::size_t titleColour = unreadable.find(".all-cats .link .title{color:#");
    ASSERT_NE(titleColour, std::string::npos);
    // Replaces that rule's six hex digits with letters that are not hex digits, so the rule stays
    // but its value cannot be read.
    unreadable.replace(unreadable.find('#', titleColour) + 1, 6, "zzzzzz");
    const Case cases[] = {
        {"two rules missing",
         withoutLineHolding(withoutLineHolding(css, ".all-cats .link .title{color:"), ".menu-list .menu{margin:0;"),
         "已设置20项，2项未能识别：所有分类文字颜色、导航宽度增加建议不超过20"},
        {"line 1 against lines 2 and 3", contradicted,
         "已设置22项；一级分类背景颜色在代码中前后不一致，已按第一处设置"},
        {"a colour that is none", unreadable, "已设置21项，1项未能识别：所有分类文字颜色"},
    };
    // Each case runs on a fresh form, and SCOPED_TRACE names the case in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::HostForm form;
        form.setBoxText(navBox, c.code);
        run(form, navBox, Event::SetFromCode);
        EXPECT_EQ(form.captionOf(navStatus), c.said);
    }
    // What could not be read stays as it was; a contradicted one takes its first rule.
    host::HostForm form;
    // Picker 2 and box 4 are the settings whose lines the first case removes, so they must keep
    // the values set here.
    form.setPickerColour("颜色选择器2", rgb(1, 2, 3));
    form.setBoxText("编辑框4", "7");
    form.setBoxText(navBox, cases[0].code);
    run(form, navBox, Event::SetFromCode);
    EXPECT_EQ(form.colour("颜色选择器2"), rgb(1, 2, 3));
    EXPECT_EQ(form.boxText("编辑框4"), "7");
    form.setBoxText(navBox, contradicted);
    run(form, navBox, Event::SetFromCode);
    EXPECT_EQ(form.colour("颜色选择器3"), rgb(0xAB, 0xCD, 0xEF));
}

TEST(SetFromCode, CodeWithNoSettingChangesNothing) {
    for (const char* box : {navBox, bgBox}) {
        // The codes are empty code, prose with no rule, and a rule for a selector the page does
        // not have.
        for (const char* code : {"", "随便写的几句话", ".other{color:#123456;}"}) {
            SCOPED_TRACE(std::string(box) + ": " + code);
            host::HostForm form;
            form.setBoxText(box, code);
            run(form, box, Event::SetFromCode);
            EXPECT_FALSE(changedAnySetting(form));
            EXPECT_EQ(form.captionOf(box == navBox ? navStatus : bgStatus), "这段代码里没有可识别的设置");
            // With nothing set, there is nothing to undo.
            EXPECT_FALSE(form.undoOffered(box));
            EXPECT_EQ(form.boxText(box), code);
        }
    }
}

TEST(SetFromCode, UndoPutsEverySettingBackOnce) {
    host::HostForm form;
    chooseSettings(form);
    const Settings before = settingsOf(form);
    // This code is generated from an untouched form, so every setting it carries is a starting
    // value, unlike the chosen ones.
    form.setBoxText(navBox, generated([](host::HostForm&) {}));
    run(form, navBox, Event::SetFromCode);
    ASSERT_NE(settingsOf(form), before);
    run(form, navBox, Event::UndoSettings);
    EXPECT_EQ(settingsOf(form), before);
    EXPECT_EQ(form.captionOf(navStatus), "已撤消设置，各项恢复原样");
    // After one undo, the command is no longer offered.
    EXPECT_FALSE(form.undoOffered(navBox)) << "one level";

    // The background page: its address.
    form.setBoxText(bgAddress, "http://old.jpg");
    form.setBoxText(bgBox, backgroundRule);
    run(form, bgBox, Event::SetFromCode);
    // The address box takes the url's text.
    EXPECT_EQ(form.boxText(bgAddress), "a b).png");
    EXPECT_EQ(form.captionOf(bgStatus), "已设置1项");
    run(form, bgBox, Event::UndoSettings);
    EXPECT_EQ(form.boxText(bgAddress), "http://old.jpg");
    EXPECT_FALSE(form.undoOffered(bgBox));
}

TEST(CodeFiles, SavedAsUtf8WithItsMarkThroughTheDialog) {
    host::HostForm form;
    const std::string text = ".a{b:url(店铺 图.png);}\r\n";
    form.setBoxText(navBox, text);
    // The dialog answers are taken from this list in order; this one picks the file to save.
    form.dialogAnswers = {"C:\\店铺\\导航.css"};
    run(form, navBox, Event::SaveToFile);
    ASSERT_EQ(form.dialogsShown.size(), 1u);
    EXPECT_EQ(form.dialogsShown[0].title, "保存到文件");
    EXPECT_EQ(form.dialogsShown[0].defaultExtension, "css");
    ASSERT_GE(form.dialogsShown[0].types.size(), 2u);
    EXPECT_EQ(form.dialogsShown[0].types[0].pattern, "*.css");
    EXPECT_EQ(form.dialogsShown[0].types[1].pattern, "*.txt");
    // The file holds the UTF-8 byte-order mark followed by the box's bytes unchanged, CRLF
    // included.
    EXPECT_EQ(form.files["C:\\店铺\\导航.css"].bytes, bytesOf("\xEF\xBB\xBF" + text));
    // The status names only the file, not its folder.
    EXPECT_EQ(form.captionOf(navStatus), "已保存到“导航.css”");

    // Cancelled: nothing written, nothing said. A write that fails says so.
    form.dialogAnswers = {std::nullopt};
    run(form, navBox, Event::SaveToFile);
    EXPECT_EQ(form.files.size(), 1u);
    // Writes to this path fail in the form, so no file appears and the status names the file.
    form.failingWrites.insert("D:\\只读.css");
    form.dialogAnswers = {"D:\\只读.css"};
    run(form, navBox, Event::SaveToFile);
    EXPECT_FALSE(form.files.contains("D:\\只读.css"));
    EXPECT_EQ(form.captionOf(navStatus), "未能保存：无法写入“只读.css”");
}

TEST(CodeFiles, AnOpenedOrDroppedFileGoesIntoTheBoxAndSetsThePage) {
    const std::string css = generated(chooseSettings);
    host::HostForm chosen;
    chooseSettings(chosen);
    const Settings expected = settingsOf(chosen);

    host::HostForm form;
    // The file starts with a UTF-8 byte-order mark, and the box must get the code without it.
    form.files["C:\\kept\\shop.css"] = {false, bytesOf("\xEF\xBB\xBF" + css)};
    form.dialogAnswers = {"C:\\kept\\shop.css"};
    run(form, navBox, Event::OpenFromFile);
    EXPECT_EQ(form.dialogsShown.at(0).title, "从文件打开");
    EXPECT_EQ(form.boxText(navBox), css);
    EXPECT_EQ(settingsOf(form), expected);
    EXPECT_EQ(form.captionOf(navStatus), "已设置22项");

    // Dropped on the background page, in the ANSI code page (here: GBK bytes of "背景").
    host::HostForm dropped;
    const std::string gbk = "body{background-image:url(\xB1\xB3\xBE\xB0.jpg);background-repeat:no-repeat;"
                            "background-position:center;background-attachment:fixed;}";
    const std::string utf8 = "body{background-image:url(背景.jpg);background-repeat:no-repeat;"
                             "background-position:center;background-attachment:fixed;}";
    // The form's ANSI decoding maps these exact bytes to the UTF-8 text. The box and the address
    // are expected to hold the decoded text.
    dropped.ansiDecodings[gbk] = utf8;
    dropped.files["C:\\背景.txt"] = {false, bytesOf(gbk)};
    dropped.dropped = "C:\\背景.txt";
    run(dropped, bgBox, Event::FileDropped);
    EXPECT_EQ(dropped.boxText(bgBox), utf8);
    EXPECT_EQ(dropped.boxText(bgAddress), "背景.jpg");
    EXPECT_EQ(dropped.captionOf(bgStatus), "已设置1项");
}

TEST(CodeFiles, AFileThatCannotBeTakenChangesNothingAndIsNamed) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool locked, missing;
        const char* said;
    };
    // The start of a PNG picture.
    const std::vector<std::uint8_t> binary = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D};
    // The cases are one byte past 16 MiB, a PNG header, a locked file and a missing one; each
    // status names only the file.
    const Case cases[] = {
        {"over 16 MB", std::vector<std::uint8_t>(16u * 1024 * 1024 + 1, 'a'), false, false, "“a.css”超过16 MB，未打开"},
        {"not text", binary, false, false, "“a.css”不是文本文件，未打开"},
        {"locked", bytesOf(backgroundRule), true, false, "“a.css”正被其他程序占用，未打开"},
        {"gone", {}, false, true, "“a.css”无法读取，未打开"},
    };
    for (const Case& c : cases) {
        // Each case runs on both output boxes, each with its own status line.
        for (auto [box, status] : {std::pair{navBox, navStatus}, std::pair{bgBox, bgStatus}}) {
            SCOPED_TRACE(std::string(c.what) + " " + box);
            host::HostForm form;
            form.setBoxText(box, "原来的代码");
            // The missing case leaves the path out of the files, so reading it fails.
            if (!c.missing) form.files["E:\\文件夹\\a.css"] = {false, c.bytes};
            if (c.locked) form.lockedFiles.insert("E:\\文件夹\\a.css");
            form.dialogAnswers = {"E:\\文件夹\\a.css"};
            run(form, box, Event::OpenFromFile);
            EXPECT_FALSE(changedAnySetting(form));
            EXPECT_EQ(form.boxText(box), "原来的代码");
            EXPECT_EQ(form.captionOf(status), c.said);
        }
    }
    // A 16 MB file is not too large.
    host::HostForm form;
    // Exactly 16 MiB of spaces is accepted: the whole file reaches the box. Spaces hold no
    // setting, so the status says none was found.
    form.files["big.css"] = {false, std::vector<std::uint8_t>(16u * 1024 * 1024, ' ')};
    form.dropped = "big.css";
    run(form, bgBox, Event::FileDropped);
    EXPECT_EQ(form.boxText(bgBox).size(), 16u * 1024 * 1024);
    EXPECT_EQ(form.captionOf(bgStatus), "这段代码里没有可识别的设置");
}
