// Opening a kept file: which encoding its bytes are in, and the text. Any
// bytes are either refused as not text or give well-formed UTF-8 without a
// zero, read the way the design says: the UTF-8 mark first, then the UTF-16
// marks, then UTF-8 (unless its bytes are Chinese in the code page), then the
// code page. A text saved and opened again is the same text; a file in UTF-8
// with its mark, saved again, is the same bytes; a text written in UTF-16 or
// in the code page opens as that text.
//
// The code page is a stand-in shaped like code page 936: bytes below 0x80
// are ASCII, a lead byte 0x81..0xFE with a trail byte 0x40..0xFE (not 0x7F)
// is one character, counted from U+4E00 (the first ideographs), anything
// else is refused. It reads both ways, so texts can be written in it.
#include "base/text_file.h"
#include "check.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using textFile::Encoding;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(leads[length] | (c >> (6 * (length - 1))));
    for (int k = length - 2; k >= 0; --k) out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

// The characters of well-formed UTF-8 (shortest forms, no surrogates, up to
// U+10FFFF); none otherwise.
std::optional<std::u32string> fromUtf8(std::string_view bytes) {
    std::u32string out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) return std::nullopt;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < shortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out += c;
        i += length;
    }
    return out;
}

bool holdsZero(std::string_view text) { return text.find('\0') != std::string_view::npos; }
bool isUtf8Text(std::string_view text) { return fromUtf8(text) && !holdsZero(text); }

std::string utf16(const std::u32string& text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (char32_t c : text) {
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// UTF-16 after its mark: none for an odd length, a surrogate out of its pair or a zero.
std::optional<std::u32string> fromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2) return std::nullopt;
    std::vector<char32_t> units;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(bigEndian ? a << 8 | b : b << 8 | a);
    }
    std::u32string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u == 0) return std::nullopt;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out += 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            return std::nullopt;
        } else {
            out += u;
        }
    }
    return out;
}

std::string utf8Of(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) appendUtf8(out, c);
    return out;
}

// The stand-in code page.
constexpr char32_t firstCodePageCharacter = 0x4E00;
constexpr unsigned trailsPerLead = 190; // 0x40..0xFE without 0x7F

std::optional<std::string> codePageToUtf8(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            continue;
        }
        if (lead == 0x80 || lead == 0xFF || i + 1 >= bytes.size()) return std::nullopt;
        const auto trail = static_cast<unsigned char>(bytes[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return std::nullopt;
        appendUtf8(out, firstCodePageCharacter + (lead - 0x81) * trailsPerLead + (trail - 0x40 - (trail > 0x7F)));
    }
    return out;
}

// Characters of the stand-in's repertoire from the input: ASCII without the
// zero, and the double-byte characters.
std::u32string codePageText(FuzzInput& in, std::string& bytes) {
    std::u32string text;
    for (std::size_t n = in.byte() * 2; n > 0 && !in.empty(); --n) {
        const unsigned b = in.byte();
        if (b >= 1 && b < 0x80) {
            text += static_cast<char32_t>(b);
            bytes += static_cast<char>(b);
        } else {
            const unsigned index = (b << 8 | in.byte()) % (126 * trailsPerLead);
            const unsigned lead = 0x81 + index / trailsPerLead, trailIndex = index % trailsPerLead;
            const unsigned trail = 0x40 + trailIndex + (trailIndex >= 0x3F);
            text += firstCodePageCharacter + index;
            bytes += static_cast<char>(lead);
            bytes += static_cast<char>(trail);
        }
    }
    return text;
}

// Any characters from the input: ASCII without the zero, and code points up
// to U+10FFFF that are not surrogates, in every length of UTF-8.
std::u32string anyText(FuzzInput& in) {
    std::u32string text;
    for (std::size_t n = in.byte(); n > 0 && !in.empty(); --n) {
        const unsigned b = in.byte();
        char32_t c = b;
        if (b == 0) c = 'a';
        else if (b >= 0x80) c = ((b & 0x1F) << 16 | in.number(2)) % 0x110000;
        if (c < 0x80 && b >= 0x80) c += 0x80;
        if (c >= 0xD800 && c <= 0xDFFF) c += 0x800;
        text += c;
    }
    return text;
}

bool beginsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

bool holdsIdeograph(std::string_view utf8) {
    const auto characters = fromUtf8(utf8);
    for (char32_t c : *characters)
        if (c >= 0x4000 && c <= 0x9FFF) return true;
    return false;
}

// What the design says a file's bytes read as, worked out here on its own.
textFile::Decoded expectedReading(std::string_view bytes, bool withCodePage) {
    auto text = [](std::optional<std::string> t, Encoding e) -> textFile::Decoded {
        if (!t) return {std::nullopt, e, textFile::Refusal::notText};
        return {std::move(t), e, std::nullopt};
    };
    if (beginsWith(bytes, "\xEF\xBB\xBF")) {
        const std::string_view rest = bytes.substr(3);
        return text(isUtf8Text(rest) ? std::optional<std::string>(rest) : std::nullopt, Encoding::utf8WithMark);
    }
    for (bool bigEndian : {false, true}) {
        if (!beginsWith(bytes, bigEndian ? "\xFE\xFF" : "\xFF\xFE")) continue;
        const auto characters = fromUtf16(bytes.substr(2), bigEndian);
        return text(characters ? std::optional(utf8Of(*characters)) : std::nullopt, Encoding::utf16WithMark);
    }
    if (holdsZero(bytes)) return text(std::nullopt, Encoding::ansi);
    const std::optional<std::string> inCodePage = withCodePage ? codePageToUtf8(bytes) : std::nullopt;
    if (const auto characters = fromUtf8(bytes)) {
        bool beyondAscii = false, onlyTwoBytes = true;
        for (char32_t c : *characters) {
            beyondAscii = beyondAscii || c >= 0x80;
            onlyTwoBytes = onlyTwoBytes && c < 0x800;
        }
        // Chinese in the code page can also be well-formed UTF-8 of two-byte letters.
        if (beyondAscii && onlyTwoBytes && inCodePage && holdsIdeograph(*inCodePage))
            return text(inCodePage, Encoding::ansi);
        return text(std::string(bytes), Encoding::utf8);
    }
    return text(inCodePage, Encoding::ansi);
}

void checkReading(std::string_view bytes, bool withCodePage) {
    int calls = 0;
    const textFile::AnsiDecoder codePage = [&](std::string_view b) {
        ++calls;
        return codePageToUtf8(b);
    };
    const textFile::Decoded decoded = textFile::decode(bytesOf(bytes), withCodePage ? codePage : nullptr);
    // Text or the one refusal, never both or neither.
    FUZZ_CHECK(decoded.text.has_value() != decoded.refusal.has_value());
    FUZZ_CHECK(!decoded.refusal || *decoded.refusal == textFile::Refusal::notText);
    if (decoded.text) FUZZ_CHECK(isUtf8Text(*decoded.text));
    // A character takes at most three bytes of UTF-8 for two of UTF-16 or of
    // the code page (surrogate pairs: four for four).
    if (decoded.text) FUZZ_CHECK(decoded.text->size() <= bytes.size() / 2 * 3 + 1);
    FUZZ_CHECK(calls <= 1);

    const textFile::Decoded expected = expectedReading(bytes, withCodePage);
    FUZZ_CHECK(decoded.encoding == expected.encoding);
    FUZZ_CHECK(decoded.text == expected.text);

    if (!decoded.text) return;
    // Saved and opened again: the same text.
    const std::string saved = textFile::encodeForSaving(*decoded.text);
    FUZZ_CHECK(saved == "\xEF\xBB\xBF" + *decoded.text);
    const textFile::Decoded reopened = textFile::decode(bytesOf(saved), nullptr);
    FUZZ_CHECK(reopened.encoding == Encoding::utf8WithMark && reopened.text == decoded.text);
    // A file that was UTF-8 with its mark is saved as the same bytes.
    if (decoded.encoding == Encoding::utf8WithMark) FUZZ_CHECK(saved == bytes);
}

// Texts written in each encoding open as those texts.
void checkWrittenTexts(FuzzInput& in) {
    const std::u32string text = anyText(in);
    const std::string utf8 = utf8Of(text);
    const bool leadingMark = !text.empty() && text.front() == 0xFEFF;

    auto opens = [](std::string_view bytes, const std::string& expected, Encoding encoding) {
        const textFile::Decoded decoded = textFile::decode(bytesOf(bytes), codePageToUtf8);
        FUZZ_CHECK(decoded.text == expected && decoded.encoding == encoding);
    };
    opens(textFile::encodeForSaving(utf8), utf8, Encoding::utf8WithMark);
    opens(utf16(text, false), utf8, Encoding::utf16WithMark);
    opens(utf16(text, true), utf8, Encoding::utf16WithMark);
    // Without a mark: UTF-8, and with a code page as the design guesses
    // (checkReading); a leading U+FEFF is the mark.
    if (leadingMark) {
        opens(utf8, utf8.substr(3), Encoding::utf8WithMark);
    } else {
        const textFile::Decoded alone = textFile::decode(bytesOf(utf8), nullptr);
        FUZZ_CHECK(alone.text == utf8 && alone.encoding == Encoding::utf8);
        checkReading(utf8, true);
    }

    // In the code page: its text, unless the bytes are also UTF-8 (then as
    // the design decides, checked by checkReading) or begin with the UTF-8 mark.
    std::string bytes;
    const std::u32string inCodePage = codePageText(in, bytes);
    if (!fromUtf8(bytes) && !beginsWith(bytes, "\xEF\xBB\xBF")) opens(bytes, utf8Of(inCodePage), Encoding::ansi);
    checkReading(bytes, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkReading(bytes, true);
    checkReading(bytes, false);
    // What a code page hands back is checked too: bytes passed through as
    // they are, where they are not UTF-8, are refused.
    const bool marked = beginsWith(bytes, "\xEF\xBB\xBF") || beginsWith(bytes, "\xFF\xFE") || beginsWith(bytes, "\xFE\xFF");
    if (!marked && !fromUtf8(bytes)) {
        const auto passedThrough = textFile::decode(bytesOf(bytes), [](std::string_view b) { return std::string(b); });
        FUZZ_CHECK(!passedThrough.text && passedThrough.encoding == Encoding::ansi);
    }

    FuzzInput in(data, size);
    checkWrittenTexts(in);
    return 0;
}
