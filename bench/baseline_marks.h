// What both baseline programs share: the program's profile marks (written
// when QUORVEL_PROFILE names a file), the mark once the queue is worked off,
// and reading the text that a generation sets.
#pragma once

#include <windows.h>

#include <string>

namespace baseline {

// The same marks as the program's, for the breakdown.
inline void mark(const char* name) {
    static const std::wstring path = [] {
        wchar_t buffer[MAX_PATH];
        DWORD n = GetEnvironmentVariableW(L"QUORVEL_PROFILE", buffer, MAX_PATH);
        return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
    }();
    if (path.empty()) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    OutputDebugStringA(name);
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    std::string line = std::string(name) + " " + std::to_string(now.QuadPart) + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// The timer procedure that marks the queue worked off.
inline void CALLBACK drained(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    mark("queue-drained");
}

// The UTF-16 text of a file, whole; empty when it cannot be read.
inline std::wstring readUtf16(const wchar_t* path) {
    std::wstring text;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    DWORD size = GetFileSize(file, nullptr), read = 0;
    text.resize(size / sizeof(wchar_t));
    ReadFile(file, text.data(), size, &read, nullptr);
    CloseHandle(file);
    return text;
}

} // namespace baseline
