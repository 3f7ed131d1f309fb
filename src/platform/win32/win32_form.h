// The form port on Win32, and the runtime's process-level services.
#pragma once

#include "platform/bindings.h"
#include "platform/form.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

Form& theForm();
HWND mainWindow();
// The program's message box: owned by the main window, which gets the
// activation and its control the focus back when the box closes.
void showMessageBox(const std::wstring& text, const std::wstring& caption);

// Whether an output box keeps settings for "撤消设置" (Form::keepForUndo);
// a change of the box's text forgets them.
bool undoOffered(std::string_view box);
void forgetUndo(std::string_view box);

// The runtime's fatal error: the error box, then exit code -1 without the exit
// hook. The box has no owner: the process ends after it.
[[noreturn]] void fatalError(std::string_view message);

// Runs a program's start routine inside the runtime, with the program's table
// of bindings: preparation, the start routine, then the end-of-program
// clean-up with the exit hook. Returns the process exit code.
int runProgram(int (*start)(), std::span<const bindings::Binding> table);

} // namespace win32
