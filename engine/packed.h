// Unpacking the blocks that engine/packing.py writes (its docstring describes the
// format): the skins and the engine image are carried packed and unpacked on use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace packed {

// The bytes of one packed block, or nothing when the block is malformed or would
// unpack to more than maxSize bytes. Any input is safe: nothing is read or written
// outside the block and the result.
std::optional<std::vector<std::uint8_t>> unpack(std::span<const std::uint8_t> block, std::size_t maxSize);

} // namespace packed
