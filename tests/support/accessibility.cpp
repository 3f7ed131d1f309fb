/*
 * Reads Active Accessibility objects the way a screen reader does, and records the WinEvents one
 * process raises. readAccessible, readAccessibleAt, readAccessibleParts and doDefaultAction each
 * get an IAccessible, from a window's client area or from a screen point. They pass it, with a
 * child VARIANT, to read or to accDoDefaultAction, then release it. WinEventLog sets an
 * out-of-context hook whose static callback appends to the one active log; events arrive only
 * while this thread pumps messages, which waitFor, countAfter and clear do. caretOf asks the
 * window's GUI thread for its caret.
 */
#include "accessibility.h"

#include "driver.h"

#include <oleacc.h>

#include <algorithm>

namespace driver {

namespace {

// A screen reader's thread is a COM apartment of its own.
void joinApartment() {
    // The thread_local static runs CoInitializeEx once per thread, on the first call; later calls
    // on that thread do nothing, and the stored result only makes the initialiser run.
    static thread_local bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    (void)joined;
}

std::string fromBstr(BSTR text) {
    // Takes ownership of the BSTR: it is converted using its stored length and freed here, so
    // callers must not free it again. A null BSTR gives an empty string.
    std::string out = text ? narrow(std::wstring(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return out;
}

} // namespace

namespace {

// IAccessible's methods take this VT_I4 form to name either CHILDID_SELF or a simple child
// numbered from 1.
VARIANT childVariant(LONG child) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

// Everything a screen reader asks of one object (or of one of its children).
AccessibleReading read(IAccessible* object, const VARIANT& child) {
    // result starts at S_OK, and note stores only the first failing HRESULT, so later failures
    // never overwrite the earlier one.
    AccessibleReading reading;
    reading.result = S_OK;
    auto note = [&](HRESULT hr) {
        if (FAILED(hr) && SUCCEEDED(reading.result)) reading.result = hr;
    };
    // Each entry pairs a BSTR getter with the field it fills, so the four text reads share one
    // loop and one failure rule.
    const std::pair<HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*), std::string*> texts[] = {
        {&IAccessible::get_accName, &reading.name},
        {&IAccessible::get_accValue, &reading.value},
        {&IAccessible::get_accDescription, &reading.description},
        {&IAccessible::get_accDefaultAction, &reading.defaultAction},
    };
    for (const auto& [method, out] : texts) {
        BSTR text = nullptr;
        HRESULT hr = (object->*method)(child, &text);
        // An object without a value or an action says so; that is no failure.
        if (hr != DISP_E_MEMBERNOTFOUND && hr != E_NOTIMPL) note(hr);
        *out = fromBstr(text);
    }
    // Role and state come back as VARIANTs. Only a VT_I4 answer is kept, otherwise the field stays
    // 0, and VariantClear resets v before it is reused.
    VARIANT v;
    VariantInit(&v);
    note(object->get_accRole(child, &v));
    if (v.vt == VT_I4) reading.role = v.lVal;
    VariantClear(&v);
    note(object->get_accState(child, &v));
    if (v.vt == VT_I4) reading.state = v.lVal;
    VariantClear(&v);
    // A failed window lookup leaves window null without counting as a failure of the reading.
    if (FAILED(WindowFromAccessibleObject(object, &reading.window))) reading.window = nullptr;
    if (reading.result == S_FALSE) reading.result = S_OK;
    return reading;
}

// Returns an owned reference the caller must Release, or nullptr; the HRESULT of the lookup is
// left in result either way.
IAccessible* clientObject(HWND control, HRESULT& result) {
    joinApartment();
    IAccessible* object = nullptr;
    // __uuidof: MinGW's oleacc import library carries IID_IAccessible as a code stub.
    result = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object));
    return SUCCEEDED(result) ? object : nullptr;
}

} // namespace

AccessibleReading readAccessible(HWND control) {
    AccessibleReading reading;
    // When the object can't be had, every field keeps its default except result, which holds the
    // failing HRESULT.
    IAccessible* object = clientObject(control, reading.result);
    if (!object) return reading;
    reading = read(object, childVariant(CHILDID_SELF));
    object->Release();
    return reading;
}

AccessibleReading readAccessibleAt(POINT screen) {
    joinApartment();
    AccessibleReading reading;
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    // The object returned can be a parent, with child naming one of its simple children, so both
    // are passed to read together.
    reading.result = AccessibleObjectFromPoint(screen, &object, &child);
    if (FAILED(reading.result) || !object) return reading;
    reading = read(object, child);
    VariantClear(&child);
    object->Release();
    return reading;
}

std::vector<AccessibleReading> readAccessibleParts(HWND window) {
    std::vector<AccessibleReading> parts;
    HRESULT result = E_FAIL;
    IAccessible* object = clientObject(window, result);
    if (!object) return parts;
    long count = 0;
    if (SUCCEEDED(object->get_accChildCount(&count)))
        for (long i = 1; i <= count; ++i) parts.push_back(read(object, childVariant(i)));
    object->Release();
    return parts;
}

// Returns the HRESULT of getting the object when that fails, otherwise the HRESULT of the action.
HRESULT doDefaultAction(HWND control) {
    HRESULT result = E_FAIL;
    IAccessible* object = clientObject(control, result);
    if (!object) return result;
    result = object->accDoDefaultAction(childVariant(CHILDID_SELF));
    object->Release();
    return result;
}

// The hook callback is static and reaches its log only through this pointer, so one log is live at
// a time.
WinEventLog* WinEventLog::active_ = nullptr;

WinEventLog::WinEventLog(DWORD pid) {
    active_ = this;
    // EVENT_MIN to EVENT_MAX, with this pid and thread 0, hooks every event of the process's
    // threads. Out of context, the events are queued to this thread. A failed hook leaves hook_
    // null, which hooked() reports.
    hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, received, pid, 0, WINEVENT_OUTOFCONTEXT);
}

WinEventLog::~WinEventLog() {
    if (hook_) UnhookWinEvent(hook_);
    active_ = nullptr;
}

// Runs on this thread while a message is dispatched; with no active log the event is dropped.
void CALLBACK WinEventLog::received(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (active_) active_->events_.push_back({event, window, object, child});
}

// An event counts only when all four fields match exactly.
int WinEventLog::count(DWORD event, HWND window, LONG object, LONG child) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.event == event && e.window == window && e.object == object && e.child == child;
    }));
}

namespace {

void pumpMessages() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

} // namespace

bool WinEventLog::waitFor(DWORD event, HWND window, LONG object, int timeoutMs, LONG child) {
    return waitUntil(
        [&] {
            // Pumping before each count lets queued events reach received first; the timeout is
            // stretched by waitUntil's program time bound.
            pumpMessages();
            return count(event, window, object, child) > 0;
        },
        timeoutMs);
}

int WinEventLog::countAfter(int ms, DWORD event, HWND window, LONG object, LONG child) {
    waitUntil(
        [] {
            pumpMessages();
            return false;
        },
        ms);
    return count(event, window, object, child);
}

void WinEventLog::clear() {
    // Pumps first, so events already queued are delivered and then discarded rather than counted
    // after the clear.
    pumpMessages();
    events_.clear();
}

CaretPlace caretOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    CaretPlace place;
    // When the call fails, the place keeps a null window and an empty rectangle.
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        place.window = info.hwndCaret;
        place.rect = info.rcCaret;
    }
    return place;
}

} // namespace driver
