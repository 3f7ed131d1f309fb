// What the fuzz targets share: a property that does not hold ends the run,
// saying which one, so libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                 \
    do {                                                                                      \
        if (!(condition)) fuzzCheckFailed(#condition, __FILE__, __LINE__);                    \
    } while (false)

[[noreturn]] inline void fuzzCheckFailed(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property does not hold: %s\n", file, line, what);
    std::abort();
}

// Hands out the fuzz input piece by piece; past its end, zeros and empty texts.
class FuzzInput {
public:
    FuzzInput(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned number(unsigned bytes) {
        unsigned value = 0;
        for (unsigned i = 0; i < bytes; ++i) value = value << 8 | byte();
        return value;
    }
    // Up to `longest` bytes, its length taken from the input first (one byte,
    // or two when it may be longer than 255).
    std::string_view text(std::size_t longest) {
        std::size_t length = longest > 255 ? number(2) : byte();
        if (length > longest) length = longest;
        if (length > size_ - at_) length = at_ < size_ ? size_ - at_ : 0;
        std::string_view piece(reinterpret_cast<const char*>(data_) + at_, length);
        at_ += length;
        return piece;
    }
    std::string_view rest() {
        std::string_view piece(reinterpret_cast<const char*>(data_) + at_, at_ < size_ ? size_ - at_ : 0);
        at_ = size_;
        return piece;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
