// Everything the running program holds in the form runtime, in one object:
// made by runProgram for the program's life and reached through theRuntime().
// File statics elsewhere in the runtime are constants, caches of what the
// system says once (the system's DPI, loaded libraries and resolved library
// functions) and the profiler's own tallies, which only tests and benchmarks
// ask for. The skin engine keeps its own state.
#pragma once

#include "platform/bindings.h"
#include "platform/runtime.h"
#include "platform/undo_keeper.h"
#include "platform/win32/gdi.h"
#include "platform/win32/icon_loader.h"

#include <windows.h>

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace win32 {

class ControlWindow;
class NavPreviewWindow;
class RuntimeWindow;

// What the tab control or a group box draws under its children, kept for them
// until the page, the scale or the colours change (controls/control.cpp).
struct ParentPicture {
    HWND parent = nullptr;
    int width = 0, height = 0;
    std::unique_ptr<BitmapDc> picture;
};

// The colour pickers' code tip: one tooltip for all of them (controls/color_picker*.cpp).
struct CodeTip {
    HWND window = nullptr;
    // The picker the tip went on for last.
    HWND wentOn = nullptr;
    // Menus and dialogs of the pickers open now, and the picker whose menu
    // closed last while its quiet moment runs: the tip stays quiet meanwhile.
    int menusOpen = 0;
    HWND settling = nullptr;
};

struct Runtime {
    explicit Runtime(std::span<const bindings::Binding> table);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The program's bindings, as its start handed them in; each control takes
    // its own rows when it is made.
    std::span<const bindings::Binding> bindings;
    runtime::ExitHook exitHook = nullptr;

    // Every control in layout order, the window first, and the same by name.
    std::vector<std::unique_ptr<ControlWindow>> controls;
    std::unordered_map<std::string_view, ControlWindow*> controlsByName;
    // The runtime's windows by handle (runtime_window.cpp).
    std::unordered_map<HWND, RuntimeWindow*> windows;
    // Window classes of the runtime's own, registered on first use.
    std::set<std::wstring> registeredClasses;

    // The DPI the controls are laid out for: the main window's monitor's.
    int layoutDpi;
    // Fonts by face, height and weight at the DPI they were made for.
    std::map<std::tuple<std::string, int, int>, HFONT> fonts;
    std::vector<ParentPicture> parentPictures;

    UndoKeeper undo;
    // The folder the last file dialog or drop used, for the next dialog to start in.
    std::wstring lastFolder;
    // The file dropped on the window, while its event runs.
    std::string droppedFile;
    // The custom colours of the system's colour dialog, for the session.
    COLORREF customColours[16] = {};
    CodeTip codeTip;
    // The balloon a picker speaks its short hints in, one for all of them.
    HWND hintBalloon = nullptr;
    // Told of the pointer's moves over controls and bare window area (listenToPointer).
    void (*pointerListener)(HWND over) = nullptr;
    // The navigation bar's preview, while open or since it was last closed.
    std::unique_ptr<NavPreviewWindow> navPreview;
    // An eyedropper pick runs: one asked for meanwhile (by a message its loop dispatches) is none.
    bool picking = false;
    // The pictures of icon addresses, fetched and kept for the program's run.
    IconCache icons;
};

// The running program's runtime; a call before runProgram made it is the runtime's fatal error.
Runtime& theRuntime();

} // namespace win32
