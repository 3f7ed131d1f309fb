// The packed skins and engine image unpack to exactly what the build generated,
// and the unpacker refuses every malformed block without reading or writing
// outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "packed.h"
#include "skin_data.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The generator's own files, written beside the packed table.
TEST(PackedData, EverySkinUnpacksToTheGeneratorsFile)
{
    for (int n = 1; n <= skinData::skinCount(); ++n) {
        char leaf[16];
        std::snprintf(leaf, sizeof leaf, "/%02d.she", n);
        const Bytes expected = readFile(std::string(GENERATED_SKINS_DIR) + leaf);
        ASSERT_FALSE(expected.empty()) << n;
        EXPECT_EQ(skinData::skin(n), expected) << n;
    }
}

TEST(PackedData, EngineImageUnpacksToThePaddedImage)
{
    const Bytes expected = readFile(ENGINE_IMAGE_FILE);
    ASSERT_EQ(expected.size(), skinData::engineImageSize);
    EXPECT_EQ(skinData::engineImage(), expected);
}

// Figure for the record; the program unpacks one skin and the image per start.
TEST(PackedData, UnpacksQuickly)
{
    const auto start = std::chrono::steady_clock::now();
    std::size_t bytes = 0;
    for (int n = 1; n <= skinData::skinCount(); ++n) bytes += skinData::skin(n).size();
    bytes += skinData::engineImage().size();
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("microseconds", int(us));
    std::printf("unpacked %zu bytes (60 skins and the image) in %lld us\n", bytes, static_cast<long long>(us));
    // Generous: a byte-wise copy loop does this in a few milliseconds even unoptimised.
    EXPECT_LT(us, 500000);
}

// Blocks written by hand from the format (engine/packing.py): the size as u32,
// then token, literals, offset u16, length continuation.
Bytes block(std::uint32_t size, Bytes body)
{
    Bytes b = {std::uint8_t(size), std::uint8_t(size >> 8), std::uint8_t(size >> 16), std::uint8_t(size >> 24)};
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes repeat(std::size_t n, std::uint8_t v) { return Bytes(n, v); }

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(Unpack, ReadsWellFormedBlocks)
{
    struct Case { const char* what; Bytes block; Bytes expected; };
    const Case cases[] = {
        {"empty", block(0, {0x00}), {}},
        {"literals only", block(3, {0x30, 'a', 'b', 'c'}), {'a', 'b', 'c'}},
        // One literal, then offset 1 repeats it four more times (overlapping copy).
        {"a run", block(5, {0x10, 'x', 0x01, 0x00, 0x00}), repeat(5, 'x')},
        {"a run, then a literal", block(6, {0x10, 'x', 0x01, 0x00, 0x10, 'y'}), {'x', 'x', 'x', 'x', 'x', 'y'}},
        // Offset 2 across an overlap: "ab" then six more of the pattern.
        {"a pattern", block(8, {0x22, 'a', 'b', 0x02, 0x00, 0x00}), {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}},
        // Literal count 15 + 0 continues into one byte of 0; 15 + 255 + 3 into two.
        {"fifteen literals", block(15, concat({{0xF0, 0x00}, repeat(15, 'q')})), repeat(15, 'q')},
        {"273 literals", block(273, concat({{0xF0, 0xFF, 0x03}, repeat(273, 'r')})), repeat(273, 'r')},
        // Length 4 + 15 + 255 + 0 = 274 from one literal.
        {"a long run", block(275, {0x1F, 'z', 0x01, 0x00, 0xFF, 0x00, 0x00}), repeat(275, 'z')},
    };
    for (const Case& c : cases) {
        auto got = packed::unpack(c.block, 1 << 20);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, c.expected) << c.what;
    }
}

TEST(Unpack, RefusesMalformedBlocks)
{
    struct Case { const char* what; Bytes block; std::size_t maxSize = 1 << 20; };
    const Case cases[] = {
        {"nothing", {}},
        {"a size cut short", {0x05, 0x00, 0x00}},
        {"no sequence", block(0, {})},
        {"literals past the end", block(3, {0x30, 'a', 'b'})},
        {"more literals than the size", block(2, {0x30, 'a', 'b', 'c'})},
        {"fewer bytes than the size", block(4, {0x30, 'a', 'b', 'c'})},
        {"an offset cut short", block(5, {0x10, 'x', 0x01})},
        {"offset zero", block(5, {0x10, 'x', 0x00, 0x00, 0x00})},
        {"an offset before the start", block(6, {0x10, 'x', 0x02, 0x00, 0x10, 'y'})},
        {"a reference past the size", block(4, {0x10, 'x', 0x01, 0x00, 0x00})},
        {"a literal count cut short", block(15, {0xF0})},
        {"a length cut short", block(30, {0x1F, 'z', 0x01, 0x00})},
        {"a length that runs on", concat({block(300, {0x1F, 'z', 0x01, 0x00}), repeat(4096, 0xFF)})},
        {"a literal count that runs on", concat({block(300, {0xF0}), repeat(4096, 0xFF)})},
        {"a size above the limit", block(6, {0x10, 'x', 0x01, 0x00, 0x10, 'y'}), 5},
        {"a size of 4 GB", block(0xFFFFFFFFu, {0x10, 'x', 0x01, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        // In a buffer of exactly its size, so that the sanitizers see any read past it.
        const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[c.block.size()]);
        std::copy(c.block.begin(), c.block.end(), exact.get());
        EXPECT_FALSE(packed::unpack({exact.get(), c.block.size()}, c.maxSize)) << c.what;
    }
}

// Skin 1's block as the program carries it (the first in the table, up to where
// skin 2's begins): whole it unpacks to the skin; cut anywhere, or with bytes
// after it, it is refused.
TEST(Unpack, RefusesARealBlockCutShortOrLengthened)
{
    const Bytes table = readFile(PACKED_SKINS_FILE);
    const std::size_t end = skinData::storedOffset(2);
    ASSERT_EQ(skinData::storedOffset(1), 0u);
    ASSERT_LT(end, table.size());
    const Bytes whole(table.begin(), table.begin() + end);
    auto got = packed::unpack(whole, 1 << 20);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, skinData::skin(1));
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes shorter(whole.begin(), whole.begin() + cut);
        EXPECT_FALSE(packed::unpack(shorter, 1 << 20)) << "cut at " << cut;
    }
    for (Bytes more : {Bytes{0}, Bytes{0x10, 'x'}, Bytes{0x00, 0x01, 0x00, 0x00}}) {
        Bytes b = whole;
        b.insert(b.end(), more.begin(), more.end());
        EXPECT_FALSE(packed::unpack(b, 1 << 20)) << more.size() << " more";
    }
    // Its size field one less or one more than its bytes.
    for (int delta : {-1, 1}) {
        Bytes b = whole;
        b[0] = std::uint8_t(b[0] + delta);
        EXPECT_FALSE(packed::unpack(b, 1 << 20)) << delta;
    }
}

} // namespace
