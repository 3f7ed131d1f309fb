// UTF-8 inside the program, UTF-16 at the Win32 calls, ANSI only where
// Windows asks for it (CF_TEXT).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);
// In the system's ANSI code page; characters it lacks become its replacement character.
std::string toAnsi(std::wstring_view utf16);
// In the system's ANSI code page, only when every character has its own place
// there: no replacement character, no best-fit look-alike.
std::optional<std::string> toAnsiExactly(std::wstring_view utf16);

// Bytes in the system's ANSI code page as UTF-8; none when they are not valid there.
std::optional<std::string> fromAnsiExactly(std::string_view bytes);

std::string windowText(HWND window);
std::wstring windowTextWide(HWND window);

} // namespace win32
