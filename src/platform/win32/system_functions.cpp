#include "platform/win32/system_functions.h"

#include <string>

namespace win32 {

FARPROC systemFunction(const wchar_t* library, const char* name) {
    // Only from the system folder, never from the program's or the current one.
    HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system without the search flags: the full path does the same.
        wchar_t folder[MAX_PATH];
        UINT n = GetSystemDirectoryW(folder, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return nullptr;
        module = LoadLibraryW((std::wstring(folder, n) + L"\\" + library).c_str());
    }
    // The library stays loaded for the rest of the process, as an import would.
    return module ? GetProcAddress(module, name) : nullptr;
}

} // namespace win32
