// Marks of the program's start for the start-up benchmark: when QUORVEL_PROFILE
// names a file, each mark appends its name and the performance counter, and
// each span its name and a duration in counter ticks. Otherwise they cost one
// test of a flag.
#pragma once

namespace win32 {

void profileMark(const char* name);
// The mark, the first time only.
void profileOnce(const char* name);
bool profiling();
// A click's message arrived ("click"); the paints of the runtime's own kinds
// that follow it mark their end ("click-painted"), so the time from a click
// to the end of what it repainted can be read (up to what the reader knows
// to have another cause).
void profileClick();
void profilePainted();

// Times its scope and adds the duration under the name ("span:<name>").
class ProfileSpan {
public:
    explicit ProfileSpan(const char* name);
    ~ProfileSpan();
    ProfileSpan(const ProfileSpan&) = delete;
    ProfileSpan& operator=(const ProfileSpan&) = delete;

private:
    const char* name_;
    long long started_;
};

} // namespace win32
