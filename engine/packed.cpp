#include "packed.h"

namespace packed {

namespace {

constexpr std::size_t minMatch = 4;

// A token's four-bit field, continued by the bytes after it while they are 255.
// A count above limit fails at once, so it can never wrap around.
bool readCount(const std::uint8_t*& p, const std::uint8_t* end, std::size_t& n, std::size_t limit)
{
    if (n < 15) return true;
    for (;;) {
        if (p == end || n > limit) return false;
        const std::uint8_t b = *p++;
        n += b;
        if (b < 255) return true;
    }
}

} // namespace

std::optional<std::vector<std::uint8_t>> unpack(std::span<const std::uint8_t> block, std::size_t maxSize)
{
    if (block.size() < 4) return std::nullopt;
    const std::size_t size = block[0] | block[1] << 8 | block[2] << 16 | std::size_t(block[3]) << 24;
    if (size > maxSize) return std::nullopt;

    // Sized once, so a corrupt block never makes the result grow.
    std::vector<std::uint8_t> out(size);
    std::uint8_t* const first = out.data();
    std::uint8_t* o = first;
    std::uint8_t* const oEnd = first + size;
    const std::uint8_t* p = block.data() + 4;
    const std::uint8_t* const end = block.data() + block.size();

    for (;;) {
        if (p == end) return std::nullopt;
        const std::uint8_t token = *p++;
        std::size_t literals = token >> 4;
        if (!readCount(p, end, literals, size)) return std::nullopt;
        if (literals > std::size_t(end - p) || literals > std::size_t(oEnd - o)) return std::nullopt;
        for (std::size_t k = 0; k < literals; ++k) *o++ = *p++;
        if (p == end) break;  // the last sequence has no reference

        if (end - p < 2) return std::nullopt;
        const std::size_t offset = p[0] | p[1] << 8;
        p += 2;
        std::size_t length = token & 15;
        if (!readCount(p, end, length, size)) return std::nullopt;
        length += minMatch;
        if (offset == 0 || offset > std::size_t(o - first) || length > std::size_t(oEnd - o)) return std::nullopt;
        // Byte by byte: the reference may overlap what it writes.
        const std::uint8_t* from = o - offset;
        for (std::size_t k = 0; k < length; ++k) *o++ = *from++;
    }
    if (o != oEnd) return std::nullopt;
    return out;
}

} // namespace packed
