// The text of a file the user opens: which encoding its bytes are in, and the
// text as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace textFile {

// Files larger than this are refused before they are read.
inline constexpr std::size_t largestSize = 16u * 1024 * 1024;

enum class Encoding { utf8, utf8WithMark, utf16WithMark, ansi };

enum class Refusal { notText };

struct Decoded {
    std::optional<std::string> text;  // UTF-8; none when refused
    Encoding encoding = Encoding::utf8;
    std::optional<Refusal> refusal;
};

// Bytes in the system's ANSI code page to UTF-8; none when they are not valid there.
using AnsiDecoder = std::function<std::optional<std::string>(std::string_view)>;

// UTF-8 with or without its mark, UTF-16 with its mark (either byte order), else
// the ANSI code page through the decoder. Bytes that are none of these (a
// zero byte outside UTF-16, invalid in every encoding) are not text.
Decoded decode(std::span<const std::uint8_t> bytes, const AnsiDecoder& ansi);

// The bytes a saved file holds: UTF-8 with its mark, so that Notepad reads
// Chinese correctly, and the text otherwise byte for byte.
std::string encodeForSaving(std::string_view utf8Text);

} // namespace textFile
