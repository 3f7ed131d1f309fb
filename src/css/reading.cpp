#include "css/reading.h"

#include "css/background_css.h"
#include "css/colour_code.h"
#include "css/colour_text.h"
#include "css/nav_css.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr std::size_t none = std::string_view::npos;

// A rule's own text before its value, the slot, and its text after the value.
struct Rule {
    std::string before;
    NavSlot slot;
    std::string after;
};

// The rules are taken from the generator itself, so that what is read is
// always what is written: each colour slot gets a colour of its own, each text
// slot a marker no rule text holds, and every line splits at its value.
const std::vector<Rule>& navRules() {
    static const std::vector<Rule> rules = [] {
        NavStyle style;
        std::array<std::string, navSlotCount> values;
        for (std::size_t i = 0; i < navSlotCount; ++i) {
            const auto slot = static_cast<NavSlot>(i);
            if (isColourSlot(slot)) {
                style.setColour(slot, rgb(static_cast<unsigned>(i), 0xC0, 0xDE));
                values[i] = cssColourText(style.colour(slot));
            } else {
                values[i] = std::string("\x01") + static_cast<char>('A' + i) + "\x01";
                style.setText(slot, values[i]);
            }
        }
        std::vector<Rule> out;
        const std::string css = navigationCss(style);
        for (std::size_t start = 0; start < css.size();) {
            std::size_t end = css.find('\n', start);
            if (end == none) end = css.size();
            std::string_view line(css.data() + start, end - start);
            if (line.ends_with('\r')) line.remove_suffix(1);
            for (std::size_t i = 0; i < navSlotCount; ++i) {
                const std::size_t at = line.find(values[i]);
                if (at == none) continue;
                out.push_back({std::string(line.substr(0, at)), static_cast<NavSlot>(i),
                               std::string(line.substr(at + values[i].size()))});
                break;
            }
            start = end + 1;
        }
        return out;
    }();
    return rules;
}

// Colour and number values and selectors are short: a value longer than this
// is not one, and the rest of a long text is not searched for its end.
constexpr std::size_t longestShortValue = 256;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isPunctuation(char c) {
    return c == '{' || c == '}' || c == ':' || c == ';' || c == '(' || c == ')' || c == ',';
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
    while (at < text.size() && isBlank(text[at])) ++at;
    return at;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Matches a rule's own text at `at` the way a person or an editor may have
// reformatted it: blanks and line breaks may be added or taken out around
// punctuation, and a blank stands for any run of blanks. Nothing is skipped
// after the pattern's last character: what follows is the value, which may
// begin with a blank of its own. The end of the match, or none.
std::size_t matchLoosely(std::string_view text, std::size_t at, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const bool nextToPunctuation =
            (i > 0 && isPunctuation(pattern[i - 1])) || (i + 1 < pattern.size() && isPunctuation(pattern[i + 1]));
        if (c == ' ') {
            if (!nextToPunctuation && (at >= text.size() || !isBlank(text[at]))) return none;
            at = skipBlanks(text, at);
        } else if (isPunctuation(c)) {
            at = skipBlanks(text, at);
            if (at >= text.size() || text[at] != c) return none;
            ++at;
            if (i + 1 < pattern.size()) at = skipBlanks(text, at);
        } else {
            if (at >= text.size() || text[at] != c) return none;
            ++at;
        }
    }
    return at;
}

// A rule begins at the start of the text or after the end of another rule,
// a comment or a tag: a selector found inside another selector (".x
// .popup-content") or a group (".x,.popup-content") is some other rule.
bool startsRule(std::string_view text, std::size_t at) {
    while (at > 0 && isBlank(text[at - 1])) --at;
    if (at == 0) return true;
    const char c = text[at - 1];
    return c == '}' || c == '>' || (c == '/' && at >= 2 && text[at - 2] == '*');
}

// The end of the rule's text before its value, when one of the rules begins at `at`.
std::size_t matchRuleStart(std::string_view text, std::size_t at, const Rule** matched) {
    if (at >= text.size() || !startsRule(text, at)) return none;
    for (const Rule& rule : navRules()) {
        const std::size_t end = matchLoosely(text, at, rule.before);
        if (end == none) continue;
        if (matched) *matched = &rule;
        return end;
    }
    return none;
}

// The ");}" that closes the line, blanks after it allowed; none when the line
// ends otherwise or the ");}" would begin before `from`.
std::size_t lineClosingEnd(std::string_view text, std::size_t from, std::size_t lineEnd) {
    while (lineEnd > from && (text[lineEnd - 1] == ' ' || text[lineEnd - 1] == '\t')) --lineEnd;
    if (lineEnd < from + 3 || text.substr(lineEnd - 3, 3) != ");}") return none;
    return lineEnd - 3;
}

// After blanks: the end of the line or of the text, or the start of a rule,
// a comment, an at-rule, a tag or the end of a block: a selector is a run of
// the characters selectors are made of, ending in "{".
bool beginsRuleOrLineEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at == text.size() || isLineEnd(text[at])) return true;
    const char first = text[at];
    if (first == '}' || first == '@' || first == '<' || text.substr(at, 2) == "/*") return true;
    constexpr std::string_view selectorCharacters = ".#-_ \t>+~,:*[]=\"'|^$";
    const std::size_t longest = std::min(text.size(), at + longestShortValue);
    for (std::size_t i = at; i < longest; ++i) {
        const char c = text[i];
        if (c == '{') return i > at;
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letter && static_cast<unsigned char>(c) < 0x80 && selectorCharacters.find(c) == none) return false;
    }
    return false;
}

// The first position at or after `from` where `test` holds, remembered: the
// reading only moves forward, so a long text is searched once, not once for
// every rule found in it.
template <class Test>
class ForwardSearch {
public:
    ForwardSearch(std::string_view text, Test test) : text_(text), test_(test) {}
    std::size_t next(std::size_t from) {
        if (searched_ && from >= searchedFrom_ && from <= found_) return found_;
        std::size_t at = from;
        while (at < text_.size() && !test_(at)) ++at;
        searched_ = true;
        searchedFrom_ = from;
        found_ = at < text_.size() ? at : none;
        return found_;
    }

private:
    std::string_view text_;
    Test test_;
    bool searched_ = false;
    std::size_t searchedFrom_ = 0;
    std::size_t found_ = none;
};

// The value's text up to the rule's first ";" or "}", or none.
std::optional<std::string_view> shortValue(std::string_view text, std::size_t at, std::size_t& resume) {
    const std::string_view window = text.substr(at, longestShortValue);
    const std::size_t end = window.find_first_of(";}");
    if (end == none) return std::nullopt;
    resume = at + end + 1;
    return window.substr(0, end);
}

// A number as an integer box holds it: a whole number in the 32-bit range,
// written without a leading zero or "+", and 0 as the empty text. Anything
// else is refused, where the box itself clamps what the user leaves in it
// (integerBox::normalised): a code read back is not in front of the user, so
// a number out of range or with more around it is reported as not recognised
// rather than silently set to something the code does not say.
std::optional<std::string> boxNumber(std::string_view text) {
    if (text.empty()) return std::string();
    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    if (value == 0) return std::string();
    return std::to_string(value);
}

// What the rules of one slot said.
struct SlotReading {
    bool seen = false;       // a rule of the slot was found
    bool readable = false;   // one of them could be read: `colour` or `text` holds the first
    bool differs = false;    // another one said something else, or could not be read
    bool unreadable = false; // one of them could not be read
    Colour colour = 0;
    std::string text;
};

void noteValue(SlotReading& slot, Colour colour, std::string text) {
    slot.seen = true;
    if (!slot.readable) {
        slot.readable = true;
        slot.colour = colour;
        slot.text = std::move(text);
        slot.differs = slot.differs || slot.unreadable;
    } else if (slot.colour != colour || slot.text != text) {
        slot.differs = true;
    }
}

void noteUnreadable(SlotReading& slot) {
    slot.seen = true;
    slot.unreadable = true;
    if (slot.readable) slot.differs = true;
}

} // namespace

std::size_t NavReading::foundCount() const {
    std::size_t count = 0;
    for (bool f : found) count += f;
    return count;
}

NavReading readNavigationCss(std::string_view css) {
    std::array<SlotReading, navSlotCount> slots;

    auto lineEnds = ForwardSearch(css, [css](std::size_t at) { return isLineEnd(css[at]); });
    auto exactEnds = ForwardSearch(css, [css](std::size_t at) { return css.substr(at, 3) == ");}"; });
    // A rule of the program's starting here.
    auto ruleStarts = ForwardSearch(css, [css](std::size_t at) {
        return css[at] == '.' && matchRuleStart(css, at, nullptr) != none;
    });
    // The program's own end of an address when the rules were joined: ");}"
    // followed by the end of the line or of the text, or by the next rule.
    auto joinedEnds = ForwardSearch(css, [css](std::size_t at) {
        return css.substr(at, 3) == ");}" && beginsRuleOrLineEnd(css, at + 3);
    });
    // A reformatted end: ")" and then "}", with blanks or a ";" between.
    auto looseEnds = ForwardSearch(css, [css](std::size_t at) {
        if (css[at] != ')') return false;
        std::size_t next = skipBlanks(css, at + 1);
        if (next < css.size() && css[next] == ';') next = skipBlanks(css, next + 1);
        return next < css.size() && css[next] == '}';
    });

    for (std::size_t at = 0; at < css.size();) {
        if (css.compare(at, 2, "/*") == 0) { // a rule commented out is not read
            const std::size_t close = css.find("*/", at + 2);
            if (close == none) break;
            at = close + 2;
            continue;
        }
        const Rule* rule = nullptr;
        const std::size_t valueAt = css[at] == '.' ? matchRuleStart(css, at, &rule) : none;
        if (valueAt == none) {
            ++at;
            continue;
        }
        SlotReading& slot = slots[static_cast<std::size_t>(rule->slot)];
        at = valueAt;

        if (isColourSlot(rule->slot)) {
            const auto value = shortValue(css, valueAt, at);
            const ColourCode code = value ? parseColourCode(trimmed(*value)) : ColourCode{};
            if (code.kind == ColourCode::Kind::Colour) noteValue(slot, code.colour, {});
            else noteUnreadable(slot);
        } else if (rule->after.starts_with(")")) {
            // An address: exactly as written. It cannot hold a line break, so
            // it ends on its own line: at the program's own ");}" that closes
            // the line when no other rule of the program shares it, else at
            // the ");}" before the next rule, else at the first ");}", else
            // at a reformatted end.
            std::size_t lineEnd = lineEnds.next(valueAt);
            if (lineEnd == none) lineEnd = css.size();
            std::size_t end = none;
            if (ruleStarts.next(valueAt) >= lineEnd) end = lineClosingEnd(css, valueAt, lineEnd);
            if (end == none) end = joinedEnds.next(valueAt);
            if (end >= lineEnd) end = exactEnds.next(valueAt);
            std::size_t resume = end + 3;
            if (end >= lineEnd) {
                end = looseEnds.next(valueAt);
                if (end != none) resume = css.find('}', end) + 1;
            }
            if (end < lineEnd) {
                noteValue(slot, 0, std::string(css.substr(valueAt, end - valueAt)));
                at = resume;
            } else {
                noteUnreadable(slot);
            }
        } else {
            // A number: its text runs up to the rule's unit ("px", "px 0").
            const std::string_view unit = std::string_view(rule->after).substr(0, rule->after.find(';'));
            const auto value = shortValue(css, valueAt, at);
            std::optional<std::string> number;
            if (value) {
                const std::string_view region = trimmed(*value);
                for (std::size_t split = region.find(unit.substr(0, 1)); split != none;
                     split = region.find(unit.substr(0, 1), split + 1)) {
                    if (matchLoosely(region, split, unit) != region.size()) continue;
                    number = boxNumber(trimmed(region.substr(0, split)));
                    break;
                }
            }
            if (number) noteValue(slot, 0, std::move(*number));
            else noteUnreadable(slot);
        }
    }

    NavReading reading;
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        const SlotReading& s = slots[i];
        if (s.readable) {
            reading.found[i] = true;
            if (isColourSlot(slot)) reading.style.setColour(slot, s.colour);
            else reading.style.setText(slot, s.text);
            if (s.differs) reading.problems.push_back({slot, ReadProblem::conflicting});
        } else {
            reading.problems.push_back({slot, s.seen ? ReadProblem::unreadable : ReadProblem::missing});
        }
    }
    return reading;
}

std::optional<std::string> readBackgroundCss(std::string_view css) {
    // The rule's own texts, from the generator, split at a marker address.
    static const std::pair<std::string, std::string> rule = [] {
        const std::string marker = "\x01";
        const std::string css = backgroundCss(marker);
        const std::size_t at = css.find(marker);
        return std::pair{css.substr(0, at), css.substr(at + marker.size())};
    }();
    const std::string_view ruleStart = rule.first, ruleEnd = rule.second;

    std::size_t valueAt = none;
    for (std::size_t at = css.find(ruleStart.front()); at != none; at = css.find(ruleStart.front(), at + 1)) {
        if (!startsRule(css, at)) continue;
        valueAt = matchLoosely(css, at, ruleStart);
        if (valueAt != none) break;
    }
    if (valueAt == none) return std::nullopt;

    std::size_t lineEnd = css.find_first_of("\r\n", valueAt);
    if (lineEnd == none) lineEnd = css.size();
    const std::string_view line = css.substr(valueAt, lineEnd - valueAt);
    // The program's own end closing the line (blanks after it allowed), else
    // its first appearance on the line, else the first place where a
    // reformatted end matches.
    std::string_view closed = line;
    while (closed.ends_with(' ') || closed.ends_with('\t')) closed.remove_suffix(1);
    if (closed.ends_with(ruleEnd)) return std::string(closed.substr(0, closed.size() - ruleEnd.size()));
    if (const std::size_t end = line.find(ruleEnd); end != none) return std::string(line.substr(0, end));
    for (std::size_t end = line.find(')'); end != none; end = line.find(')', end + 1))
        if (matchLoosely(css, valueAt + end, ruleEnd) != none) return std::string(line.substr(0, end));
    return std::nullopt;
}

bool describesExactly(std::string_view css, const NavStyle& style) {
    const NavReading reading = readNavigationCss(css);
    if (reading.foundCount() != navSlotCount || !reading.problems.empty()) return false;
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        const bool same = isColourSlot(slot) ? reading.style.colour(slot) == style.colour(slot)
                                             : reading.style.text(slot) == style.text(slot);
        if (!same) return false;
    }
    return true;
}
