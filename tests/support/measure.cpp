/*
 * Takes one reading of a running process's resources from outside it, without GetGuiResources or
 * its kind. GDI objects come from the program's own answer to a registered message, USER objects
 * from counting the process's windows, handles from probing handle values one by one, and private
 * bytes from walking its address space. Fields that cannot be read stay at the defaults Resources
 * gives them.
 */
#include "measure.h"

#include <sstream>

namespace soak {

namespace {

// The tally that both enumeration callbacks share through LPARAM: the process to match and the
// windows found so far.
struct Count {
    DWORD pid;
    long windows;
};

BOOL CALLBACK countChild(HWND, LPARAM param) {
    ++reinterpret_cast<Count*>(param)->windows;
    return TRUE;
}

// Counts a top-level window of the process, then each of its descendants, since EnumChildWindows
// walks the whole subtree.
BOOL CALLBACK countTopLevel(HWND hwnd, LPARAM param) {
    auto* c = reinterpret_cast<Count*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != c->pid) return TRUE;
    ++c->windows;
    EnumChildWindows(hwnd, countChild, param);
    return TRUE;
}

// Handles are probed one value at a time: a value that can be duplicated out
// of the process is open there.
long countHandles(HANDLE process) {
    long open = 0;
    // Handle values are multiples of four, so this loop tries 4095 of them, from 4 through 0x3FFC.
    for (ULONG_PTR value = 4; value < 0x4000; value += 4) {
        HANDLE copy = nullptr;
        if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0, FALSE,
                            DUPLICATE_SAME_ACCESS)) {
            ++open;
            CloseHandle(copy);
        }
    }
    return open;
}

std::size_t committedPrivateBytes(HANDLE process) {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    // Each step starts at the end of the region just reported. The walk ends when VirtualQueryEx
    // fails past the top of the address space.
    for (char* address = nullptr;
         VirtualQueryEx(process, address, &info, sizeof info) == sizeof info;
         address = static_cast<char*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += info.RegionSize;
        // A zero-sized region would keep the address where it is and loop for ever.
        if (info.RegionSize == 0) break;
    }
    return total;
}

} // namespace

Resources measure(HANDLE process, DWORD pid, HWND mainWindow) {
    Resources r;
    // A registered message gets the same ID in every process that registers the same string.
    // Registering it once per driver process is enough.
    static const UINT gdiQuery = RegisterWindowMessageW(L"Quorvel.GdiObjectCount");
    DWORD_PTR gdi = 0;
    // When the window is hung or does not answer within 5 s, gdiObjects keeps -1.
    if (SendMessageTimeoutW(mainWindow, gdiQuery, 0, 0, SMTO_ABORTIFHUNG, 5000, &gdi)) r.gdiObjects = static_cast<long>(gdi);
    Count c{pid, 0};
    EnumWindows(countTopLevel, reinterpret_cast<LPARAM>(&c));
    r.userObjects = c.windows;
    r.handles = countHandles(process);
    r.privateBytes = committedPrivateBytes(process);
    return r;
}

std::string describe(const Resources& r) {
    std::ostringstream out;
    out << "GDI objects " << r.gdiObjects << ", USER objects " << r.userObjects << ", handles " << r.handles
        << ", private bytes " << r.privateBytes;
    return out.str();
}

} // namespace soak
