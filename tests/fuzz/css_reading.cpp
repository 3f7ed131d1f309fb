// Reading a kept style back: the navigation page's CSS and the background
// rule. Any text reads without fault into settings the program can hold, and
// those settings, written again and read again, stay what they were.
// Settings taken from the input (eighteen colours, two addresses, two
// numbers; a picture address), written by the program's own generators and
// read back, are exactly those settings: as written, and after the
// reformatting a person or an editor may do (line ends, rules joined on one
// line or in another order, blanks around punctuation, capitals and rgb() in
// the colours, other rules and comments in between, a style element around).
//
// What an address may hold for its round trip, as the generator writes it
// as typed, with nothing escaped:
// - no line break: the address boxes are one line, and a line break ends an
//   address in the reading;
// - no "{": with it an address can hold the start of one of the program's
//   own rules after a ");}", which is just what two rules joined on one line
//   look like, and the reader must take it so (URLs hold no "{": RFC 3986
//   leaves it out);
// - after reformatting, no ")": the text around the address has changed, and
//   a reformatted end is ")" then "}" with blanks or ";" between; URLs as
//   browsers write them hold none.
// These characters are dropped from the input's addresses.
#include "check.h"
#include "css/background_css.h"
#include "css/colour_text.h"
#include "css/nav_css.h"
#include "css/reading.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::size_t index(NavSlot slot) { return static_cast<std::size_t>(slot); }
bool isAddressSlot(NavSlot slot) { return slot == NavSlot::allCatsIconUrl || slot == NavSlot::level1IconUrl; }

// The integer box's own form: a whole number in the 32-bit range without a
// leading zero or "+", and zero as the empty text.
bool isBoxNumber(const std::string& text) {
    if (text.empty()) return true;
    std::string_view digits = text;
    if (digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 10 || digits.front() == '0') return false;
    std::int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (text.front() == '-') value = -value;
    return value >= INT32_MIN && value <= INT32_MAX;
}

// On a failing check: the text read and what the reading said of it.
void show(std::string_view text, const NavReading& reading) {
    std::string shown;
    for (char c : text) {
        if (c == '\r') shown += "\\r";
        else if (c == '\n') shown += "\\n\n";
        else if (static_cast<unsigned char>(c) < 32) shown += "\\x" + std::to_string(static_cast<unsigned char>(c));
        else shown += c;
    }
    std::fprintf(stderr, "text read:\n%s\n", shown.c_str());
    for (const SettingProblem& p : reading.problems)
        std::fprintf(stderr, "slot %zu: problem %d\n", index(p.slot), static_cast<int>(p.problem));
    for (std::size_t i = 0; i < navSlotCount; ++i)
        if (!isColourSlot(static_cast<NavSlot>(i)))
            std::fprintf(stderr, "slot %zu read as \"%s\"\n", i, reading.style.text(static_cast<NavSlot>(i)).c_str());
}

bool sameSettings(const NavStyle& a, const NavStyle& b) {
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        if (isColourSlot(slot) ? a.colour(slot) != b.colour(slot) : a.text(slot) != b.text(slot)) {
            std::fprintf(stderr, "slot %zu differs\n", i);
            return false;
        }
    }
    return true;
}

// What the reader says of any text is something the program can hold, and
// the settings read are a fixed point: written and read again they stay.
void checkAnyNavigationText(std::string_view css) {
    const NavReading reading = readNavigationCss(css);
    std::size_t found = 0;
    std::size_t last = 0;
    bool first = true;
    std::vector<ReadProblem> problemOf(navSlotCount, ReadProblem::missing);
    std::vector<bool> hasProblem(navSlotCount, false);
    for (const SettingProblem& p : reading.problems) {
        const std::size_t i = index(p.slot);
        FUZZ_CHECK(i < navSlotCount);
        FUZZ_CHECK(first || i > last); // in slot order, one a slot
        first = false;
        last = i;
        hasProblem[i] = true;
        problemOf[i] = p.problem;
    }
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        FUZZ_CHECK(reading.found[i] == (!hasProblem[i] || problemOf[i] == ReadProblem::conflicting));
        found += reading.found[i];
        if (isColourSlot(slot)) {
            FUZZ_CHECK((reading.style.colour(slot) >> 24) == 0);
            if (!reading.found[i]) FUZZ_CHECK(reading.style.colour(slot) == 0);
        } else {
            const std::string& text = reading.style.text(slot);
            if (!reading.found[i]) FUZZ_CHECK(text.empty());
            if (isAddressSlot(slot)) FUZZ_CHECK(text.find_first_of("\r\n") == std::string::npos);
            else FUZZ_CHECK(isBoxNumber(text));
        }
    }
    FUZZ_CHECK(reading.foundCount() == found);

    const std::string written = navigationCss(reading.style);
    const NavReading again = readNavigationCss(written);
    if (!again.problems.empty() || !sameSettings(again.style, reading.style)) show(written, again);
    FUZZ_CHECK(again.problems.empty());
    FUZZ_CHECK(again.foundCount() == navSlotCount);
    FUZZ_CHECK(sameSettings(again.style, reading.style));
}

void checkAnyBackgroundText(std::string_view css) {
    const std::optional<std::string> address = readBackgroundCss(css);
    if (!address) return;
    FUZZ_CHECK(address->find_first_of("\r\n") == std::string::npos);
    FUZZ_CHECK(readBackgroundCss(backgroundCss(*address)) == address);
}

// An address from the input without the characters `dropped`.
std::string addressFrom(FuzzInput& in, std::string_view dropped) {
    std::string address(in.text(400));
    std::erase_if(address, [&](char c) { return dropped.find(c) != std::string_view::npos; });
    return address;
}

std::string numberFrom(FuzzInput& in) {
    // Mostly small, as typed; at times anywhere in the 32-bit range.
    const unsigned choice = in.byte();
    std::int64_t value = static_cast<std::int32_t>(in.number(4));
    if (choice % 4 != 0) value %= 1000;
    return value == 0 ? std::string() : std::to_string(value);
}

// A pretty-printer's way with a rule's own text: blanks and line breaks
// around braces, colons and semicolons, every blank doubled.
std::string spaced(std::string_view rule) {
    std::string out;
    for (char c : rule) {
        if (c == '{') out += " {\n    ";
        else if (c == '}') out += "\n}\n\n";
        else if (c == ':') out += " : ";
        else if (c == ';') out += " ;\n    ";
        else if (c == ' ') out += " \t";
        else out += c;
    }
    return out;
}

// The generator's lines split at their values: the rule's text before the
// value, the slot, the text after. Found by writing a style whose every value
// is a marker of its slot.
struct Line {
    std::string before;
    NavSlot slot;
    std::string after;
};
const std::vector<Line>& generatedLines() {
    static const std::vector<Line> lines = [] {
        NavStyle markers;
        std::vector<std::string> values(navSlotCount);
        for (std::size_t i = 0; i < navSlotCount; ++i) {
            const auto slot = static_cast<NavSlot>(i);
            if (isColourSlot(slot)) markers.setColour(slot, static_cast<Colour>(0x5A5A00 + i));
            else markers.setText(slot, "@" + std::to_string(i) + "@");
            values[i] = isColourSlot(slot) ? cssColourText(markers.colour(slot)) : markers.text(slot);
        }
        std::vector<Line> out;
        const std::string css = navigationCss(markers);
        for (std::size_t start = 0; start < css.size();) {
            const std::size_t end = css.find("\r\n", start);
            FUZZ_CHECK(end != std::string::npos); // every line ends with CR LF
            const std::string line = css.substr(start, end - start);
            std::size_t slots = 0;
            for (std::size_t i = 0; i < navSlotCount; ++i) {
                const std::size_t at = line.find(values[i]);
                if (at == std::string::npos) continue;
                out.push_back({line.substr(0, at), static_cast<NavSlot>(i), line.substr(at + values[i].size())});
                ++slots;
            }
            FUZZ_CHECK(slots == 1); // one setting a line
            start = end + 2;
        }
        FUZZ_CHECK(out.size() == 25);
        return out;
    }();
    return lines;
}

std::string colourAsTyped(Colour colour, unsigned form) {
    std::string text = cssColourText(colour);
    if (form == 1) std::transform(text.begin(), text.end(), text.begin(), [](char c) { return std::toupper(c); });
    if (form == 2)
        text = "rgb(" + std::to_string(colour & 0xFF) + ", " + std::to_string((colour >> 8) & 0xFF) + ", " +
               std::to_string((colour >> 16) & 0xFF) + ")";
    return text;
}

void checkNavigationRoundTrip(FuzzInput& in) {
    const unsigned variant = in.byte();
    // Reformatting: 0 none; otherwise line ends, order, blanks and colour forms as the bits say.
    const bool reformatted = (variant & 0x80) != 0;
    NavStyle style;
    for (std::size_t i = 0; i < navColourSlotCount; ++i)
        style.setColour(static_cast<NavSlot>(i), in.byte() | in.byte() << 8 | in.byte() << 16);
    style.setText(NavSlot::menuSidePadding, numberFrom(in));
    style.setText(NavSlot::level2BottomSpace, numberFrom(in));
    const std::string_view dropped = reformatted ? "\r\n{)" : "\r\n{";
    style.setText(NavSlot::allCatsIconUrl, addressFrom(in, dropped));
    style.setText(NavSlot::level1IconUrl, addressFrom(in, dropped));

    const std::string css = navigationCss(style);
    // As written, with CR LF or LF.
    for (const std::string& text : {css, [&] {
             std::string lf = css;
             std::erase(lf, '\r');
             return lf;
         }()}) {
        const NavReading reading = readNavigationCss(text);
        if (!reading.problems.empty() || !sameSettings(reading.style, style)) show(text, reading);
        FUZZ_CHECK(reading.problems.empty());
        FUZZ_CHECK(sameSettings(reading.style, style));
        FUZZ_CHECK(navigationCss(reading.style) == css);
    }
    if (!reformatted) return;

    static const char* const lineEnds[] = {"\r\n", "\n", "", " ", "\r\n\r\n\t"};
    const std::string lineEnd = lineEnds[(variant & 7) % std::size(lineEnds)];
    const bool reversed = variant & 8, blanks = variant & 16;
    const unsigned colourForm = (variant >> 5) & 3; // lower, upper, rgb() (3: lower)
    std::vector<std::string> lines;
    for (const Line& line : generatedLines()) {
        const std::string value = isColourSlot(line.slot) ? colourAsTyped(style.colour(line.slot), colourForm)
                                                          : style.text(line.slot);
        lines.push_back(blanks ? spaced(line.before) + value + spaced(line.after) : line.before + value + line.after);
    }
    if (reversed) std::reverse(lines.begin(), lines.end());
    // Other rules and comments in between, and the style element around, as
    // an editor or a shop's template has them: none of them is a setting.
    const unsigned extras = in.byte();
    if (extras & 1) {
        static const char* const others[] = {"/* 导航 */", ".x .popup-content{background:#ffffff;}",
                                             "@media (max-width:600px){.foo{color:red}}", ".shop-nav{margin:0 auto;}",
                                             ".x,.skin-box-bd{background:#ffffff;}"};
        const std::size_t every = 1 + (extras >> 2) % 5;
        for (std::size_t at = lines.size(); at > 0; --at)
            if (at % every == 0) lines.insert(lines.begin() + at, others[(at + extras) % std::size(others)]);
    }
    std::string text = (extras & 2) ? "<style>" + lineEnd : "";
    for (const std::string& line : lines) text += line + lineEnd;
    if (extras & 2) text += "</style>";
    const NavReading reading = readNavigationCss(text);
    if (!reading.problems.empty() || !sameSettings(reading.style, style)) show(text, reading);
    FUZZ_CHECK(reading.problems.empty());
    FUZZ_CHECK(sameSettings(reading.style, style));
}

void checkBackgroundRoundTrip(FuzzInput& in) {
    // The background rule is the only one of its text: only a line break ends its address early.
    const std::string address = addressFrom(in, "\r\n");
    const std::string css = backgroundCss(address);
    for (const std::string& text : {css, css + "\r\n", "\r\n  " + css + "  \n", ".x{color:red}" + css,
                                    navigationCss(NavStyle{}) + css + "\r\n"})
        FUZZ_CHECK(readBackgroundCss(text) == address);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkAnyNavigationText(text);
    checkAnyBackgroundText(text);

    FuzzInput in(data, size);
    checkNavigationRoundTrip(in);
    checkBackgroundRoundTrip(in);
    return 0;
}
