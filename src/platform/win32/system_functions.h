// Functions of system libraries that the start does not need, loaded from the
// system folder at their first use: every library loaded before the first
// window is time the user waits for (the colour dialog's library brings two
// more with it, and the accessibility ones are wanted only by screen readers).
#pragma once

#include <windows.h>

#include <string_view>

namespace win32 {

// A library of the system by its name ("comdlg32.dll", or without ".dll"),
// loaded from the system folder only, never from the program's or the current
// one, so a planted copy of that name is never the one loaded; nullptr when
// it cannot be loaded. It stays loaded for the rest of the process.
HMODULE loadSystemLibrary(std::wstring_view name);

// The function, or nullptr when the library or the function cannot be loaded.
FARPROC systemFunction(const wchar_t* library, const char* name);

// A system function with its signature, looked up when the object is made:
// kept as a function-local static, that is at its first use.
//
//     static const SystemFunction<BOOL(CHOOSECOLORW*)> chooseColour{L"comdlg32.dll", "ChooseColorW"};
//     if (chooseColour) chooseColour(&cc);
//
// A call is checked against the signature; test for the function first, as it may be missing.
template <class Signature>
class SystemFunction;

template <class R, class... Parameters>
class SystemFunction<R(Parameters...)> {
public:
    using Pointer = R(WINAPI*)(Parameters...);

    SystemFunction(const wchar_t* library, const char* name)
        : function_(reinterpret_cast<Pointer>(reinterpret_cast<void*>(systemFunction(library, name)))) {}

    explicit operator bool() const { return function_ != nullptr; }
    R operator()(Parameters... arguments) const { return function_(arguments...); }

private:
    Pointer function_;
};

} // namespace win32
