// The output box: the runtime's own multi-line box for generated CSS. The
// system's multi-line edit control wraps a long line in time that grows with
// the square of its length, so a megabyte-long rule would freeze the window;
// this box wraps in one pass (text_edit.h) and only draws the lines in view.
// It answers the edit-control messages that programs and tests use
// (output_box_messages.cpp: text, selection, line count, undo, read-only),
// and keeps the usual keys and mouse selection (output_box_input.cpp), and
// clipboard and context menu (output_box_menu.cpp). Screen readers hear of
// its text changes and caret moves.
#pragma once

#include "platform/text_edit.h"
#include "platform/win32/controls/control.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace win32 {

// Character widths in the box's font, each measured once.
class FontMeasure final : public textedit::Measure {
public:
    void setWindow(HWND hwnd) { hwnd_ = hwnd; }
    void setFont(HFONT font);
    int advance(char32_t c) override;

private:
    int measure(char32_t c) const;

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::vector<std::int16_t> basic_ = std::vector<std::int16_t>(0x10000, -1);
    std::unordered_map<char32_t, int> beyond_;
};

class OutputBox final : public ControlWindow {
public:
    explicit OutputBox(const layout::Control& spec) : ControlWindow(spec) {}

    bool keepsReturn() const override { return true; }
    bool describesItself() const override { return true; }
    void describe(AccessibleFacts& facts) const override;

protected:
    CreateArgs createArgs() const override;
    void onCreated() override;
    void onDpiChanged() override;
    void onPaint(HDC dc, const RECT& client) override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static constexpr UINT_PTR dragTimer = 1;

    // The edit-control messages (output_box_messages.cpp).
    LRESULT onEditMessage(UINT message, WPARAM wParam, LPARAM lParam);

    bool readOnly() const;
    RECT clientRect() const;
    void notifyParent(WORD code) const;
    void measureFont();
    void placeCaret();
    void refresh();
    void caretMoved();
    void textChanged();
    void edited(bool changed);
    void scrollBy(long lines);

    // The commands and the context menu (output_box_menu.cpp).
    void copy();
    void cut();
    void paste();
    void clearSelection();
    bool undo();
    void onContextMenu(LPARAM at);
    POINT menuPoint(LPARAM at) const;
    void addEditingItems(HMENU menu) const;
    void addBoundItems(HMENU menu) const;
    void runMenuCommand(UINT command);

    void drawLine(HDC dc, std::size_t index, int y, std::size_t selStart, std::size_t selEnd, int right,
                  COLORREF fore, COLORREF back);

    // Mouse and keys (output_box_input.cpp).
    void onButtonDown(int x, int y, bool shift);
    void onDrag(int x, int y);
    void stopDragging();
    void onDragTimer();
    void onWheel(short delta);
    bool onKeyDown(WPARAM key);
    void onChar(wchar_t c);

    void onSetFocus();
    void onKillFocus();
    void setFont(HFONT newFont, bool redraw);
    LRESULT onSetText(const wchar_t* text);
    LRESULT onGetText(WPARAM size, wchar_t* buffer) const;

    FontMeasure measure_;
    textedit::Editor editor_{measure_};
    textedit::View view_{editor_};
    bool focused_ = false;
    bool dragging_ = false;
    wchar_t pendingHigh_ = 0; // first half of a pair typed as two characters
    // Where the caret was last put, so a screen reader hears of real moves only.
    std::optional<POINT> caretAt_;
};

std::u16string toU16(const wchar_t* text, std::size_t length);
std::wstring toWide(std::u16string_view text);

} // namespace win32
