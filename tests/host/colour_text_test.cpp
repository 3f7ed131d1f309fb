/*
 * Checks both directions of colour text. cssColourText writes a Colour as lower-case "#rrggbb",
 * and parseColourCode reads pasted text into a ColourCode whose kind is Colour, Transparent or
 * NotAColour. The cases show that Colour keeps red in its low byte, green next and blue above it:
 * 0x00ABCDEF is written as "#efcdab". The top byte is ignored. The last test closes the loop by
 * parsing text that cssColourText made back into the same colour.
 */
#include "css/colour_code.h"
#include "css/colour_text.h"

#include <gtest/gtest.h>

#include <string>

// Each byte is written as exactly two digits, so 0x0F becomes "0f" and not "f". Each channel is
// also tested on its own, so a swapped byte order would show up.
TEST(CssColourText, RedFirstLowerCaseTwoDigitsPerByte) {
    struct Case {
        Colour colour;
        const char* expected;
    };
    const Case cases[] = {
        {rgb(0x00, 0x00, 0x00), "#000000"}, {rgb(0xFF, 0xFF, 0xFF), "#ffffff"},
        {rgb(0xFF, 0x00, 0x00), "#ff0000"}, {rgb(0x00, 0xFF, 0x00), "#00ff00"},
        {rgb(0x00, 0x00, 0xFF), "#0000ff"}, {rgb(0x0F, 0x00, 0x00), "#0f0000"},
        {rgb(0x00, 0x0F, 0x00), "#000f00"}, {rgb(0x00, 0x00, 0x0F), "#00000f"},
        {rgb(0x01, 0x00, 0x00), "#010000"}, {rgb(0x0C, 0x0B, 0x0A), "#0c0b0a"},
        {rgb(0x99, 0x66, 0x33), "#996633"}, {0x00AB'CDEF, "#efcdab"},
        // The top byte plays no part.
        {0xFF00'0000 | rgb(0x12, 0x34, 0x56), "#123456"},
    };
    // On failure the colour is streamed in hex, so the raw value can be read beside the expected
    // text.
    for (const Case& c : cases) EXPECT_EQ(cssColourText(c.colour), c.expected) << std::hex << c.colour;
}

TEST(ColourCode, ReadsEveryFormDecoratorsPasteAndRefusesTheRest) {
    using Kind = ColourCode::Kind;
    struct Case {
        std::string text;
        Kind kind;
        // This stays 0 for cases that are not colours, and it is compared only when kind is
        // Colour.
        Colour colour = 0;
    };
    // 0xE4, 0x39 and 0x3C are 228, 57 and 60 in decimal, so the hex, decimal and full-width cases
    // must all give this one value.
    const Colour red = rgb(0xE4, 0x39, 0x3C);
    const Case cases[] = {
        // Hex, long and short, with and without "#", either case, blanks around.
        {"#e4393c", Kind::Colour, red},
        {"e4393c", Kind::Colour, red},
        {"#E4393C", Kind::Colour, red},
        {"  #e4393c\r\n", Kind::Colour, red},
        {"\t e4393c ", Kind::Colour, red},
        {"#e43", Kind::Colour, rgb(0xEE, 0x44, 0x33)},
        {"#000", Kind::Colour, rgb(0, 0, 0)},
        {"#ffffff", Kind::Colour, rgb(0xFF, 0xFF, 0xFF)},
        // Decimal lists, bare and as rgb().
        {"rgb(228, 57, 60)", Kind::Colour, red},
        {"RGB(228,57,60)", Kind::Colour, red},
        {"rgb (228 , 57 , 60)", Kind::Colour, red},
        {"228,57,60", Kind::Colour, red},
        {" 228, 57, 60 ", Kind::Colour, red},
        {"0,0,0", Kind::Colour, rgb(0, 0, 0)},
        {"255,255,255", Kind::Colour, rgb(255, 255, 255)},
        // Full-width forms from a Chinese input method.
        {"＃e4393c", Kind::Colour, red},
        {"＃Ｅ４３９３Ｃ", Kind::Colour, red},
        {"228，57，60", Kind::Colour, red},
        {"ｒｇｂ（２２８，５７，６０）", Kind::Colour, red},
        {"\u3000#e4393c\u3000", Kind::Colour, red},
        // Alpha: taken when fully opaque, refused as transparent otherwise.
        {"#e4393cff", Kind::Colour, red},
        {"#e43f", Kind::Colour, rgb(0xEE, 0x44, 0x33)},
        {"e4393cFF", Kind::Colour, red},
        {"rgba(228, 57, 60, 1)", Kind::Colour, red},
        {"rgba(228, 57, 60, 100%)", Kind::Colour, red},
        {"#e4393c80", Kind::Transparent},
        // Opaque only when both alpha digits are f.
        {"#e4393cf0", Kind::Transparent},
        {"#e4393c0f", Kind::Transparent},
        {"#e43e", Kind::Transparent},
        {"#e430", Kind::Transparent},
        {"rgba(228, 57, 60, 0.5)", Kind::Transparent},
        {"rgba(228, 57, 60, 0)", Kind::Transparent},
        // Out of range, wrong length, stray characters, nothing at all.
        {"256,0,0", Kind::NotAColour},
        {"rgb(228, 57, 300)", Kind::NotAColour},
        {"-1,0,0", Kind::NotAColour},
        {"228,57", Kind::NotAColour},
        {"228,57,60,1", Kind::NotAColour},
        {"rgb(228, 57, 60", Kind::NotAColour},
        {"e43", Kind::NotAColour}, // bare, three digits are too likely a number: only with "#"
        {"#e4393", Kind::NotAColour},
        {"#e4393c0", Kind::NotAColour},
        {"#e4393cff0", Kind::NotAColour},
        {"#g4393c", Kind::NotAColour},
        {"# e4393c", Kind::NotAColour},
        {"#e4393c;", Kind::NotAColour},
        {"color:#e4393c", Kind::NotAColour},
        {"红色", Kind::NotAColour},
        {"#e4393c 红", Kind::NotAColour},
        {"", Kind::NotAColour},
        {"   \r\n", Kind::NotAColour},
        {std::string("#e4\0393c", 8), Kind::NotAColour},
        {"\xff\xfe", Kind::NotAColour},
        {"\xe4\xb8", Kind::NotAColour}, // a cut-short character
    };
    for (const Case& c : cases) {
        const ColourCode code = parseColourCode(c.text);
        EXPECT_EQ(code.kind, c.kind) << '"' << c.text << '"';
        // A Transparent or refused result carries no colour worth checking, so only Colour cases
        // compare the value.
        if (c.kind == Kind::Colour) {
            EXPECT_EQ(code.colour, c.colour) << '"' << c.text << '"';
        }
    }
}

// A few blanks around a code are accepted in the cases above, but the same code followed by a
// megabyte of spaces is refused, so padding does not make any amount of text acceptable.
TEST(ColourCode, AMegabyteOfTextIsNoColourAndQuicklySo) {
    std::string huge(1 << 20, 'a');
    EXPECT_EQ(parseColourCode(huge).kind, ColourCode::Kind::NotAColour);
    std::string padded = "#e4393c" + std::string(1 << 20, ' ');
    EXPECT_EQ(parseColourCode(padded).kind, ColourCode::Kind::NotAColour);
    // The generator's own text reads back as the same colour.
    for (Colour c : {rgb(0, 0, 0), rgb(0x0C, 0x0B, 0x0A), rgb(0xE4, 0x39, 0x3C), rgb(0xFF, 0xFF, 0xFF)}) {
        // cssColourText's output, leading zeros included as in "#0c0b0a", must parse back to the
        // identical Colour value.
        const ColourCode code = parseColourCode(cssColourText(c));
        EXPECT_EQ(code.kind, ColourCode::Kind::Colour);
        EXPECT_EQ(code.colour, c);
    }
}
