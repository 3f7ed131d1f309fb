#include "css/colour_code.h"

#include <cstdint>
#include <string>

namespace {

// Longer than any colour code with blanks around it: the rest of a megabyte
// paste is not even decoded.
constexpr std::size_t longestCode = 256;

// The text as ASCII: full-width forms (U+FF01..U+FF5E) and the ideographic
// space folded to their ASCII twins, letters lower-cased. Anything else
// outside ASCII becomes a character no form accepts.
bool foldToAscii(std::string_view text, std::string& out) {
    for (std::size_t i = 0; i < text.size();) {
        if (out.size() > longestCode) return false;
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        int length = 1;
        if (byte < 0x80) code = byte;
        else if ((byte & 0xE0) == 0xC0) code = byte & 0x1F, length = 2;
        else if ((byte & 0xF0) == 0xE0) code = byte & 0x0F, length = 3;
        else if ((byte & 0xF8) == 0xF0) code = byte & 0x07, length = 4;
        else return false;
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        i += length;
        if (code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;
        else if (code == 0x3000 || code == 0xA0) code = ' ';
        if (code >= 0x80) return false;
        char c = static_cast<char>(code);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out += c;
    }
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

ColourCode colour(unsigned red, unsigned green, unsigned blue) {
    return {ColourCode::Kind::Colour, rgb(red, green, blue)};
}

constexpr ColourCode notAColour{};
constexpr ColourCode transparent{ColourCode::Kind::Transparent, 0};

// "e4393c", "e43", with alpha "e4393cff", "e43f"; `shortForms` when a "#" came first.
ColourCode fromHex(std::string_view digits, bool shortForms) {
    if (digits.size() > 8) return notAColour;
    int values[8];
    for (std::size_t i = 0; i < digits.size(); ++i)
        if ((values[i] = hexDigit(digits[i])) < 0) return notAColour;
    switch (digits.size()) {
    case 6: return colour(values[0] * 16 + values[1], values[2] * 16 + values[3], values[4] * 16 + values[5]);
    case 8:
        if (values[6] != 15 || values[7] != 15) return transparent;
        return colour(values[0] * 16 + values[1], values[2] * 16 + values[3], values[4] * 16 + values[5]);
    case 3:
        if (!shortForms) return notAColour;
        return colour(values[0] * 17, values[1] * 17, values[2] * 17);
    case 4:
        if (!shortForms) return notAColour;
        if (values[3] != 15) return transparent;
        return colour(values[0] * 17, values[1] * 17, values[2] * 17);
    default: return notAColour;
    }
}

// A whole number 0..255 in decimal, blanks around it allowed.
bool channel(std::string_view text, unsigned& value) {
    text = trimmed(text);
    if (text.empty() || text.size() > 3) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= 255;
}

// An alpha of "1", "1.0", "100%" is opaque; any other number is not; anything
// else is no number.
bool opaqueAlpha(std::string_view text, bool& opaque) {
    text = trimmed(text);
    if (text.empty()) return false;
    bool percent = text.back() == '%';
    if (percent) text.remove_suffix(1);
    double value = 0, scale = 0;
    bool digits = false;
    for (char c : text) {
        if (c == '.' && scale == 0) scale = 1;
        else if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0) value = value * 10 + (c - '0');
            else value += (c - '0') * (scale /= 10);
        } else return false;
    }
    if (!digits) return false;
    opaque = value >= (percent ? 100.0 : 1.0);
    return true;
}

// "228, 57, 60", with a fourth part as alpha when `withAlpha` allows one.
ColourCode fromList(std::string_view list, bool withAlpha) {
    std::string_view parts[5];
    std::size_t count = 0;
    while (count < 5) {
        const std::size_t comma = list.find(',');
        parts[count++] = list.substr(0, comma);
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    unsigned r, g, b;
    if (count < 3 || count > (withAlpha ? 4u : 3u)) return notAColour;
    if (!channel(parts[0], r) || !channel(parts[1], g) || !channel(parts[2], b)) return notAColour;
    if (count == 4) {
        bool opaque = false;
        if (!opaqueAlpha(parts[3], opaque)) return notAColour;
        if (!opaque) return transparent;
    }
    return colour(r, g, b);
}

} // namespace

ColourCode parseColourCode(std::string_view text) {
    std::string folded;
    if (!foldToAscii(text, folded)) return notAColour;
    std::string_view code = trimmed(folded);
    if (code.empty()) return notAColour;
    if (code.front() == '#') return fromHex(code.substr(1), true);
    for (std::string_view function : {"rgba", "rgb"}) {
        if (code.substr(0, function.size()) != function) continue;
        std::string_view rest = trimmed(code.substr(function.size()));
        if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return notAColour;
        return fromList(rest.substr(1, rest.size() - 2), true);
    }
    if (code.find(',') != std::string_view::npos) return fromList(code, false);
    return fromHex(code, false);
}
