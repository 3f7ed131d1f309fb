// Attaching a skin to the calling thread's windows and detaching it.
#pragma once

#include "engine_state.h"

namespace velmora {

extern HINSTANCE engineModule;

// Parses a skin into a skin of its own, allocated; null with the reason in code
// when it is refused or memory runs out.
sf::Skin* parseSkin(const std::uint8_t* data, std::size_t size, int& code);

// The reason a skin would be refused, velmoraOk for a valid one.
int checkSkin(const std::uint8_t* data, std::size_t size);

// Takes ownership of bytes (allocated with allocate()) in every case.
int attachBytes(std::uint8_t* bytes, std::size_t size, const char* options);

// Removes the hook and every subclass and drops the skin. Unloading runs under
// the loader lock, perhaps on another thread than the windows': the frames are
// only invalidated then, never sent messages.
void detachAll(bool unloading);

// A skin file's bytes, allocated; null with the reason in code.
std::uint8_t* readFile(const char* path, std::size_t& size, int& code);

} // namespace velmora
