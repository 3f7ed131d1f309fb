// The integer boxes' rule: what typing lets in, and what the box shows when
// it is left. The text shown is a whole number in the 32-bit range (zero as
// the empty text), the rule applied again changes nothing, and it is the
// number at the text's start, clamped, worked out here on digits as text.
// A number the CSS reading takes for an integer box is one the box shows as
// it is.
#include "check.h"
#include "css/nav_css.h"
#include "css/reading.h"
#include "ui/integer_box.h"

#include <string>

namespace {

// The design's rule on decimal text: leading white space, an optional sign,
// the digits; no digits is zero; beyond the 32-bit range the nearest limit.
std::string expectedShown(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\v' ||
                               text[i] == '\f' || text[i] == '\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (!digits.empty() || text[i] != '0') digits += text[i];
    if (digits.empty()) return "";
    const std::string limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) digits = limit;
    return (negative ? "-" : "") + digits;
}

bool isShownNumber(const std::string& text) {
    if (text.empty()) return true;
    std::string_view digits = text;
    if (digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '0' || digits.size() > 10) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    const long long value = std::stoll(text);
    return value >= -2147483648LL && value <= 2147483647LL;
}

void checkShown(std::string_view text) {
    const std::string shown = integerBox::normalised(text);
    FUZZ_CHECK(isShownNumber(shown));
    FUZZ_CHECK(shown == expectedShown(text));
    FUZZ_CHECK(integerBox::normalised(shown) == shown);
}

// Typing into the box: the characters the rule lets in go in, Backspace takes
// the last one back, other control characters (Ctrl shortcuts) add nothing.
std::string typed(FuzzInput& in) {
    std::string box;
    for (std::size_t n = in.byte(); n > 0 && !in.empty(); --n) {
        const unsigned b = in.byte();
        // Mostly the keys near the digits, at times any character at all.
        const char32_t c = b < 0xF0 ? static_cast<char32_t>(b) : static_cast<char32_t>(in.number(3));
        const bool accepted = integerBox::acceptsTypedCharacter(c);
        const bool digitOrMinus = (c >= U'0' && c <= U'9') || c == U'-';
        FUZZ_CHECK(accepted == (c < 32 || digitOrMinus));
        if (!accepted) continue;
        if (c == 8) {
            if (!box.empty()) box.pop_back();
        } else if (digitOrMinus) {
            box += static_cast<char>(c);
        }
    }
    return box;
}

// The CSS reading has its own rule for these numbers (it refuses where the
// box clamps); where it takes a number, the box shows that number unchanged,
// and it is the number the box would have made of the written text.
void checkReadNumber(std::string_view written) {
    if (written.find_first_of(";}\r\n") != std::string_view::npos) return; // would end the rule
    NavStyle style;
    style.setText(NavSlot::menuSidePadding, std::string(written));
    const NavReading reading = readNavigationCss(navigationCss(style));
    if (!reading.found[static_cast<std::size_t>(NavSlot::menuSidePadding)]) return;
    const std::string& read = reading.style.text(NavSlot::menuSidePadding);
    FUZZ_CHECK(integerBox::normalised(read) == read);
    FUZZ_CHECK(read == integerBox::normalised(written));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkShown(text);
    checkReadNumber(text);

    FuzzInput in(data, size);
    const std::string box = typed(in);
    checkShown(box);
    checkReadNumber(box);
    return 0;
}
