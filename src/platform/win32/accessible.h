// What a screen reader learns of the runtime's own drawn controls, through
// Active Accessibility: the system's standard object for the window, told the
// name, value, role and states that only the control knows; and the events a
// screen reader listens for.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

// A part of a drawn window that a screen reader reads on its own (a simple
// element: child ID 1 is the first), its place in client coordinates.
struct AccessiblePart {
    std::wstring name;
    LONG role = 0;
    LONG states = 0;
    RECT place{};
};

struct AccessibleFacts {
    std::wstring name;
    std::wstring value;
    // What a picture shows; empty for none.
    std::wstring description;
    // What the default action does, said as a verb ("打开"); empty: the object has none.
    std::wstring defaultAction;
    LONG role = 0;
    // Added to what the window itself shows (focus, visibility, availability).
    LONG states = 0;
    // A control of the system's (an edit box) that the system cannot name:
    // the name is the runtime's, everything else the system's.
    bool nameOnly = false;
    // Parts of its own; none: the window's children are the system's to tell.
    std::vector<AccessiblePart> parts;
};

// The facts of a window as they are at the moment of asking; false once
// there is no control behind the window any more.
using DescribeWindow = bool (*)(HWND window, AccessibleFacts& facts);
// Starts the window's default action and returns at once; false when there
// is no control behind the window any more.
using ActOnWindow = bool (*)(HWND window);

// Answers WM_GETOBJECT for the window's client area with an object that asks
// `describe` at every query, so it never holds a control that may be gone.
// False for any other object, which the window's default handling answers.
bool answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, DescribeWindow describe, ActOnWindow act,
                     LRESULT& result);

// The control's value (its text, its colour) changed.
void announceValueChange(HWND window);
// The control's name changed (what a preview tile shows).
void announceNameChange(HWND window);
// A state the control adds (read-only) came or went.
void announceStateChange(HWND window);
// The name of a part of the window (child ID, 1 for the first) changed.
void announceNameChange(HWND window, LONG child);
// The caret of the window moved.
void announceCaretMove(HWND window);

} // namespace win32
