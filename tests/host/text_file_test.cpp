/*
 * Checks textFile::decode and textFile::encodeForSaving. decode turns file bytes into UTF-8 text
 * and the encoding it found, or into a refusal. A FakeAnsi functor stands in for the code-page
 * decoder that decode is handed. Its call counter lets each row state whether decode fell back to
 * the code page. Table-driven tests cover each encoding and each refusal, a round trip through
 * saving, and random bytes behind each mark.
 */
#include "base/text_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using textFile::Encoding;

// Copies the characters into the byte vector decode takes. Embedded zeros survive because the view
// carries its own length.
std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Stands in for a code page: knows ASCII, three characters of code page 936
// and, as a Western code page would read them, the bytes C3 A9; refuses
// every other byte.
struct FakeAnsi {
    // Lets a row assert that decode asked the code page exactly once, or never.
    int calls = 0;
    // Walks the bytes left to right. ASCII passes through, and each known pair becomes its
    // character, with ++i skipping the pair's second byte. Any other byte at or above 0x80 refuses
    // the whole input with nullopt. For example, 61 C3 A9 yields "aÃ©", and 61 81 yields nullopt.
    std::optional<std::string> operator()(std::string_view bytes) {
        ++calls;
        std::string out;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b < 0x80) out += static_cast<char>(b);
            else if (bytes.substr(i, 2) == "\xCD\xBC") out += "图", ++i;
            else if (bytes.substr(i, 2) == "\xC6\xAC") out += "片", ++i;
            else if (bytes.substr(i, 2) == "\xB0\xA1") out += "啊", ++i;
            else if (bytes.substr(i, 2) == "\xC3\xA9") out += "Ã©", ++i;
            else return std::nullopt;
        }
        return out;
    }
};

} // namespace

// Each row gives the bytes, the UTF-8 text expected, the encoding decode must report, and whether
// the code page must be consulted. The code-page rows fix which reading wins when bytes are valid
// UTF-8 and also accepted by the fake: CD BC C6 AC comes out as the fake's 图片, but C3 A9 comes out
// as the UTF-8 é rather than Ã©.
TEST(TextFile, DecodesEachEncodingToUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
        Encoding encoding;
        bool throughAnsi;
    };
    const Case cases[] = {
        {"empty", "", "", Encoding::utf8, false},
        {"ASCII", ".a{b:#fff;}\r\n", ".a{b:#fff;}\r\n", Encoding::utf8, false},
        {"UTF-8", "url(图片 1.png)\n", "url(图片 1.png)\n", Encoding::utf8, false},
        {"UTF-8 with its mark", "\xEF\xBB\xBFurl(图片.png)", "url(图片.png)", Encoding::utf8WithMark, false},
        {"only the UTF-8 mark", "\xEF\xBB\xBF", "", Encoding::utf8WithMark, false},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a", Encoding::utf8WithMark, false},
        {"UTF-16 LE", std::string("\xFF\xFE" "a\0\xFE\x56\x47\x72\r\0\n\0", 12), "a图片\r\n", Encoding::utf16WithMark, false},
        {"UTF-16 BE", std::string("\xFE\xFF\0a\x56\xFE\x72\x47", 8), "a图片", Encoding::utf16WithMark, false},
        {"UTF-16 surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80", Encoding::utf16WithMark, false},
        {"only the UTF-16 mark", "\xFF\xFE", "", Encoding::utf16WithMark, false},
        {"code page 936", "url(\xB0\xA1.png)", "url(啊.png)", Encoding::ansi, true},
        // CD BC C6 AC is also well-formed UTF-8 (two Latin letters); read as
        // Chinese when the code page reads Chinese there.
        {"code page 936 that is also UTF-8", "url(\xCD\xBC\xC6\xAC.png)", "url(图片.png)", Encoding::ansi, true},
        {"UTF-8 letters a Western code page reads otherwise", "caf\xC3\xA9", "café", Encoding::utf8, true},
        {"UTF-8 letters the code page refuses", "\xCE\xB1", "α", Encoding::utf8, true},
        {"overlong UTF-8 goes to the code page", "\xC0\xAF", "", Encoding::ansi, true},
    };
    for (const Case& c : cases) {
        FakeAnsi fake;
        const auto decoded = textFile::decode(bytesOf(c.bytes), std::ref(fake));
        // On a code-page row an empty expected text marks bytes the fake refuses. decode must then
        // report notText instead of any text.
        if (c.throughAnsi && c.text.empty()) { // the code page refuses these bytes
            EXPECT_FALSE(decoded.text) << c.name;
            EXPECT_EQ(decoded.refusal, textFile::Refusal::notText) << c.name;
        } else {
            EXPECT_EQ(decoded.text, c.text) << c.name;
            EXPECT_FALSE(decoded.refusal) << c.name;
        }
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        // Rows marked throughAnsi call the fake exactly once, and every other row never calls it.
        EXPECT_EQ(fake.calls, c.throughAnsi ? 1 : 0) << c.name;
    }
}

// Every row must come back with no text and Refusal::notText. The rows cover zeros, UTF-16 without
// its mark, broken UTF-16 after its mark, broken UTF-8 after the UTF-8 mark, and invalid UTF-8
// that the fake also refuses.
TEST(TextFile, RefusesWhatIsNotText) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"a zero byte", std::string("abc\0def", 7)},
        {"a zero byte in code page text", std::string("\xCD\xBC\0", 3)},
        {"a PNG header", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"UTF-16 without its mark", std::string("a\0b\0", 4)},
        {"UTF-16 of odd length", std::string("\xFF\xFE" "a\0b", 5)},
        {"UTF-16 with a lone high surrogate", std::string("\xFF\xFE\x3D\xD8" "a\0", 6)},
        {"UTF-16 ending on a high surrogate", std::string("\xFF\xFE\x3D\xD8", 4)},
        {"UTF-16 with a lone low surrogate", std::string("\xFF\xFE\x00\xDE", 4)},
        {"UTF-16 holding a zero", std::string("\xFF\xFE" "a\0\0\0", 6)},
        {"bytes the code page refuses", "\x81\x30"},
        {"the UTF-8 mark, then bytes that are not UTF-8", "\xEF\xBB\xBF\xB0\xA1"},
        {"the UTF-8 mark, then a zero", std::string("\xEF\xBB\xBF" "a\0", 5)},
        {"UTF-8 cut short", "abc\xE5\x9B"},
        {"an encoded surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    };
    for (const Case& c : cases) {
        FakeAnsi fake;
        const auto decoded = textFile::decode(bytesOf(c.bytes), std::ref(fake));
        EXPECT_FALSE(decoded.text) << c.name;
        EXPECT_EQ(decoded.refusal, textFile::Refusal::notText) << c.name;
        // A zero byte without a mark is refused whatever the code page would make of it.
        const bool marked = c.bytes.starts_with("\xFF\xFE") || c.bytes.starts_with("\xEF\xBB\xBF");
        // The call count is asserted only for unmarked input holding a zero. For the other rows it
        // is left open.
        if (!marked && c.bytes.find('\0') != std::string::npos) {
            EXPECT_EQ(fake.calls, 0) << c.name;
        }
    }
    // A decoder that hands back something other than UTF-8 is not trusted either.
    const auto bad = textFile::decode(bytesOf("\x81"), [](std::string_view) { return std::string("\xFF"); });
    // A fallback result holding 0xFF, a byte that never appears in UTF-8, must not become the
    // text.
    EXPECT_FALSE(bad.text);
    // With a null fallback, the byte 0x81 has no reading left, so decode yields no text.
    EXPECT_FALSE(textFile::decode(bytesOf("\x81"), nullptr).text);
}

// encodeForSaving prefixes the UTF-8 mark. decode, given no fallback, strips the mark again and
// reports utf8WithMark, for empty, short, Chinese and 100,000-character texts alike.
TEST(TextFile, SavedBytesOpenAsTheSameText) {
    const std::string texts[] = {"", "a", ".x{background:url(图片 (1).png);}\r\n", std::string(100000, '}') + "图"};
    for (const std::string& text : texts) {
        const std::string saved = textFile::encodeForSaving(text);
        EXPECT_EQ(saved, "\xEF\xBB\xBF" + text);
        const auto opened = textFile::decode(bytesOf(saved), nullptr);
        EXPECT_EQ(opened.text, text);
        EXPECT_EQ(opened.encoding, Encoding::utf8WithMark);
    }
}

// Runs 2000 inputs from a fixed seed, so any failure repeats. round % 4 picks the start: none, the
// UTF-8 mark, or either UTF-16 mark. Rounds 0-3 of every eight draw any byte, and rounds 4-7 draw
// only 0x80-0xFF.
TEST(TextFile, AnyBytesDecodeWithoutMisbehaving) {
    std::mt19937 random(3);
    const std::string starts[] = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
    for (int round = 0; round < 2000; ++round) {
        std::string bytes = starts[round % 4];
        for (std::size_t n = random() % 40; n > 0; --n)
            bytes += static_cast<char>(round % 8 < 4 ? random() % 256 : 0x80 + random() % 128);
        // The fake is passed by value here, since its call count is not checked.
        const auto decoded = textFile::decode(bytesOf(bytes), FakeAnsi{});
        // Each result must carry exactly one of text and refusal.
        EXPECT_NE(decoded.text.has_value(), decoded.refusal.has_value());
        // Text that comes back never holds a zero: the box would end there.
        if (decoded.text) {
            EXPECT_EQ(decoded.text->find('\0'), std::string::npos);
        }
    }
}
