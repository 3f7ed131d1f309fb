#include "platform/win32/system_functions.h"

#include <string>

namespace win32 {

HMODULE loadSystemLibrary(std::wstring_view name) {
    const std::wstring library(name);
    HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    // A system without the search flags: the full path does the same, its own
    // dependencies looked for beside it first.
    wchar_t folder[MAX_PATH];
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    std::wstring path = std::wstring(folder, n) + L"\\" + library;
    if (path.size() < 4 || lstrcmpiW(path.c_str() + path.size() - 4, L".dll") != 0) path += L".dll";
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = loadSystemLibrary(library);
    return module ? GetProcAddress(module, name) : nullptr;
}

} // namespace win32
