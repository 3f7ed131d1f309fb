/*
 * Turns the counter ticks in a profile file into milliseconds: marks become times after the start,
 * and spans of one name are added together.
 */
#include "profile.h"

#include <windows.h>

#include <algorithm>
#include <fstream>

namespace driver {

std::string narrow(const std::wstring& utf16);

// GetTempFileNameW creates the file in order to reserve a unique name. Deleting it leaves only the
// name, for the program to create the file itself.
std::wstring temporaryFile(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, prefix, 0, path);
    DeleteFileW(path);
    return path;
}

std::vector<ProfileMark> readProfile(const std::wstring& path, double startedAtMs) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    const double ticksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;
    std::vector<ProfileMark> marks;
    std::ifstream in(narrow(path));
    std::string name;
    long long ticks;
    // Each entry is a name followed by a tick count. Reading stops at the first entry that does
    // not parse.
    while (in >> name >> ticks) {
        // At 10,000,000 ticks a second there are 10,000 ticks per ms, so two "span:x 3000" lines
        // give a single mark x of 0.6 ms.
        if (name.rfind("span:", 0) == 0) {
            double ms = static_cast<double>(ticks) / ticksPerMs;
            auto same = std::find_if(marks.begin(), marks.end(), [&](const ProfileMark& m) { return m.name == name; });
            if (same != marks.end())
                same->ms += ms;
            else
                marks.push_back({name, ms});
        } else if (name != "ended") {
            // "ended" lines are dropped. Any other name is treated as a counter reading, converted
            // to ms and measured from startedAtMs.
            marks.push_back({name, static_cast<double>(ticks) / ticksPerMs - startedAtMs});
        }
    }
    return marks;
}

bool profileHas(const std::vector<ProfileMark>& marks, const std::string& name) {
    return std::any_of(marks.begin(), marks.end(), [&](const ProfileMark& m) { return m.name == name; });
}

} // namespace driver
