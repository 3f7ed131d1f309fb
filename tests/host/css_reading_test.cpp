/*
 * Tests readNavigationCss and readBackgroundCss. readNavigationCss reads the navigation page's
 * settings back out of CSS text into a NavReading, which holds a NavStyle, which slots were found,
 * and a problem for each slot it could not settle. readBackgroundCss recovers the background image
 * address. The design's twenty-five rules are rebuilt here as the text before a value, the slot,
 * and the text after it, so each case can reformat, reorder, replace or drop lines and then
 * compare the reading against known values. Each colour slot gets a distinct colour, and the text
 * slots get values full of ")", ";" and blanks, so a reader that stops early or mixes up slots
 * shows up. Several tests also run generate, read and generate again, and expect the same bytes.
 */
#include "css/reading.h"

#include "css/background_css.h"
#include "css/nav_css.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using enum NavSlot;

// The twenty-five rules as the design writes them: the text before the value,
// the slot, the text after it.
struct DesignRule {
    std::string before;
    NavSlot slot;
    std::string after;
};
const std::vector<DesignRule> designRules = {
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

// This is the index that reading.found is kept by.
std::size_t index(NavSlot slot) { return static_cast<std::size_t>(slot); }

// A colour of its own for every colour slot, and texts that a loose reading
// would cut short.
Colour slotColour(NavSlot slot) { return rgb(0xA1 + index(slot), 0, index(slot) + 1); }
// designValue looks text slots up with at(), which throws for a slot that is not listed here.
const std::map<NavSlot, std::string> slotTexts = {
    {allCatsIconUrl, "http://img.example/所有 分类(1).png"},
    {level1IconUrl, "a);b).gif"},
    {menuSidePadding, "-5"},
    {level2BottomSpace, "10"},
};

// Writes the low byte first, in the same order rgb uses, so a slot's colour produces the same
// "#rrggbb" text the generator writes. The buffer holds "#", six digits and the terminator.
std::string hex(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    return text;
}

// The value each design line carries, as written out.
std::string designValue(NavSlot slot) { return isColourSlot(slot) ? hex(slotColour(slot)) : slotTexts.at(slot); }

// The design's lines with some values replaced (line number from 1).
std::vector<std::string> designLines(const std::map<int, std::string>& replaced = {}) {
    // Line numbers count from 1, so a key of 4 replaces the value of designRules[3]. The
    // replacement text stands in the value's place, between that rule's own before and after
    // texts.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < designRules.size(); ++i) {
        const DesignRule& r = designRules[i];
        const auto it = replaced.find(static_cast<int>(i + 1));
        lines.push_back(r.before + (it != replaced.end() ? it->second : designValue(r.slot)) + r.after);
    }
    return lines;
}

// Every line, the last one included, is followed by end, so passing "" joins all the rules on one
// line.
std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + end;
    return text;
}

// A pretty-printer's way: blanks and line breaks around braces, colons and
// semicolons, every blank doubled; the values themselves stay as they are.
std::string spaced(const std::string& ruleText) {
    // For example, ".all-cats .link{background:" becomes ".all-cats \t.link {\n    background : ".
    // The caller appends the value outside this function.
    std::string out;
    for (char c : ruleText) {
        if (c == '{') out += " {\n    ";
        else if (c == '}') out += "\n}\n\n";
        else if (c == ':') out += " : ";
        else if (c == ';') out += " ;\n    ";
        else if (c == ' ') out += " \t";
        else out += c;
    }
    return out;
}

std::string spacedDesignCss() {
    std::string text;
    for (const DesignRule& r : designRules) text += spaced(r.before) + designValue(r.slot) + spaced(r.after);
    return text;
}

// Only slots named in expected are checked, each for being found and for its value. Colours are
// compared as text, so a failure prints "#rrggbb".
void expectSlots(const NavReading& reading, const std::map<NavSlot, std::string>& expected, const std::string& what) {
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        const auto it = expected.find(slot);
        if (it == expected.end()) continue;
        EXPECT_TRUE(reading.found[i]) << what << ": slot " << i;
        if (isColourSlot(slot)) EXPECT_EQ(hex(reading.style.colour(slot)), it->second) << what << ": slot " << i;
        else EXPECT_EQ(reading.style.text(slot), it->second) << what << ": slot " << i;
    }
}

// This is the full reading, every slot at its design value, that each reformatted case must give.
std::map<NavSlot, std::string> designExpectation() {
    std::map<NavSlot, std::string> expected;
    for (std::size_t i = 0; i < navSlotCount; ++i) expected[static_cast<NavSlot>(i)] = designValue(static_cast<NavSlot>(i));
    return expected;
}

// Relies on every "#" in the design text starting a six-digit colour. The addresses in slotTexts
// contain no "#".
std::string upperHex(std::string text) {
    // Only the colour values: every "#" in the design text starts one.
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
        for (std::size_t k = at + 1; k < at + 7; ++k) text[k] = static_cast<char>(std::toupper(text[k]));
    return text;
}

// The next search starts after the inserted text, so a replacement that contains from is not
// replaced again and the loop ends.
std::string replacedAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(CssReading, ReadsEverySettingWhateverWasDoneToTheText) {
    std::vector<std::string> reversed = designLines();
    std::reverse(reversed.begin(), reversed.end());
    // The extra rules name a design selector only inside a longer selector, a selector list, a
    // comment, a media block or a longer class name, each with #ffffff. Reading any of them as a
    // design rule would show up as a conflict or a wrong value.
    std::vector<std::string> withEditorRules = designLines();
    withEditorRules.insert(withEditorRules.begin() + 6, ".x .popup-content{background:#ffffff;}");
    withEditorRules.insert(withEditorRules.begin() + 3, ".x,.popup-content{background:#ffffff;}");
    withEditorRules.insert(withEditorRules.begin() + 1, "/* .skin-box-bd{background:#ffffff;}\r\n.popup-content{background:#ffffff;} */");
    withEditorRules.insert(withEditorRules.begin(), "@media (max-width:600px){.foo{color:red}}");
    withEditorRules.push_back(".popup-content-x{background:#ffffff;}");

    struct Case {
        const char* name;
        std::string css;
    };
    // The "no line end" case cuts off the final CR LF, so the text ends at the last rule's closing
    // brace.
    const Case cases[] = {
        {"CR LF", joined(designLines())},
        {"LF", joined(designLines(), "\n")},
        {"one line", joined(designLines(), "")},
        {"one line with blanks", joined(designLines(), " ")},
        {"no line end after the last rule", joined(designLines()).substr(0, joined(designLines()).size() - 2)},
        {"blanks and line breaks added", spacedDesignCss()},
        {"another order", joined(reversed)},
        {"one line in another order", joined(reversed, "")},
        {"one line with editor rules", joined(withEditorRules, "")},
        {"upper-case hex", upperHex(joined(designLines()))},
        {"editor rules in between", joined(withEditorRules)},
        {"inside a style element", "<style>\r\n" + joined(designLines()) + "</style>"},
    };
    for (const Case& c : cases) {
        const NavReading reading = readNavigationCss(c.css);
        EXPECT_EQ(reading.foundCount(), navSlotCount) << c.name;
        EXPECT_TRUE(reading.problems.empty()) << c.name << ": first problem at slot "
                                              << (reading.problems.empty() ? -1 : int(reading.problems[0].slot));
        expectSlots(reading, designExpectation(), c.name);
    }
}

// Colours typed in the listed forms must come out in the generated "#rrggbb" form, with short hex
// doubled digit by digit and an all-f alpha dropped.
TEST(CssReading, ColoursTypedByHandInAnyForm) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"#FfF", "#ffffff"},      {"#e4393C", "#e4393c"},       {" #123 ", "#112233"},
        {"rgb(228, 57, 60)", "#e4393c"}, {"RGB( 1 ,2, 3 )", "#010203"}, {"rgba(1, 2, 3, 1)", "#010203"},
        {"#0a0b0cff", "#0a0b0c"},
    };
    for (const Case& c : cases) {
        // Line 4 is the all-categories background's only line.
        const NavReading reading = readNavigationCss(joined(designLines({{4, c.typed}})));
        EXPECT_TRUE(reading.problems.empty()) << c.typed;
        EXPECT_EQ(hex(reading.style.colour(allCatsBackground)), c.expected) << c.typed;
    }
}

TEST(CssReading, NamesWhatItCannotReadAndLeavesItAlone) {
    std::vector<std::string> partial = designLines();
    partial.erase(partial.begin() + 21); // line 22
    partial.erase(partial.begin() + 3);  // line 4
    std::vector<std::string> unended = designLines();
    unended.resize(23);
    unended.back() = ".all-cats .link .popup-icon{background:url(no end";
    std::vector<std::string> level2Reversed = designLines({{21, "#000001"}});
    std::reverse(level2Reversed.begin(), level2Reversed.end());

    struct Case {
        const char* name;
        std::string css;
        std::vector<std::pair<NavSlot, ReadProblem>> problems;
        std::map<NavSlot, std::string> values; // of the slots with problems that were read anyway
    };
    // A conflicting slot is still found, and it keeps the first readable value in the text. An
    // unreadable or missing slot is not found and keeps its empty default. One unreadable line
    // among readable ones counts as a conflict; a slot is unreadable only when none of its lines
    // reads.
    const std::vector<Case> cases = {
        {"two rules missing", joined(partial), {{allCatsBackground, ReadProblem::missing}, {level2BottomSpace, ReadProblem::missing}}, {}},
        {"line 2 differs from line 1", joined(designLines({{2, "#000001"}})),
         {{level1Background, ReadProblem::conflicting}}, {{level1Background, designValue(level1Background)}}},
        {"line 3 differs from line 1", joined(designLines({{3, "#000001"}})),
         {{level1Background, ReadProblem::conflicting}}, {{level1Background, designValue(level1Background)}}},
        {"line 21 differs from line 7", joined(designLines({{21, "#000001"}})),
         {{level2Background, ReadProblem::conflicting}}, {{level2Background, designValue(level2Background)}}},
        {"the first in the text is taken", joined(level2Reversed),
         {{level2Background, ReadProblem::conflicting}}, {{level2Background, "#000001"}}},
        {"line 1 unreadable, lines 2 and 3 read", joined(designLines({{1, "transparent"}})),
         {{level1Background, ReadProblem::conflicting}}, {{level1Background, designValue(level1Background)}}},
        {"all three level-1 lines unreadable", joined(designLines({{1, "x"}, {2, "#12"}, {3, ""}})),
         {{level1Background, ReadProblem::unreadable}}, {}},
        {"a bad hex digit", joined(designLines({{9, "#12345g"}})), {{level3Background, ReadProblem::unreadable}}, {}},
        {"a colour with transparency", joined(designLines({{9, "rgba(1,2,3,0.5)"}})),
         {{level3Background, ReadProblem::unreadable}}, {}},
        {"a colour and more", joined(designLines({{9, "#123456 url(x.png)"}})),
         {{level3Background, ReadProblem::unreadable}}, {}},
        {"an address without its end", joined(unended),
         {{allCatsIconUrl, ReadProblem::unreadable}, {level1IconUrl, ReadProblem::missing},
          {menuSidePadding, ReadProblem::missing}}, {}},
    };
    for (const Case& c : cases) {
        const NavReading reading = readNavigationCss(c.css);
        std::vector<std::pair<NavSlot, ReadProblem>> problems;
        for (const SettingProblem& p : reading.problems) problems.emplace_back(p.slot, p.problem);
        EXPECT_EQ(problems, c.problems) << c.name;
        std::size_t unread = 0;
        for (const auto& [slot, problem] : c.problems) {
            // Only a conflicting slot counts as read. Every other slot must keep its default, 0 or
            // empty text, and lowers foundCount by one.
            const bool read = problem == ReadProblem::conflicting;
            unread += !read;
            EXPECT_EQ(reading.found[index(slot)], read) << c.name;
            if (read) continue;
            if (isColourSlot(slot)) EXPECT_EQ(reading.style.colour(slot), Colour{0}) << c.name;
            else EXPECT_EQ(reading.style.text(slot), "") << c.name;
        }
        EXPECT_EQ(reading.foundCount(), navSlotCount - unread) << c.name;
        expectSlots(reading, c.values, c.name);
    }
}

// Text with none of the design's rules leaves every slot missing and nothing found. The cases
// include a design selector with another selector before it and the background page's own CSS.
TEST(CssReading, TextWithoutSettingsFindsNothing) {
    for (const std::string& css : {std::string(), std::string("hello"), std::string(".foo{color:#fff}"),
                                  std::string(".x .skin-box-bd{background:#fff;}"),
                                  backgroundCss("http://a/b.png"), std::string("\0\0.", 3)}) {
        const NavReading reading = readNavigationCss(css);
        EXPECT_EQ(reading.foundCount(), 0u) << css;
        EXPECT_EQ(reading.problems.size(), navSlotCount) << css;
        for (const SettingProblem& p : reading.problems) EXPECT_EQ(p.problem, ReadProblem::missing) << css;
    }
}

// Numbers are held as a 32-bit integer box would show them. Sign and leading zeros are normalised,
// zero becomes empty text, and anything outside -2147483648 to 2147483647, or not a plain integer,
// is unreadable.
TEST(CssReading, NumbersAsAnIntegerBoxHoldsThem) {
    struct Case {
        const char* written;
        const char* expected; // null: unreadable
    };
    const Case cases[] = {
        {"", ""},
        {"10", "10"},
        {"-5", "-5"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"007", "7"},
        {"+7", "7"},
        {"-0", ""},
        {" 12 ", "12"},
        {"2147483648", nullptr},
        {"-2147483649", nullptr},
        {"99999999999999999999", nullptr},
        {"abc", nullptr},
        {"1.5", nullptr},
        {"1e3", nullptr},
        {"-", nullptr},
        {"5 5", nullptr},
    };
    for (const Case& c : cases) {
        // Lines 22 and 25 carry the two numbers, each with its own unit text after it.
        const NavReading reading = readNavigationCss(joined(designLines({{22, c.written}, {25, c.written}})));
        for (NavSlot slot : {level2BottomSpace, menuSidePadding}) {
            EXPECT_EQ(reading.found[index(slot)], c.expected != nullptr) << '"' << c.written << '"';
            if (c.expected) EXPECT_EQ(reading.style.text(slot), c.expected) << '"' << c.written << '"';
            else EXPECT_EQ(reading.style.text(slot), "") << '"' << c.written << '"';
        }
        EXPECT_EQ(reading.problems.size(), c.expected ? 0u : 2u) << '"' << c.written << '"';
    }
    // A unit the program does not write is not its rule's value.
    const NavReading em = readNavigationCss(".popup-content .cats-tree{margin:0 0 10em 0;}");
    // With only this one rule in the text every slot has a problem, so problems can be indexed by
    // slot. The margin written with "em" counts as unreadable rather than missing.
    ASSERT_EQ(em.problems.size(), navSlotCount);
    EXPECT_EQ(em.problems[index(level2BottomSpace)].problem, ReadProblem::unreadable);
}

// Each address, with a companion that differs by a trailing "2", must survive generating and
// reading with either CR LF or LF line ends, and regenerating must give the original bytes. The
// addresses include ");}" and text that looks like another rule or a comment.
TEST(CssReading, AddressesComeBackExactlyAsWritten) {
    const std::string addresses[] = {
        "",
        " ",
        "a b).png",
        "a);b",
        "x);}y",
        "x);}",
        ");}",
        "a;}b{c",
        "  lead and trail  ",
        "http://图片.店铺/背景 1920.png",
        "url(x.png)",
        "/* not a comment */",
        "x);} .foo{margin:0;padding:0px 5px;}",
    };
    for (const std::string& address : addresses) {
        NavStyle style;
        style.setText(allCatsIconUrl, address);
        style.setText(level1IconUrl, address + "2");
        const std::string css = navigationCss(style);
        for (const std::string& text : {css, replacedAll(css, "\r\n", "\n")}) {
            const NavReading reading = readNavigationCss(text);
            EXPECT_EQ(reading.style.text(allCatsIconUrl), address) << '"' << address << '"';
            EXPECT_EQ(reading.style.text(level1IconUrl), address + "2") << '"' << address << '"';
            EXPECT_TRUE(reading.problems.empty()) << '"' << address << '"';
            EXPECT_EQ(navigationCss(reading.style), css) << '"' << address << '"';
        }
    }
    // Joined on one line, an address holding ")" or ";" still ends where the next rule begins.
    NavStyle style;
    style.setText(allCatsIconUrl, "a);}b) c;");
    style.setText(level1IconUrl, "(d);");
    // In "a);}b) c;" a reader that stopped at the first ");}" would return only "a".
    const NavReading oneLine = readNavigationCss(replacedAll(navigationCss(style), "\r\n", ""));
    EXPECT_EQ(oneLine.style.text(allCatsIconUrl), "a);}b) c;");
    EXPECT_EQ(oneLine.style.text(level1IconUrl), "(d);");
}

TEST(CssReading, GenerateReadGenerateGivesTheSameBytes) {
    // The generator is seeded, so every run draws the same 400 styles. The pieces mix CSS
    // punctuation, multibyte characters and fragments of the rule's own syntax.
    std::mt19937 random(25);
    const std::vector<std::string> pieces = {"a", "Z", "0", " ", "  ", ")", "(", ";", "}", "{", ":", ".", "/", "*",
                                             "#", "\t", "图", "片", "http://", ".png", ");}", "url("};
    auto randomText = [&](std::size_t longest) {
        std::string text;
        for (std::size_t n = random() % (longest + 1); n > 0; --n) text += pieces[random() % pieces.size()];
        return text;
    };
    auto randomNumber = [&]() -> std::string {
        const std::int64_t spans[] = {10, 1000, 2147483648LL};
        const std::int64_t span = spans[random() % 3];
        // The value comes from [-span, span). With the widest span, 2147483648, that is exactly
        // -2147483648 to 2147483647, the range the number test accepts.
        const std::int64_t value = std::int64_t(random() % (2 * span)) - span;
        return value == 0 ? "" : std::to_string(value); // the box shows 0 as the empty text
    };
    for (int round = 0; round < 400; ++round) {
        NavStyle style;
        // Sets slots 0 up to navColourSlotCount, so the colour slots must come first in the enum.
        // Masking with 0xFFFFFF keeps the top byte clear.
        for (std::size_t i = 0; i < navColourSlotCount; ++i) style.setColour(static_cast<NavSlot>(i), random() & 0xFFFFFF);
        style.setText(allCatsIconUrl, randomText(12));
        style.setText(level1IconUrl, randomText(12));
        style.setText(menuSidePadding, randomNumber());
        style.setText(level2BottomSpace, randomNumber());
        const std::string css = navigationCss(style);
        for (const std::string& text : {css, replacedAll(css, "\r\n", "\n")}) {
            const NavReading reading = readNavigationCss(text);
            // ASSERT stops at the first failing round, so one fault does not produce hundreds of
            // failures.
            ASSERT_EQ(navigationCss(reading.style), css) << "round " << round;
            ASSERT_EQ(reading.foundCount(), navSlotCount) << "round " << round;
            ASSERT_TRUE(reading.problems.empty()) << "round " << round;
        }
    }
}

TEST(CssReading, AMegabyteAddressAndALongTextOfRuleStarts) {
    std::mt19937 random(1);
    const std::string pieces[] = {"a", ")", "b", ";", "}", "{", " ", "图", ");}"};
    std::string address;
    while (address.size() < (1u << 20)) address += pieces[random() % std::size(pieces)];
    NavStyle style;
    style.setText(level1IconUrl, address);
    style.setColour(selectedText, rgb(1, 2, 3));
    const std::string css = navigationCss(style);
    const NavReading reading = readNavigationCss(css);
    EXPECT_EQ(reading.style.text(level1IconUrl), address);
    EXPECT_EQ(navigationCss(reading.style), css);

    // A megabyte of address rules that never end: each is unreadable, and the
    // text is searched once, not once for every rule.
    std::string starts;
    while (starts.size() < (1u << 20)) starts += ".menu-list .link .popup-icon{background:url(x}";
    const auto began = std::chrono::steady_clock::now();
    const NavReading unended = readNavigationCss(starts);
    // Read once it takes some milliseconds; searched again for every rule, half a minute.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    EXPECT_EQ(unended.foundCount(), 0u);
    EXPECT_EQ(unended.problems[index(level1IconUrl)].problem, ReadProblem::unreadable);
}

// readBackgroundCss must return the exact address from backgroundCss output whether blanks, line
// ends or another rule surround it. It returns nullopt for empty text, the navigation CSS, a rule
// for "html body", and an address with no end.
TEST(CssReading, BackgroundAddressExactlyAsWritten) {
    const std::string addresses[] = {"", " ", "http://img.example/a b \"c\" 'd' (e).jpg", "a);b", "a);background-repeat:x",
                                     "http://图片.店铺/背景 1920.jpg", "x);}",
                                     "x);background-repeat:no-repeat;background-position:center;background-attachment:fixed;}y"};
    for (const std::string& address : addresses) {
        const std::string css = backgroundCss(address);
        for (const std::string& text : {css, css + "\r\n", "\r\n  " + css + "  \n", ".x{color:red}" + css})
            EXPECT_EQ(readBackgroundCss(text), address) << '"' << text << '"';
    }
    // The seeded random addresses are made of blanks, brackets, ";", "}", ":" and a multibyte
    // character, so each one must come back exactly.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::string address;
        const std::string pieces[] = {" ", "a", ")", ";", "}", "(", ":", "图"};
        for (std::size_t n = random() % 16; n > 0; --n) address += pieces[random() % std::size(pieces)];
        EXPECT_EQ(readBackgroundCss(backgroundCss(address)), address) << '"' << address << '"';
    }
    const std::string reformatted = "body {\n  background-image : url(a b).png) ;\n  background-repeat : no-repeat ;\n"
                                    "  background-position : center ;\n  background-attachment : fixed ;\n}\n";
    // A rule reformatted by hand, with blanks around colons and semicolons, still reads, and the
    // address keeps its own blank and inner ")".
    EXPECT_EQ(readBackgroundCss(reformatted), "a b).png");
    EXPECT_EQ(readBackgroundCss(""), std::nullopt);
    EXPECT_EQ(readBackgroundCss(navigationCss(NavStyle{})), std::nullopt);
    EXPECT_EQ(readBackgroundCss("html body{background-image:url(x);background-repeat:no-repeat;"
                                "background-position:center;background-attachment:fixed;}"),
              std::nullopt);
    EXPECT_EQ(readBackgroundCss("body{background-image:url(no end"), std::nullopt);
}
