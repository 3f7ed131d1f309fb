#include "base/text_file.h"

namespace textFile {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Well-formed UTF-8 with no zero byte: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short.
bool isUtf8Text(std::span<const std::uint8_t> bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::uint8_t lead = bytes[i];
        if (lead == 0) return false;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length;
        char32_t code, lowest;
        if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, lowest = 0x80;
        else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, lowest = 0x800;
        else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, lowest = 0x10000;
        else return false;
        if (bytes.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// UTF-16 after its mark; none for an odd length, a lone surrogate or a zero.
std::optional<std::string> fromUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    const auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (bytes[i] << 8) | bytes[i + 1] : bytes[i] | (bytes[i + 1] << 8);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t code = unit(i);
        if (code == 0 || (code >= 0xDC00 && code <= 0xDFFF)) return std::nullopt;
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 4 > bytes.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, code);
    }
    return out;
}

// Every character beyond ASCII takes two bytes (U+0080 to U+07FF), and there is one.
bool onlyTwoByteCharacters(std::span<const std::uint8_t> bytes) {
    bool any = false;
    for (std::uint8_t byte : bytes) {
        if (byte >= 0xE0) return false;
        any = any || byte >= 0x80;
    }
    return any;
}

// A CJK ideograph (U+4000 to U+9FFF, lead bytes E4 to E9) in UTF-8 text.
bool holdsChinese(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0xE4 && static_cast<unsigned char>(c) <= 0xE9) return true;
    return false;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view mark) {
    if (bytes.size() < mark.size()) return false;
    for (std::size_t i = 0; i < mark.size(); ++i)
        if (bytes[i] != static_cast<std::uint8_t>(mark[i])) return false;
    return true;
}

Decoded refused(Encoding encoding) { return {std::nullopt, encoding, Refusal::notText}; }

Decoded decoded(std::optional<std::string> text, Encoding encoding) {
    if (!text) return refused(encoding);
    return {std::move(text), encoding, std::nullopt};
}

} // namespace

Decoded decode(std::span<const std::uint8_t> bytes, const AnsiDecoder& ansi) {
    if (startsWith(bytes, utf8Mark)) {
        // The mark promises UTF-8: bytes that break it are not read as anything else.
        const auto rest = bytes.subspan(utf8Mark.size());
        if (!isUtf8Text(rest)) return refused(Encoding::utf8WithMark);
        return decoded(std::string(rest.begin(), rest.end()), Encoding::utf8WithMark);
    }
    if (startsWith(bytes, "\xFF\xFE")) return decoded(fromUtf16(bytes.subspan(2), false), Encoding::utf16WithMark);
    if (startsWith(bytes, "\xFE\xFF")) return decoded(fromUtf16(bytes.subspan(2), true), Encoding::utf16WithMark);

    // Without a mark a zero byte means a binary file (UTF-16 without its mark
    // is not recognised either: Notepad writes the mark).
    for (std::uint8_t byte : bytes)
        if (byte == 0) return refused(Encoding::ansi);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto fromAnsi = [&]() -> std::optional<std::string> {
        if (!ansi) return std::nullopt;
        std::optional<std::string> text = ansi(raw);
        // What the decoder gives back goes into the box as UTF-8: check it too.
        if (text && !isUtf8Text({reinterpret_cast<const std::uint8_t*>(text->data()), text->size()})) text.reset();
        return text;
    };
    if (isUtf8Text(bytes)) {
        // Chinese in code page 936 can be well-formed UTF-8 by chance ("图片"
        // is CD BC C6 AC, two Latin letters in UTF-8). Chinese in UTF-8 takes
        // three bytes a character, so when every character takes two and the
        // code page reads Chinese there, the code page is what was meant.
        if (onlyTwoByteCharacters(bytes))
            if (std::optional<std::string> text = fromAnsi(); text && holdsChinese(*text))
                return decoded(std::move(text), Encoding::ansi);
        return decoded(std::string(raw), Encoding::utf8);
    }
    return decoded(fromAnsi(), Encoding::ansi);
}

std::string encodeForSaving(std::string_view utf8Text) {
    std::string bytes;
    bytes.reserve(utf8Mark.size() + utf8Text.size());
    bytes += utf8Mark;
    bytes += utf8Text;
    return bytes;
}

} // namespace textFile
