// Bad input pasted into the real window: a megabyte into every box,
// characters outside code page 936, a tab and a line break inside an address.
// Nothing may be cut, nothing may crash, and what the box holds is exactly
// what the generated text carries.
#include "driver.h"
#include "measure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace driver;

namespace {

LRESULT lengthOf(HWND box) { return SendMessageW(box, WM_GETTEXTLENGTH, 0, 0); }

// Read through pointers: the packed return value of EM_GETSEL holds
// positions only up to 65,535, and a pasted megabyte goes far past that.
struct Selection {
    DWORD from = 0, to = 0;
};
Selection selectionOf(HWND box) {
    Selection s;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&s.from), reinterpret_cast<LPARAM>(&s.to));
    return s;
}

// Under load Wine has been seen to drop the modifier of a key chord sent to
// the program: End then arrives without its Shift, or V without its Ctrl.
// Each shows in the box in one exact way, and only that is done once more,
// once in a test; whatever else the box shows is the program's result.
class Injection {
public:
    // Whether the step may be done again after this loss; a second loss in
    // the same test may not, and says so.
    ::testing::AssertionResult mayRetry(const std::string& loss) {
        losses_.push_back(loss);
        if (losses_.size() == 1) {
            std::printf("[ injection ] %s; done once more\n", loss.c_str());
            std::fflush(stdout);
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "the input injection lost a modifier twice in this test: " << losses_[0] << ", then " << loss;
    }

private:
    std::vector<std::string> losses_;
};

// Selects the box's whole text with Home and Shift+End, as a person would.
void selectWhole(HWND box, Injection& injection) {
    click(box);
    const DWORD length = static_cast<DWORD>(lengthOf(box));
    for (;;) {
        press(VK_HOME);
        pressWith(VK_SHIFT, VK_END);
        Selection s;
        if (waitUntil([&] { return s = selectionOf(box), s.from == 0 && s.to == length; }, 5000)) return;
        // End without its Shift: the caret at the end and nothing selected.
        if (length > 0 && s.from == length && s.to == length) {
            ASSERT_TRUE(injection.mayRetry("Shift+End arrived as End"));
            continue;
        }
        FAIL() << "Home, Shift+End selected " << s.from << ".." << s.to << " of the box's " << length << " characters";
    }
}

// Replaces the clipboard's contents with the text, waiting while another
// process (the program, copying) holds it open.
bool putOnClipboard(const std::wstring& text) {
    if (!waitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 5000)) return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool set = false;
    if (void* p = block ? GlobalLock(block) : nullptr) {
        memcpy(p, text.c_str(), bytes);
        GlobalUnlock(block);
        set = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    }
    if (block && !set) GlobalFree(block);
    CloseClipboard();
    return set;
}

std::string around(const std::wstring& s, size_t at, size_t before, size_t after) {
    const size_t from = at > before ? at - before : 0;
    return "\"" + narrow(s.substr(from, std::min(s.size(), at + after) - from)) + "\"";
}

// What a box holds against what was pasted into it: its length, the twenty
// characters either side of the first position where they differ, and its
// last twenty.
std::string describeDifference(const std::wstring& held, const std::wstring& wanted) {
    const size_t differs =
        static_cast<size_t>(std::mismatch(held.begin(), held.begin() + std::min(held.size(), wanted.size()), wanted.begin()).first -
                            held.begin());
    std::ostringstream out;
    out << "the box holds " << held.size() << " of " << wanted.size() << " characters; they first differ at " << differs
        << ": held " << around(held, differs, 20, 20) << ", pasted " << around(wanted, differs, 20, 20)
        << "; the box's last twenty: " << around(held, held.size(), 20, 0);
    return out.str();
}

// Pastes over the box's whole text and gives back what the box then holds.
// A dropped Ctrl leaves exactly the "v" it typed over the selection.
void pasteOver(HWND box, const std::wstring& text, Injection& injection, std::wstring& held) {
    for (;;) {
        ASSERT_NO_FATAL_FAILURE(selectWhole(box, injection));
        const LRESULT before = lengthOf(box);
        ASSERT_TRUE(putOnClipboard(text)) << "the driver could not put the text on the clipboard";
        pressWith(VK_CONTROL, 'V');
        // The edit box replaces the selection in one step of the program's
        // thread, leaving the caret after what it put in: once the length has
        // moved or the whole selection has become a caret, the paste is over.
        const int bound = text.size() > 1000 ? 60000 : 5000; // stretched by waitUntil for the 32-bit build
        const bool pasted = waitUntil(
            [&] {
                const Selection s = selectionOf(box);
                return lengthOf(box) != before || (before > 0 && s.from == s.to);
            },
            bound);
        ASSERT_TRUE(pasted) << "Ctrl+V left the box and its selection as they were for " << programTimeBound(bound) / 1000
                            << " s; it holds " << before << " characters";
        held = widen(driver::text(box));
        if (held == L"v" && text != L"v") {
            ASSERT_TRUE(injection.mayRetry("Ctrl+V arrived as V"));
            continue;
        }
        return;
    }
}

// Pastes a long text over the box's text; the box must hold exactly that.
// A short box is logged with its cut whether or not the test goes on to fail,
// with the lengths the box and the clipboard report, to tell whose cut it is.
void pasteWhole(const char* name, HWND box, const std::wstring& text, Injection& injection) {
    std::wstring held;
    ASSERT_NO_FATAL_FAILURE(pasteOver(box, text, injection, held));
    if (held == text) return;
    const std::string difference = describeDifference(held, text);
    if (held.size() < text.size()) {
        std::printf("[ cut ] %s: %zu characters read, %ld by WM_GETTEXTLENGTH, %zu on the clipboard; %s\n", name,
                    held.size(), static_cast<long>(lengthOf(box)), clipboardUnicode().size(), difference.c_str());
        std::fflush(stdout);
    }
    FAIL() << name << ": " << difference;
}

// A megabyte of the alphabet over and over, from the given letter on.
std::wstring megabyte(size_t firstLetter = 0) {
    std::wstring s;
    s.reserve(1u << 20);
    for (size_t i = firstLetter; s.size() < (1u << 20); ++i) s += static_cast<wchar_t>(L'a' + i % 26);
    return s;
}

// The line of the generated text that begins with the given prefix.
std::string lineStarting(const std::string& text, const std::string& prefix) {
    size_t at = text.find(prefix);
    if (at == std::string::npos) return {};
    size_t end = text.find("\r\n", at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The confirmation comes once the program has put the text on the clipboard:
// two megabytes take the 32-bit program under qemu many times as long.
void dismissConfirmation(App& app) {
    MessageBoxInfo box = findMessageBox(app.processId(), 10000);
    ASSERT_NE(box.window, nullptr) << "no confirmation of the copy";
    PostMessageW(box.window, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box.window); }, 5000));
}

// Clicks "CSS生成" and returns the text of "编辑框1" once it is longer than
// `moreThan` bytes, or an empty text when it does not get there.
std::string generateNavigationCss(const App& app, size_t moreThan) {
    HWND output = app.control("编辑框1");
    const LRESULT before = lengthOf(output);
    click(app.control("按钮1"));
    // The box takes the generated text in one step: once its length has
    // moved, it is read once.
    if (!waitUntil([&] { return lengthOf(output) != before; }, 20000)) return {};
    std::string css = text(output);
    return css.size() > moreThan ? css : std::string{};
}

// Both output boxes hold what the generator made of it: wrapped, without a
// scroll bar, and with the whole megabyte in the rule.
void expectWrappedWithoutScrollBar(HWND output, LRESULT moreLinesThan) {
    LONG style = GetWindowLongW(output, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_FALSE(style & (WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL));
    EXPECT_GT(SendMessageW(output, EM_GETLINECOUNT, 0, 0), moreLinesThan);
}

} // namespace

// A megabyte pasted into each address box is held whole, and each generator
// writes it whole into its rule, through the output box and the clipboard.
TEST(BadInput, AMegabytePastedIntoEachAddressBoxGoesThroughWhole) {
    App app;
    ASSERT_TRUE(app.started());
    Injection injection;
    const std::wstring big = megabyte();
    const std::string bigUtf8 = narrow(big);
    const soak::Resources before = soak::measure(app.process(), app.processId(), app.window());
    for (const char* box : {"编辑框2", "编辑框3"}) ASSERT_NO_FATAL_FAILURE(pasteWhole(box, app.control(box), big, injection));
    // Two megabytes of text held in two boxes: the soak's memory figure must see them.
    const soak::Resources after = soak::measure(app.process(), app.processId(), app.window());
    EXPECT_GT(after.privateBytes, before.privateBytes + 2 * big.size()) << soak::describe(before) << " / "
                                                                         << soak::describe(after);
    const std::string css = generateNavigationCss(app, 2 * bigUtf8.size());
    ASSERT_FALSE(css.empty());
    HWND output = app.control("编辑框1");
    EXPECT_EQ(lineStarting(css, ".all-cats .link .popup-icon{"), ".all-cats .link .popup-icon{background:url(" + bigUtf8 + ");}");
    EXPECT_EQ(lineStarting(css, ".menu-list .link .popup-icon{"), ".menu-list .link .popup-icon{background:url(" + bigUtf8 + ");}");
    expectWrappedWithoutScrollBar(output, 20000);
    click(app.control("按钮2"));
    ASSERT_NO_FATAL_FAILURE(dismissConfirmation(app));
    EXPECT_EQ(narrow(clipboardUnicode()), css);

    // A second megabyte pasted over the first replaces all of it: selected
    // whole, far past the 65,535 characters a packed selection can tell.
    switchToPage(app, 2);
    const std::wstring other = megabyte(7);
    ASSERT_NO_FATAL_FAILURE(pasteWhole("编辑框6", app.control("编辑框6"), big, injection));
    ASSERT_NO_FATAL_FAILURE(pasteWhole("编辑框6", app.control("编辑框6"), other, injection));
    click(app.control("按钮5"));
    HWND background = app.control("编辑框7");
    std::string rule;
    ASSERT_TRUE(waitUntil([&] { return static_cast<size_t>(lengthOf(background)) > other.size(); }, 20000));
    rule = text(background);
    EXPECT_EQ(rule, "body{background-image:url(" + narrow(other) +
                        ");background-repeat:no-repeat;background-position:center;background-attachment:fixed;}");
    expectWrappedWithoutScrollBar(background, 10000);
    click(app.control("按钮6"));
    ASSERT_NO_FATAL_FAILURE(dismissConfirmation(app));
    EXPECT_EQ(narrow(clipboardUnicode()), rule);
    click(app.control("编辑框6"));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(10000), 0);
}

TEST(BadInput, AMegabytePastedIntoAnIntegerBoxKeepsItsFewCharacters) {
    App app;
    ASSERT_TRUE(app.started());
    std::wstring digits(1u << 20, L'7');
    struct Case {
        const char* box;
        const char* kept;
    } cases[] = {{"编辑框4", "77"}, {"编辑框5", "777"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        HWND box = app.control(c.box);
        click(box);
        paste(digits);
        std::string held;
        EXPECT_TRUE(waitUntil([&] { return (held = text(box)) == c.kept; }, 5000)) << held;
    }
    const std::string css = generateNavigationCss(app, 1000);
    ASSERT_FALSE(css.empty());
    EXPECT_NE(css.find(".popup-content .cats-tree{margin:0 0 777px 0;}"), std::string::npos);
    EXPECT_NE(css.find(".menu-list .menu{margin:0;padding:0px 77px;}"), std::string::npos);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(10000), 0);
}

TEST(BadInput, CharactersOutsideCodePage936SurviveEverywhereButInCfText) {
    App app;
    ASSERT_TRUE(app.started());
    Injection injection;
    // Runic, an emoji outside the basic plane, and a Latin letter the code page lacks.
    const std::wstring odd = L"http://例子/ᚠ😀ɐ.png";
    std::wstring held;
    ASSERT_NO_FATAL_FAILURE(pasteOver(app.control("编辑框2"), odd, injection, held));
    EXPECT_EQ(narrow(held), narrow(odd));
    const std::string css = generateNavigationCss(app, 1000);
    ASSERT_FALSE(css.empty());
    const std::string line = ".all-cats .link .popup-icon{background:url(" + narrow(odd) + ");}";
    EXPECT_NE(css.find(line), std::string::npos);
    click(app.control("按钮2"));
    ASSERT_NO_FATAL_FAILURE(dismissConfirmation(app));
    EXPECT_NE(narrow(clipboardUnicode()).find(line), std::string::npos);
    // CF_TEXT: the Chinese in code page 936, each missing character as the code page's "?".
    std::string ansi = clipboardAnsi();
    std::wstring wideLine = L"url(" + odd + L");";
    std::string expected(256, '\0');
    expected.resize(static_cast<size_t>(WideCharToMultiByte(936, 0, wideLine.c_str(), static_cast<int>(wideLine.size()),
                                                            expected.data(), 256, nullptr, nullptr)));
    EXPECT_EQ(expected.substr(0, 15), "url(http://\xC0\xFD\xD7\xD3");
    EXPECT_NE(expected.find("/?"), std::string::npos);
    EXPECT_NE(ansi.find(expected), std::string::npos) << ansi.substr(ansi.find("popup-icon"), 60);
    click(app.control("编辑框3"));
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(10000), 0);
}

TEST(BadInput, ATabAndALineBreakInAPastedAddressGoOutAsTheBoxHoldsThem) {
    App app;
    ASSERT_TRUE(app.started());
    Injection injection;
    HWND box = app.control("编辑框3");
    std::wstring pasted;
    ASSERT_NO_FATAL_FAILURE(pasteOver(box, L"http://a\tb.gif\r\nsecond line", injection, pasted));
    // Whatever the single-line box made of it is what the rule must carry.
    const std::string held = narrow(pasted);
    EXPECT_NE(held.find("http://a\tb.gif"), std::string::npos);
    const std::string css = generateNavigationCss(app, 1000);
    ASSERT_FALSE(css.empty());
    EXPECT_NE(css.find(".menu-list .link .popup-icon{background:url(" + held + ");}\r\n"), std::string::npos);
    press(VK_ESCAPE);
    EXPECT_EQ(app.waitForExit(10000), 0);
}
