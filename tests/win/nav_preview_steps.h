// The steps of the preview window's tests, as a person takes them: a colour
// pasted into a picker, a box's text replaced, the preview opened beside the
// main window, the pointer moved over it; and what is read back: pixels where
// a part lies, the lines as a screen reader reads them.
#pragma once

#include "driver.h"
#include "ui/nav_module.h"

#include <windows.h>

#include <string>
#include <vector>

namespace navsteps {

constexpr int pickerCount = 18;
std::string pickerName(int i);
// Colour i for picker i: distinct, none black or white, none the window's background.
COLORREF colourOf(int i);
// The slot's picker: the pickers are in slot order.
COLORREF expected(NavSlot slot);
std::wstring codeOf(COLORREF c);

// Into a picker as a user pastes: focus it (its drop-down opened and closed), Ctrl+V.
void pasteInto(const driver::App& app, const std::string& picker, COLORREF colour);
// A box's whole text replaced by a paste, so it changes once, not letter by letter.
void replaceText(const driver::App& app, const char* box, const std::wstring& text);

// Opened with "预览导航条", then placed at the screen's top edge with the main
// window at its bottom edge, and no taller than leaves the main window's
// controls that the tests use meanwhile uncovered (at 150 % the two windows
// do not fit above one another whole).
HWND openPreview(const driver::App& app);

// Where the portable layout puts a part, at the program's scale, for the state.
navmodule::Part partAt(const navmodule::State& state, navmodule::PartKind kind, int index = 0);
POINT onScreen(HWND preview, int x, int y);
// A point of the 100 % drawing (the design's figures) on the screen at the program's scale.
POINT designPoint(HWND preview, int x, int y);
// A point inside the part, clear of its title: near its bottom left corner.
POINT backgroundOf(HWND preview, const navmodule::Part& p);
POINT centreOfPart(HWND preview, const navmodule::Part& p);
// The pointer in small steps, as a hand moves it.
void glide(POINT from, POINT to);
bool shows(POINT at, COLORREF colour, int boundMs = 1000);

// The window's parts and lines as a screen reader reads them, and their names.
std::vector<driver::AccessibleReading> spoken(HWND preview);
std::vector<std::string> spokenParts(HWND preview);
// Whether a line (or part) of that name is read, within a bound.
bool says(HWND preview, const std::string& line, int boundMs = 2000);
// The lines read as static text, in order.
std::vector<std::string> spokenLines(HWND preview);

inline const std::string codeMissing = "输出框中还没有代码：请点击“CSS生成”";
inline const std::string codeCurrent = "输出框中的代码与当前设置一致";
inline const std::string codeStale = "设置已更改，输出框中的代码还是旧的：请点击“CSS生成”";
inline const std::string iconFailed = "图标无法加载：";

} // namespace navsteps
