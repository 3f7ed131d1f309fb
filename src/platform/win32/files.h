// The files the runtime writes: whole files renamed into place, and the trace.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace win32 {

bool fileExists(std::string_view path);
// Writes a temporary file beside the target and renames it into place, so a
// cut-short write never leaves a partial file under the target's name.
bool writeFileWhole(std::string_view path, std::span<const std::uint8_t> bytes);
// Appends one line to the file named by QUORVEL_TRACE; nothing when it is unset.
void appendTraceLine(std::string_view line);

} // namespace win32
