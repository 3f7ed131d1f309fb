// What the program carries for its skinning: the engine image and the table of
// sixty skins, as opaque byte strings with their counts. Both are stored packed:
// each call unpacks afresh (the program asks for the image and one skin once).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skinData {

// Set by the build (engine/CMakeLists.txt), which pads the library to it.
inline constexpr std::size_t engineImageSize = QUORVEL_ENGINE_IMAGE_SIZE;

// The skin engine library, padded to engineImageSize bytes.
std::vector<std::uint8_t> engineImage();

// How many skins the table holds (sixty), as the generated index sizes it.
int skinCount();

// Entry 1..skinCount() of the skin table; empty for any other number.
std::vector<std::uint8_t> skin(int number);

// Where entry 1..skinCount() is stored among the packed skins: entries that carry
// the same skin share one place. Not a place for any other number.
std::size_t storedOffset(int number);

} // namespace skinData
