// Which windows the engine skins, the list of those it does, and the hooks that
// bring windows to it: the thread's CBT hook for windows created while attached,
// and the one subclass procedure every skinned window goes through.
#pragma once

#include "engine_state.h"

namespace velmora {

// The window property that leaves a window and its children alone.
extern const wchar_t excludedProp[];

bool excludedByMark(HWND h);
bool isPushButtonStyle(LONG style);
bool isPlainTabStyle(LONG style);

// What the engine would skin the window as now; WindowKind::none for a window it leaves alone.
WindowKind kindOf(HWND h);

WindowState* stateOf(HWND h);

// After a default handler has run, the window may have been destroyed or the
// engine detached: only then is the state still ours to use.
bool stillOurs(HWND h, const WindowState* s);

// Starts skinning a window of a kind the engine skins; true when it is skinned.
bool skinWindow(HWND h);
// Skins a window and all its children.
void skinTree(HWND top);
BOOL CALLBACK skinTopLevel(HWND h, LPARAM);

// Stops skinning a window. A frame the engine sized goes back to the system's
// size, unless refit is false (it is being destroyed or the library unloaded).
void unskinAt(int i, bool refit = true);
bool unskinWindow(HWND h, bool refit = true);
BOOL CALLBACK unskinChild(HWND h, LPARAM);

// A control draws at the DPI of the skinned frame it sits in.
int controlDpi(HWND h);

// Repaints a window, its caption and frame too; with its children for a frame,
// whose controls follow its look.
void redrawWindow(HWND h, bool withChildren = false);
void redrawAll();

LRESULT CALLBACK cbtProc(int code, WPARAM wParam, LPARAM lParam);

} // namespace velmora
