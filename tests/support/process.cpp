/*
 * Starts a child process, tracks whether it has ended, and makes sure it is gone when the object
 * is.
 */
#include "process.h"

#include "clock.h"

namespace driver {

Process::Process(const std::wstring& exe, const std::wstring& arguments, const Environment& environment) {
    // The child inherits this process's environment as it is at the call: the
    // variables are set around it and put back after.
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    for (const auto& [name, value] : environment) {
        // A variable of zero length is recorded as a lone NUL, so the restore loop below removes
        // it rather than setting it to an empty text.
        wchar_t old[4096] = {};
        DWORD n = GetEnvironmentVariableW(name.c_str(), old, 4096);
        saved.emplace_back(name, n ? std::wstring(old) : std::wstring(1, L'\0'));
        // A null value deletes the variable, which is how an empty value comes to mean "unset".
        SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // The path is quoted so that a folder with spaces is still read as a single first argument.
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    startedAtMs_ = nowMs();
    // A null environment block makes the child copy this process's current one, which is why the
    // variables are changed around this call. On failure info_ is cleared, so started() is false
    // and the destructor does nothing.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_))
        info_ = {};
    for (const auto& [name, value] : saved)
        SetEnvironmentVariableW(name.c_str(), value == std::wstring(1, L'\0') ? nullptr : value.c_str());
}

Process::~Process() {
    if (!info_.hProcess) return;
    // A process still running here is killed with exit code 99. The bounded wait lets its handles
    // close only after it has really gone.
    if (!ended_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(info_.hProcess, 99);
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
}

Process::Process(Process&& other) noexcept
    : info_(other.info_), startedAtMs_(other.startedAtMs_), ended_(other.ended_) {
    // The source is emptied so its destructor returns early and no handle is closed twice.
    other.info_ = {};
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The process this object held is ended and its handles closed before the other's are
        // taken over.
        this->~Process();
        info_ = other.info_;
        startedAtMs_ = other.startedAtMs_;
        ended_ = other.ended_;
        other.info_ = {};
    }
    return *this;
}

long Process::waitForExit(int timeoutMs) {
    if (!info_.hProcess) return -3;
    if (WaitForSingleObject(info_.hProcess, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) return -2;
    ended_ = true;
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    // The code is read as signed, so a code such as 0xC0000005 comes back negative and cannot be
    // mistaken for -2 or -3.
    return static_cast<long>(static_cast<int>(code));
}

void Process::close(HWND window, int timeoutMs) {
    if (!info_.hProcess) return;
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    // Past the wait it is killed with exit code 1, which callers can tell apart from the
    // destructor's 99.
    if (waitForExit(timeoutMs) == -2) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 5000);
        ended_ = true;
    }
}

} // namespace driver
