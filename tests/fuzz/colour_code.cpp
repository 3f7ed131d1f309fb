// The colour codes a picker takes from the clipboard. Whatever the reader
// accepts is a colour the program can hold and write: its CSS colour text
// reads back as the same colour, whatever the case of its letters and the
// blanks around it. A code written out here from known channels,
// in any of the forms decorators paste, reads as those channels.
#include "check.h"
#include "css/colour_code.h"
#include "css/colour_text.h"

#include <cstdio>
#include <string>

namespace {

using Kind = ColourCode::Kind;

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
unsigned hexValue(char c) {
    return c <= '9' ? unsigned(c - '0') : c <= 'F' ? unsigned(c - 'A' + 10) : unsigned(c - 'a' + 10);
}

// Channels as the program lays them out: red low, then green, then blue.
Colour channels(unsigned red, unsigned green, unsigned blue) { return red | green << 8 | blue << 16; }

// An accepted colour survives being written as CSS and read again.
void checkAccepted(const ColourCode& code) {
    if (code.kind != Kind::Colour) return;
    FUZZ_CHECK((code.colour >> 24) == 0);
    const std::string text = cssColourText(code.colour);
    FUZZ_CHECK(text.size() == 7 && text[0] == '#');
    for (std::size_t i = 1; i < 7; ++i) FUZZ_CHECK(isHex(text[i]) && !(text[i] >= 'A' && text[i] <= 'F'));
    const unsigned red = hexValue(text[1]) * 16 + hexValue(text[2]);
    const unsigned green = hexValue(text[3]) * 16 + hexValue(text[4]);
    const unsigned blue = hexValue(text[5]) * 16 + hexValue(text[6]);
    FUZZ_CHECK(channels(red, green, blue) == code.colour);
    const ColourCode again = parseColourCode(text);
    FUZZ_CHECK(again.kind == Kind::Colour && again.colour == code.colour);
}

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Hexadecimal codes checked on their own: with blanks around them only, "#"
// and six digits (or "#" and three, each doubled) is that colour, as is six
// digits alone; eight digits ending in "ff" too, ending otherwise it is a
// colour with transparency.
void checkHexCodesIndependently(std::string_view text, const ColourCode& code) {
    if (text.size() > 200) return; // the reader looks at no more than a code with blanks
    while (!text.empty() && isAsciiBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isAsciiBlank(text.back())) text.remove_suffix(1);
    const bool hash = !text.empty() && text.front() == '#';
    const std::string_view digits = hash ? text.substr(1) : text;
    for (char c : digits)
        if (!isHex(c)) return;
    auto pair = [&](std::size_t at) { return hexValue(digits[at]) * 16 + hexValue(digits[at + 1]); };
    switch (digits.size()) {
    case 6:
        FUZZ_CHECK(code.kind == Kind::Colour && code.colour == channels(pair(0), pair(2), pair(4)));
        break;
    case 8:
        if (pair(6) == 255) FUZZ_CHECK(code.kind == Kind::Colour && code.colour == channels(pair(0), pair(2), pair(4)));
        else FUZZ_CHECK(code.kind == Kind::Transparent);
        break;
    case 3:
        if (hash)
            FUZZ_CHECK(code.kind == Kind::Colour &&
                       code.colour == channels(hexValue(digits[0]) * 17, hexValue(digits[1]) * 17,
                                               hexValue(digits[2]) * 17));
        else FUZZ_CHECK(code.kind == Kind::NotAColour); // three bare digits are too likely a number
        break;
    case 4: // the short form with alpha, only after "#"
        if (!hash) FUZZ_CHECK(code.kind == Kind::NotAColour);
        else if (hexValue(digits[3]) != 15) FUZZ_CHECK(code.kind == Kind::Transparent);
        else
            FUZZ_CHECK(code.kind == Kind::Colour &&
                       code.colour == channels(hexValue(digits[0]) * 17, hexValue(digits[1]) * 17,
                                               hexValue(digits[2]) * 17));
        break;
    default: FUZZ_CHECK(code.kind == Kind::NotAColour);
    }
}

// The full-width twin of an ASCII character, as a Chinese input method types it.
void appendWide(std::string& out, char c) {
    if (c == ' ') {
        out += "\xE3\x80\x80"; // U+3000, the ideographic space
        return;
    }
    const unsigned code = 0xFEE0u + static_cast<unsigned char>(c); // U+FF01..U+FF5E
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

// A code written from channels the input chooses, in a form it chooses.
void checkWrittenCodes(FuzzInput& in) {
    const unsigned red = in.byte(), green = in.byte(), blue = in.byte();
    const unsigned form = in.byte(), style = in.byte(), alpha = in.byte();
    Colour expected = channels(red, green, blue);
    bool opaque = true;
    char code[96];
    const char* blank = (style & 1) ? " " : "";
    switch (form % 6) {
    case 0: std::snprintf(code, sizeof code, "#%02x%02x%02x", red, green, blue); break;
    case 1: std::snprintf(code, sizeof code, "%02x%02x%02x", red, green, blue); break;
    case 2: // the short form: one digit a channel, doubled
        std::snprintf(code, sizeof code, "#%x%x%x", red & 15, green & 15, blue & 15);
        expected = channels((red & 15) * 17, (green & 15) * 17, (blue & 15) * 17);
        break;
    case 3: std::snprintf(code, sizeof code, "rgb(%s%u,%s%u,%s%u%s)", blank, red, blank, green, blank, blue, blank); break;
    case 4: std::snprintf(code, sizeof code, "%u,%s%u,%s%u", red, blank, green, blank, blue); break;
    default: {
        // With alpha: opaque only at full.
        const char* alphas[] = {"1", "1.0", "100%", "0", "0.5", "99%", "0.999"};
        const std::size_t which = alpha % std::size(alphas);
        opaque = which < 3;
        std::snprintf(code, sizeof code, "rgba(%u, %u, %u, %s)", red, green, blue, alphas[which]);
    }
    }
    std::string text;
    if (style & 2) text += (style & 4) ? "\xE3\x80\x80" : " \t";
    for (const char* p = code; *p; ++p) {
        char c = *p;
        if ((style & 8) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (style & 16) appendWide(text, c);
        else text += c;
    }
    if (style & 32) text += "\r\n";

    const ColourCode read = parseColourCode(text);
    if (opaque) FUZZ_CHECK(read.kind == Kind::Colour && read.colour == expected);
    else FUZZ_CHECK(read.kind == Kind::Transparent);
}

// Letters in either case and blanks around the code do not change what it reads as.
void checkCaseAndBlanks(std::string_view text, const ColourCode& code) {
    if (text.size() > 200) return;
    std::string upper(text), padded = " \t" + std::string(text) + "\r\n";
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const std::string& other : {upper, padded}) {
        const ColourCode read = parseColourCode(other);
        FUZZ_CHECK(read.kind == code.kind);
        if (read.kind == Kind::Colour) FUZZ_CHECK(read.colour == code.colour);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ColourCode code = parseColourCode(text);
    checkAccepted(code);
    checkHexCodesIndependently(text, code);
    checkCaseAndBlanks(text, code);

    FuzzInput in(data, size);
    checkWrittenCodes(in);
    return 0;
}
