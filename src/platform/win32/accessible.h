// What a screen reader learns of the runtime's own drawn controls, through
// Active Accessibility: the system's standard object for the window, told the
// name, value, role and states that only the control knows; and the events a
// screen reader listens for.
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

struct AccessibleFacts {
    std::wstring name;
    std::wstring value;
    LONG role = 0;
    // Added to what the window itself shows (focus, visibility, availability).
    LONG states = 0;
};

// The facts of a window as they are at the moment of asking; false once
// there is no control behind the window any more.
using DescribeWindow = bool (*)(HWND window, AccessibleFacts& facts);

// Answers WM_GETOBJECT for the window's client area with an object that asks
// `describe` at every query, so it never holds a control that may be gone.
// False for any other object, which the window's default handling answers.
bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, DescribeWindow describe, LRESULT& result);

// The control's value (its text, its colour) changed.
void announceValueChange(HWND window);
// A state the control adds (read-only) came or went.
void announceStateChange(HWND window);
// The caret of the window moved.
void announceCaretMove(HWND window);

} // namespace win32
