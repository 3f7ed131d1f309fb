/*
 * Converts between the program's UTF-8, the UTF-16 of the Win32 calls and the system's ANSI code
 * page, each in two passes: the first call, with no buffer, returns the length, and the second
 * fills a string of exactly that size. Empty input returns before any call, because a zero length
 * makes the converters fail. The exact variants return nothing instead of a lossy result.
 */
#include "platform/win32/text.h"

namespace win32 {

std::wstring widen(std::string_view utf8) {
    if (utf8.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string toAnsi(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    int n = WideCharToMultiByte(CP_ACP, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::optional<std::string> toAnsiExactly(std::wstring_view utf16) {
    if (utf16.empty()) return std::string();
    // A UTF-8 ANSI code page holds every character, and takes neither the flag nor the question.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* askUsedDefault = utf8 ? nullptr : &usedDefault;
    const int length = static_cast<int>(utf16.size());
    int n = WideCharToMultiByte(CP_ACP, flags, utf16.data(), length, nullptr, 0, nullptr, askUsedDefault);
    // Stops before a buffer is made when the first pass fails or a character would need the
    // default character. On a UTF-8 code page usedDefault is never asked for and stays FALSE.
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string out(static_cast<size_t>(n), '\0');
    // The second pass asks about the default character again, because the answer is given per
    // call.
    n = WideCharToMultiByte(CP_ACP, flags, utf16.data(), length, out.data(), n, nullptr, askUsedDefault);
    if (n <= 0 || usedDefault) return std::nullopt;
    out.resize(static_cast<size_t>(n));
    return out;
}

std::wstring windowTextWide(HWND window) {
    // The length may count more than GetWindowTextW copies, so the string is cut to the count it
    // returns. The +1 is room for the terminator.
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

std::optional<std::string> fromAnsiExactly(std::string_view bytes) {
    if (bytes.empty()) return std::string();
    // The converter takes an int length, so input longer than INT_MAX bytes cannot be passed to
    // it.
    if (bytes.size() > 0x7FFFFFFF) return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    // MB_ERR_INVALID_CHARS makes a sequence that is not valid in the code page fail the call. The
    // result is then nullopt, not replacement characters.
    const int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), n) != n)
        return std::nullopt;
    // Goes through UTF-16 and then to UTF-8, the encoding the program keeps its text in.
    return narrow(wide);
}

std::string windowText(HWND window) { return narrow(windowTextWide(window)); }

} // namespace win32
