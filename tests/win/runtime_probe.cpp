// A small program on the form runtime whose start routine is chosen by the
// test that runs it: calls that cannot be resolved, the library search, and a
// window of the runtime's own.
#include "platform/bindings.h"
#include "platform/library_function.h"
#include "platform/runtime.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/runtime_window.h"
#include "platform/win32/win32_form.h"

#include <objbase.h>
#include <windows.h>

#include <string>

namespace {

std::string probe() {
    char value[64] = {};
    GetEnvironmentVariableA("QUORVEL_PROBE", value, sizeof value);
    return value;
}

std::string moduleDirectory(const wchar_t* name) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(GetModuleHandleW(name), path, MAX_PATH);
    std::wstring p(path);
    p = p.substr(0, p.find_last_of(L"\\/"));
    int n = WideCharToMultiByte(CP_UTF8, 0, p.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, p.c_str(), -1, out.data(), n, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

// Declarations the calls below go through. Some are deliberately wrong, so the
// 32-bit runtime's stack check has something to catch.
constexpr LibraryFunction<void()> missingFromMissingLibrary{"qv_no_such_library.dll", "qvNoSuchFunction"};
constexpr LibraryFunction<void()> missingFromDefaultList{"", "qvNoSuchFunction"};
constexpr LibraryFunction<int(int a, int b)> probeTwoWords{"probe_beside.dll", "probeTwoWords"};
constexpr LibraryFunction<int(int a, int b), CallingConvention::C> probeCdecl{"probe_beside.dll", "probeCdecl"};
constexpr LibraryFunction<int(int a)> probeTwoWordsGivenOne{"probe_beside.dll", "probeTwoWords"};
constexpr LibraryFunction<int(int a, int b)> probeCdeclAsSystem{"probe_beside.dll", "probeCdecl"};
constexpr LibraryFunction<int(int a, int b), CallingConvention::C> probeTwoWordsAsC{"probe_beside.dll",
                                                                                   "probeTwoWords"};
constexpr LibraryFunction<int(int index)> getSystemMetrics{"user32.dll", "GetSystemMetrics"};
constexpr LibraryFunction<DWORD()> getTickCount{"", "GetTickCount"};
constexpr LibraryFunction<int()> probeMarker{"probe_beside.dll", "probeMarker"};
constexpr LibraryFunction<DWORD(DWORD* error, wchar_t* text, DWORD textSize, wchar_t* provider, DWORD providerSize)>
    wNetGetLastError{"", "WNetGetLastErrorW"};
constexpr LibraryFunction<void(HWND window, BOOL accept)> dragAcceptFiles{"Shell32.dll", "DragAcceptFiles"};

void exitHook() { win32::theForm().trace("exit-hook"); }

// The probe's own table of bindings: the runtime runs these and knows no other.
void tracePair(Form& form, std::string_view control, const char* event) {
    form.trace(std::string(event) + " " + std::string(control));
}
void probeCreated(Form& form, std::string_view control) { tracePair(form, control, "created"); }
void probeClicked(Form& form, std::string_view control) { tracePair(form, control, "clicked"); }
constexpr bindings::Binding probeBindings[] = {
    {"窗口", bindings::Event::Created, probeCreated},
    {"按钮1", bindings::Event::Clicked, probeClicked},
};

// A window of one of the runtime's own classes that notes what reached its object.
class ProbeWindow final : public win32::RuntimeWindow {
public:
    bool sawCreate = false;
    HWND create() {
        return CreateWindowExW(0, L"QuorvelProbeWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), creationParameter());
    }

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CREATE) sawCreate = true;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

int probeStart() {
    runtime::registerExitHook(exitHook);
    Form& form = win32::theForm();
    std::string what = probe();
    if (what == "unresolved-library") {
        missingFromMissingLibrary(form);
    } else if (what == "unresolved-default") {
        missingFromDefaultList(form);
    } else if (what == "wrong-kind") {
        form.trace("colour " + std::to_string(form.colour("编辑框1")));
    } else if (what == "no-such-control") {
        form.setText("编辑框99", "x");
        form.trace("went on");
    } else if (what == "unresolved-optional") {
        bool called = missingFromMissingLibrary.tryCall(form);
        form.trace(called ? "resolved" : "not-resolved");
    } else if (what == "balanced") {
        form.trace("sum " + std::to_string(probeTwoWords(form, 40, 2)));
        form.trace("product " + std::to_string(probeCdecl(form, 6, 7)));
        form.trace("negative " + std::to_string(probeTwoWords(form, -50, 8)));
    } else if (what == "wrong-count") {
        probeTwoWordsGivenOne(form, 40);
        form.trace("went on");
    } else if (what == "wrong-convention") {
        probeCdeclAsSystem(form, 6, 7);
        form.trace("went on");
    } else if (what == "stdcall-as-cdecl") {
        probeTwoWordsAsC(form, 40, 2);
        form.trace("went on");
    } else if (what == "apartment") {
        // The thread is already a single-threaded apartment: a multi-threaded one is refused.
        HRESULT multi = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        form.trace(multi == RPC_E_CHANGED_MODE ? "apartment single-threaded" : "apartment " + std::to_string(multi));
        if (SUCCEEDED(multi)) CoUninitialize();
    } else if (what == "window-table") {
        win32::registerWindowClass({.name = L"QuorvelProbeWindow"});
        ProbeWindow window;
        HWND made = window.create();
        const bool found = made && window.hwnd == made && window.sawCreate && win32::windowOf(made) == &window;
        form.trace(found ? "created found" : "created lost");
        DestroyWindow(made);
        // The object may go now: a later window given the same handle must not reach it.
        form.trace(win32::windowOf(made) ? "destroyed still found" : "destroyed forgotten");
    } else if (what == "own-table") {
        runtime::loadMainWindow();
        // 按钮2 is bound in the program's table, not in the probe's: a click on it reaches nothing.
        for (const char* button : {"按钮2", "按钮1"}) SendMessageW(win32::controlNamed(button)->hwnd, BM_CLICK, 0, 0);
        DestroyWindow(win32::mainWindow());
    } else if (what == "search") {
        int metrics = getSystemMetrics(form, SM_CXSCREEN);
        form.trace("metrics " + std::to_string(metrics));
        getTickCount(form);
        form.trace("beside " + std::to_string(probeMarker(form)));
        // Functions of the default list's later libraries, whose planted copies lie beside the program.
        DWORD error = 0;
        wchar_t text[16], provider[16];
        DWORD got = wNetGetLastError(form, &error, text, DWORD{16}, provider, DWORD{16});
        form.trace("mpr " + std::to_string(got));
        dragAcceptFiles(form, nullptr, FALSE);
        wchar_t system[MAX_PATH];
        GetSystemDirectoryW(system, MAX_PATH);
        int n = WideCharToMultiByte(CP_UTF8, 0, system, -1, nullptr, 0, nullptr, nullptr);
        std::string s(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, system, -1, s.data(), n, nullptr, nullptr);
        s.resize(s.size() - 1);
        for (const wchar_t* name : {L"user32.dll", L"mpr.dll", L"shell32.dll"})
            form.trace((moduleDirectory(name) == s ? "system " : "elsewhere ") + std::to_string(name[0]));
    }
    form.trace("end");
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return win32::runProgram(probeStart, probeBindings); }
