#include "platform/win32/profile.h"

#include "platform/win32/files.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

namespace win32 {

namespace {

const std::wstring& profilePath() {
    static const std::wstring path = environmentVariable(L"QUORVEL_PROFILE");
    return path;
}

long long counter() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void append(const char* name, long long value) {
    std::string line = std::string(name) + ' ';
    char digits[24];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    line += "\r\n";
    appendToFile(profilePath(), line);
}

// Spans are added up in memory (a file write per paint would be most of what
// is measured) and written at the next mark, as "span:<name><<mark>".
struct Sum {
    const char* name;
    long long ticks;
};
std::vector<Sum>& sums() {
    static std::vector<Sum> s;
    return s;
}

} // namespace

void profileMark(const char* name) {
    if (profilePath().empty()) return;
    long long now = counter();
    // Also in the debugger's output, where a trace of the server's requests
    // can be cut at the marks (bench/requests).
    OutputDebugStringA(name);
    append(name, now);
    for (const Sum& sum : sums()) append((std::string("span:") + sum.name + "<" + name).c_str(), sum.ticks);
    sums().clear();
}

void profileOnce(const char* name) {
    static std::vector<std::string> seen;
    if (!profiling() || std::find(seen.begin(), seen.end(), name) != seen.end()) return;
    seen.push_back(name);
    profileMark(name);
}

bool profiling() { return !profilePath().empty(); }

namespace {
bool clicked = false;
}

void profileClick() {
    if (!profiling()) return;
    clicked = true;
    profileMark("click");
}

void profilePainted() {
    if (clicked) profileMark("click-painted");
}

ProfileSpan::ProfileSpan(const char* name) : name_(name), started_(profilePath().empty() ? 0 : counter()) {}

ProfileSpan::~ProfileSpan() {
    if (profilePath().empty()) return;
    long long ticks = counter() - started_;
    for (Sum& sum : sums())
        if (sum.name == name_) {
            sum.ticks += ticks;
            return;
        }
    sums().push_back({name_, ticks});
}

} // namespace win32
