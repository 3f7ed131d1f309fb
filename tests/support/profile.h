// The program's marks of its start, written when QUORVEL_PROFILE names a file:
// "mark" lines carry a counter reading, "span:" lines a duration in counter ticks.
#pragma once

#include <string>
#include <vector>

namespace driver {

struct ProfileMark {
    std::string name;
    double ms; // a mark: after `startedAtMs`; a span: its length, summed over the file
};

// A fresh, empty temporary file's path for the program to write its profile to.
std::wstring temporaryFile(const wchar_t* prefix);
// The marks and spans in the file, in the order written; `startedAtMs` is the
// clock's reading (clock.h) the marks are counted from.
std::vector<ProfileMark> readProfile(const std::wstring& path, double startedAtMs);
// Whether the file holds the mark.
bool profileHas(const std::vector<ProfileMark>& marks, const std::string& name);

} // namespace driver
