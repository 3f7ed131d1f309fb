// The files the runtime writes: whole files renamed into place, and the trace.
#pragma once

#include "platform/form.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace win32 {

bool fileExists(std::string_view path);
// Writes a temporary file beside the target and renames it into place, so a
// cut-short write never leaves a partial file under the target's name.
bool writeFileWhole(std::string_view path, std::span<const std::uint8_t> bytes);
// The whole file when it is readable and at most `largest` bytes long.
FileContents readFileWhole(std::string_view path, std::size_t largest);
// True when the entry is a readable file holding exactly these bytes.
bool fileHolds(std::string_view path, std::span<const std::uint8_t> bytes);
// True when the folder exists afterwards, made now or before.
bool createFolder(std::string_view path);
// The user's local application data folder from the shell (UTF-8); empty when
// the shell cannot give it.
std::string localAppDataFolder();
// The folder of that name in the user's temporary folder, only the current
// user allowed in (see Form::privateTempFolder).
std::optional<std::string> privateTempFolder(std::string_view name);
// The short form of an existing entry's path (UTF-8); none when it cannot be had.
std::optional<std::string> shortPath(std::string_view path);
// Appends one line to the file named by QUORVEL_TRACE; nothing when it is unset.
void appendTraceLine(std::string_view line);

// The environment variable's value; empty when it is unset or longer than a path.
std::wstring environmentVariable(const wchar_t* name);
// Appends the bytes to the file, made when missing; other processes may read
// and append to it meanwhile. False when it could not be opened or written.
bool appendToFile(const std::wstring& path, std::string_view bytes);

} // namespace win32
