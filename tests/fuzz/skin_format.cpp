// The skin parser. Besides the raw input it parses a copy whose size and
// checksum fields are made right, so mutations reach the sections instead of
// stopping at the checksum. An accepted skin keeps the promises the engine
// relies on (a name, colours as 0x00BBGGRR, metrics in their ranges, glyphs of
// a drawable size, a texture inside the bytes); its header is right by a
// checksum worked out here; any one byte of it changed is refused; and the
// skin written out again in the format's plainest form parses to the same skin.
#include "check.h"
#include "skin_format.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// CRC-32 (IEEE, reflected, as zlib), by its table.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::uint32_t read32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
void put16(Bytes& b, unsigned v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); }
void put32(Bytes& b, std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); }
void set32(Bytes& b, std::size_t at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i)); }

void checkPromises(const skinFormat::Skin& skin, const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(std::memchr(skin.name, 0, sizeof skin.name) != nullptr && skin.name[0] != 0);
    for (int i = 0; i < skinFormat::metricCount; ++i) {
        const auto range = skinFormat::metricRange(i);
        FUZZ_CHECK(skin.metrics[i] >= range.low && skin.metrics[i] <= range.high);
    }
    for (int i = 0; i < skinFormat::colourCount; ++i) FUZZ_CHECK((skin.colours[i] >> 24) == 0);
    for (const auto& glyph : skin.glyphs)
        FUZZ_CHECK(glyph.width >= 1 && glyph.width <= skinFormat::maxGlyphSide && glyph.height >= 1 &&
                   glyph.height <= skinFormat::maxGlyphSide);
    if (skin.texture) {
        FUZZ_CHECK(skin.textureWidth >= 1 && skin.textureWidth <= skinFormat::maxTextureWidth);
        FUZZ_CHECK(skin.textureHeight >= 1 && skin.textureHeight <= skinFormat::maxTextureHeight);
        const std::size_t bytes = std::size_t(skin.textureWidth) * skin.textureHeight;
        FUZZ_CHECK(skin.texture >= data && skin.texture + bytes <= data + size);
    }
}

// The header as the format describes it, with the checksum worked out here.
void checkHeader(const std::uint8_t* data, std::size_t size) {
    FUZZ_CHECK(size >= skinFormat::headerSize && size <= skinFormat::maxFileSize);
    FUZZ_CHECK(std::memcmp(data, ".SHE", 4) == 0 && data[4] == 1 && data[5] == 0);
    FUZZ_CHECK(read32(data + 8) == size);
    Bytes zeroed(data, data + size);
    set32(zeroed, 12, 0);
    FUZZ_CHECK(read32(data + 12) == crc32(zeroed.data(), size));
}

// The skin in the plainest form the format has: its sections in order, each
// glyph raw, with only the slots this version knows.
Bytes written(const skinFormat::Skin& skin) {
    struct Section {
        const char* tag;
        Bytes payload;
    };
    std::vector<Section> sections;
    const std::size_t nameLength = std::strlen(skin.name);
    sections.push_back({"NAME", Bytes(skin.name, skin.name + nameLength)});
    Bytes palette;
    put16(palette, skinFormat::colourCount);
    for (std::uint32_t c : skin.colours) put32(palette, c);
    sections.push_back({"PALT", palette});
    Bytes metrics;
    put16(metrics, skinFormat::metricCount);
    for (int m : skin.metrics) put16(metrics, static_cast<unsigned>(m));
    sections.push_back({"METR", metrics});
    for (int id = 0; id < skinFormat::glyphCount; ++id) {
        const auto& g = skin.glyphs[id];
        Bytes glyph = {std::uint8_t(id), 0, std::uint8_t(g.width), std::uint8_t(g.height)};
        glyph.insert(glyph.end(), g.pixels, g.pixels + g.width * g.height);
        sections.push_back({"GLYF", glyph});
    }
    if (skin.texture) {
        Bytes texture;
        put16(texture, static_cast<unsigned>(skin.textureWidth));
        put16(texture, static_cast<unsigned>(skin.textureHeight));
        texture.insert(texture.end(), skin.texture, skin.texture + skin.textureWidth * skin.textureHeight);
        sections.push_back({"TEXR", texture});
    }
    Bytes file = {'.', 'S', 'H', 'E'};
    put16(file, 1);
    put16(file, static_cast<unsigned>(sections.size()));
    put32(file, 0);
    put32(file, 0);
    for (const Section& s : sections) {
        file.insert(file.end(), s.tag, s.tag + 4);
        put32(file, static_cast<std::uint32_t>(s.payload.size()));
        file.insert(file.end(), s.payload.begin(), s.payload.end());
    }
    set32(file, 8, static_cast<std::uint32_t>(file.size()));
    set32(file, 12, crc32(file.data(), file.size()));
    return file;
}

bool sameSkin(const skinFormat::Skin& a, const skinFormat::Skin& b) {
    if (std::strcmp(a.name, b.name) != 0) return false;
    if (std::memcmp(a.colours, b.colours, sizeof a.colours) != 0) return false;
    if (std::memcmp(a.metrics, b.metrics, sizeof a.metrics) != 0) return false;
    for (int id = 0; id < skinFormat::glyphCount; ++id) {
        const auto &x = a.glyphs[id], &y = b.glyphs[id];
        if (x.width != y.width || x.height != y.height) return false;
        if (std::memcmp(x.pixels, y.pixels, std::size_t(x.width) * x.height) != 0) return false;
    }
    if ((a.texture == nullptr) != (b.texture == nullptr)) return false;
    if (!a.texture) return true;
    return a.textureWidth == b.textureWidth && a.textureHeight == b.textureHeight &&
           std::memcmp(a.texture, b.texture, std::size_t(a.textureWidth) * a.textureHeight) == 0;
}

void parseAndCheck(const std::uint8_t* data, std::size_t size) {
    static skinFormat::Skin skin, again;
    if (skinFormat::parse(data, size, skin) != skinFormat::Error::ok) return;
    checkPromises(skin, data, size);
    checkHeader(data, size);

    // Any one byte changed: the checksum or a field no longer agrees.
    Bytes changed(data, data + size);
    const std::size_t at = (size * 7919 + data[size - 1]) % size;
    changed[at] ^= std::uint8_t(1 + data[at / 2] % 255);
    FUZZ_CHECK(skinFormat::parse(changed.data(), size, again) != skinFormat::Error::ok);

    const Bytes plain = written(skin);
    FUZZ_CHECK(skinFormat::parse(plain.data(), plain.size(), again) == skinFormat::Error::ok);
    FUZZ_CHECK(sameSkin(skin, again));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    parseAndCheck(data, size);
    if (size >= skinFormat::headerSize && size <= skinFormat::maxFileSize) {
        Bytes fixed(data, data + size);
        set32(fixed, 8, static_cast<std::uint32_t>(size));
        set32(fixed, 12, 0);
        set32(fixed, 12, crc32(fixed.data(), size));
        parseAndCheck(fixed.data(), size);
    }
    return 0;
}
