// The unpacker of the carried data. Any input: it agrees with a plain reading of
// the format written here (bounds-checked at every byte), accepting the same
// blocks with the same bytes, and never yields more than its limit. And the input
// as data, stored in a block as literals in runs of random lengths and repeated
// through references, unpacks to itself.
#include "check.h"
#include "packed.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The format read the slow way: every byte through at(), failures as nullopt.
std::optional<Bytes> plainReading(const Bytes& in, std::size_t limit) {
    if (in.size() < 4) return std::nullopt;
    const std::uint64_t size = in[0] | in[1] << 8 | in[2] << 16 | std::uint64_t(in[3]) << 24;
    if (size > limit) return std::nullopt;
    Bytes out;
    std::size_t p = 4;
    auto count = [&](std::uint64_t n) -> std::optional<std::uint64_t> {
        if (n < 15) return n;
        for (;;) {
            if (p >= in.size()) return std::nullopt;
            const std::uint8_t b = in[p++];
            n += b;
            if (b < 255) return n;
        }
    };
    for (;;) {
        if (p >= in.size()) return std::nullopt;
        const std::uint8_t token = in[p++];
        auto literals = count(token >> 4);
        if (!literals || *literals > in.size() - p) return std::nullopt;
        for (std::uint64_t k = 0; k < *literals; ++k) out.push_back(in.at(p++));
        if (out.size() > size) return std::nullopt;
        if (p == in.size()) break;
        if (in.size() - p < 2) return std::nullopt;
        const std::size_t offset = in[p] | in[p + 1] << 8;
        p += 2;
        auto length = count(token & 15);
        if (!length) return std::nullopt;
        if (offset == 0 || offset > out.size() || *length + 4 > size - out.size()) return std::nullopt;
        for (std::uint64_t k = 0; k < *length + 4; ++k) out.push_back(out.at(out.size() - offset));
    }
    if (out.size() != size) return std::nullopt;
    return out;
}

void putCount(Bytes& b, std::size_t n) {
    for (; n >= 255; n -= 255) b.push_back(255);
    b.push_back(std::uint8_t(n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);
    const std::size_t limit = 1 << 16;
    const auto got = packed::unpack(input, limit);
    const auto expected = plainReading(input, limit);
    FUZZ_CHECK(got.has_value() == expected.has_value());
    if (got) {
        FUZZ_CHECK(*got == *expected);
        FUZZ_CHECK(got->size() <= limit);
    }

    // The input as data: literal runs whose lengths come from its own bytes, each
    // followed by a reference repeating its last byte (offset 1) a few times.
    Bytes block(4), plain;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t run = std::min<std::size_t>(size - at, 1 + data[at] % 40 + (data[at] & 0x80 ? 300 : 0));
        const bool last = at + run == size;
        const std::size_t repeat = last ? 0 : 4 + data[at] % 23;
        block.push_back(std::uint8_t(std::min<std::size_t>(run, 15) << 4 | (last ? 0 : std::min<std::size_t>(repeat - 4, 15))));
        if (run >= 15) putCount(block, run - 15);
        block.insert(block.end(), data + at, data + at + run);
        plain.insert(plain.end(), data + at, data + at + run);
        at += run;
        if (last) break;
        block.push_back(1);
        block.push_back(0);
        if (repeat - 4 >= 15) putCount(block, repeat - 4 - 15);
        plain.insert(plain.end(), repeat, plain.back());
    }
    if (size == 0) block.push_back(0);
    for (int i = 0; i < 4; ++i) block[i] = std::uint8_t(plain.size() >> (8 * i));
    const auto back = packed::unpack(block, plain.size());
    FUZZ_CHECK(back.has_value() && *back == plain);
    return 0;
}
