// A process started from the suites or the benchmarks, ended when it goes out
// of scope: terminated if it is still running then, so no test leaves one behind.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace driver {

class Process {
public:
    using Environment = std::vector<std::pair<std::wstring, std::wstring>>;
    Process() = default;
    // Starts the program with the arguments (already quoted as needed), and
    // these variables set for it alone (an empty value: unset); started()
    // tells whether it did.
    Process(const std::wstring& exe, const std::wstring& arguments = L"", const Environment& environment = {});
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool started() const { return info_.hProcess != nullptr; }
    DWORD id() const { return info_.dwProcessId; }
    HANDLE handle() const { return info_.hProcess; }
    // The counter's reading just before the process was made (clock.h's units).
    double startedAtMs() const { return startedAtMs_; }
    // Waits for the process to end: its exit code, -2 on time-out, -3 when it never started.
    long waitForExit(int timeoutMs);
    // Asks the window to close and waits; terminates the process if it is still there after the wait.
    void close(HWND window, int timeoutMs);

private:
    PROCESS_INFORMATION info_{};
    double startedAtMs_ = 0;
    bool ended_ = false;
};

} // namespace driver
