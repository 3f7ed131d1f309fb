// The process entry: the program's start routine and its table of bindings,
// handed to the form runtime.
#include "app/app.h"
#include "app/bindings.h"
#include "platform/win32/win32_form.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return win32::runProgram(startProgram, bindings::all()); }
