// What the program carries for its skinning: the engine image and the table of
// sixty skins, as opaque byte strings with their counts.
#pragma once

#include <cstdint>
#include <span>

namespace skinData {

// Set by the build (engine/CMakeLists.txt), which pads the library to it.
inline constexpr std::size_t engineImageSize = QUORVEL_ENGINE_IMAGE_SIZE;

// The skin engine library, padded to engineImageSize bytes.
std::span<const std::uint8_t> engineImage();

// How many skins the table holds (sixty), as the generated index sizes it.
int skinCount();

// Entry 1..skinCount() of the skin table; empty for any other number.
std::span<const std::uint8_t> skin(int number);

} // namespace skinData
