// What a screen reader gets, asked from this process: a control's object
// through Active Accessibility (from its window or from a point of the
// screen), its default action, the events the program raises, and the caret.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// An object as a screen reader reads it: its name, value, description,
// default action, role and state, and the window it belongs to. `result` is
// the first failure, or S_OK.
struct AccessibleReading {
    HRESULT result = E_FAIL;
    std::string name, value, description, defaultAction; // empty where the object has none
    long role = 0;
    long state = 0;
    HWND window = nullptr;
};
// The control's client-area object (AccessibleObjectFromWindow).
AccessibleReading readAccessible(HWND control);
// The object at a point of the screen, down to the child there
// (AccessibleObjectFromPoint), as a screen reader's mouse tracking finds it.
AccessibleReading readAccessibleAt(POINT screen);
// The parts of a drawn window's client-area object (its simple children, 1
// to the child count), in order.
std::vector<AccessibleReading> readAccessibleParts(HWND window);
// Performs the default action of the control's client-area object, as a
// screen reader does at the user's command.
HRESULT doDefaultAction(HWND control);

// The WinEvents that one process raises, received out of context as a screen
// reader receives them. They arrive as messages of this thread, which the
// waits pump; one log at a time.
class WinEventLog {
public:
    explicit WinEventLog(DWORD pid);
    ~WinEventLog();
    WinEventLog(const WinEventLog&) = delete;
    WinEventLog& operator=(const WinEventLog&) = delete;
    bool hooked() const { return hook_ != nullptr; }
    // Waits until such an event has come since the log began or was cleared;
    // `child`: of the object itself, or of one of its simple children.
    bool waitFor(DWORD event, HWND window, LONG object, int timeoutMs = 5000, LONG child = CHILDID_SELF);
    // Takes in what comes within the time, then counts such events since the
    // log began or was cleared.
    int countAfter(int ms, DWORD event, HWND window, LONG object, LONG child = CHILDID_SELF);
    void clear();

    struct Event {
        DWORD event;
        HWND window;
        LONG object;
        LONG child;
    };

private:
    int count(DWORD event, HWND window, LONG object, LONG child) const;
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
    static void CALLBACK received(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD);
    static WinEventLog* active_;
};

// The caret of the thread that owns the window: the window it is in (nullptr
// when that thread has none) and its rectangle in that window's client area.
struct CaretPlace {
    HWND window = nullptr;
    RECT rect{};
};
CaretPlace caretOf(HWND window);

} // namespace driver
