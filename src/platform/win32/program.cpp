// The program's life inside the runtime: the start routine, the exit hook at
// a normal end, and the fatal error at any other.
#include "platform/runtime.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/icon_loader.h"
#include "platform/win32/profile.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/texts.h"

#include <objbase.h>
#include <windows.h>

#include <new>
#include <string>

namespace win32 {

namespace {

void newHandlerFailure() { fatalError(texts::outOfMemory); }

} // namespace

[[noreturn]] void fatalError(std::string_view message) {
    std::string text(texts::fatalErrorBefore);
    text += message;
    MessageBoxW(nullptr, widen(text).c_str(), widen(texts::errorCaption).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(static_cast<UINT>(-1));
}

int runProgram(int (*start)(), std::span<const bindings::Binding> table) {
    profileMark("program-entry");
    // The current directory is no place to load libraries from.
    SetDllDirectoryW(L"");
    std::set_new_handler(newHandlerFailure);
    // The shell's handlers of web addresses may be COM objects, and the
    // accessibility objects of the controls are handed out through COM: the
    // GUI thread is a single-threaded apartment, without OLE1's DDE window.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    setActiveForm(&theForm());
    Runtime state{table};
    const int exitCode = start();
    // The end-of-program clean-up: the exit hook, exactly once. Libraries the
    // program loaded stay loaded until the process ends, so no window hook of
    // theirs can be called into unloaded code.
    if (state.exitHook) {
        runtime::ExitHook hook = state.exitHook;
        state.exitHook = nullptr;
        hook();
    }
    // Fetches still running end on their own, with nothing left to write to.
    stopIconLoading();
    destroyControlResources();
    profileMark("ended");
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}

} // namespace win32

namespace runtime {

void registerExitHook(ExitHook hook) { win32::theRuntime().exitHook = hook; }

} // namespace runtime
