// The navigation bar's preview window: the whole module as the settings
// style it, drawn from the portable layout (ui/nav_module.h) into a back
// buffer, lit by the pointer and the keyboard, with the lines the program
// writes below it and those of icons that could not be shown. Owned by the
// main window and not modal; resizable, scrolled where narrower or lower than
// the drawing; at its own monitor's DPI. The window (nav_preview_window.cpp)
// and its painting (nav_preview_paint.cpp) share this class.
#pragma once

#include "platform/form.h"
#include "platform/win32/accessible.h"
#include "platform/win32/runtime_window.h"
#include "ui/nav_module.h"

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

class NavPreviewWindow final : public RuntimeWindow {
public:
    explicit NavPreviewWindow(NavigationPreview shown) : shown_(std::move(shown)) {}

    // Made and shown, as large as fits the work area of the main window's monitor.
    bool open();
    bool isOpen() const { return hwnd != nullptr; }
    void bringToFront();
    // New settings and lines: shown at once.
    void show(NavigationPreview shown);

    // Posted by the icon loader when a picture it fetched is ready or failed.
    static constexpr UINT iconMessage = WM_APP + 32;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    NavigationPreview shown_;
    navmodule::State state_;
    int dpi_ = 96;
    POINT scroll_{0, 0};
    bool trackingLeave_ = false;
    // The lines below the module as last drawn, for a screen reader to hear which changed.
    std::vector<std::string> lines_;

    // Painting (nav_preview_paint.cpp): the lines, icon failures included,
    // and the layout for them.
    std::vector<std::string> lines() const;
    navmodule::Layout layOut() const;
    void paint(HDC dc, const RECT& client);
    void drawIcon(HDC dc, const navmodule::IconPlace& place, POINT offset);
    static void describe(HWND window, const NavPreviewWindow& self, AccessibleFacts& facts);

    void setState(const navmodule::State& state);
    void onPointer(POINT client);
    bool onKey(WPARAM key);
    void contentChanged();
    void updateScrollBars();
    void scrollTo(int bar, int position);
    void onScroll(int bar, WORD request);
    void onDpiChanged(int dpi, const RECT& suggested);
};

// The preview of the program, at most one: opened (or brought to the front)
// with this content, told of new content while open (Form's preview calls).
void showNavigationPreview(const NavigationPreview& preview);
bool navigationPreviewOpen();
void refreshNavigationPreview(const NavigationPreview& preview);

} // namespace win32
