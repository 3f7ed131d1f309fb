// The form runtime's controls on Win32. Every layout row becomes one object
// deriving from ControlWindow; each kind lives in its own file (trans_label.cpp,
// shape_box.cpp, ...), a large one in files by concern with a header of their own
// (color_picker.h, output_box.h), and says what it is (class, styles), how it
// paints and how it answers messages. The base owns the window and routes its messages to
// the kind's handlers; the builder (builder.cpp) makes one object per row. The
// first row is the main window (main_window.cpp), made before the others.
#pragma once

#include "platform/bindings.h"
#include "platform/form.h"
#include "platform/win32/accessible.h"
#include "platform/win32/runtime_window.h"
#include "ui/layout.h"
#include "ui/scale.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace win32 {

// What a kind asks of CreateWindowEx. Every control is a clipped child, shown
// when it is on page 1 or on no page; a kind names only what it adds.
struct CreateArgs {
    const wchar_t* className = L"";
    // A class of the runtime's own, registered on first use and drawn by onPaint.
    bool ownClass = false;
    UINT classStyle = 0;
    const wchar_t* cursor = IDC_ARROW; // own classes only
    DWORD style = 0;
    DWORD exStyle = 0;
    bool withText = true; // the layout text becomes the window text
};

// Messages the runtime's own classes post to themselves.
enum : UINT { DeferredDefaultAction = WM_USER + 1, DeferredNameCheck };

class ControlWindow : public RuntimeWindow {
public:
    explicit ControlWindow(const layout::Control& spec) : spec(&spec) {}

    const layout::Control* spec;
    HFONT font = nullptr; // owned by the font cache, not by the control

    // Creates the window under its parent, below the controls made before it.
    void create(HWND parent);

    // Takes this control's rows of the program's bindings, once, when it is made.
    void bind(std::span<const bindings::Binding> table);
    bool handles(bindings::Event event) const;
    // Runs the handler bound to the event, if any.
    void fire(bindings::Event event) const;
    // This control's rows, in the table's order (an output box's menu lists its commands by them).
    std::span<const bindings::Binding> bindings() const { return bindings_; }

    // The properties the port reads and writes; a kind without one ignores it.
    virtual Colour colour() const { return 0; }
    virtual void setBackColour(Colour) {}
    virtual void setTextColour(Colour) {}
    // A colour set as if the user had chosen it (a colour picker).
    virtual void setColour(Colour) {}
    virtual void setCaption(std::string_view) {}
    // A notification this control sent to its parent (WM_COMMAND's code, WM_NOTIFY).
    virtual bool onCommand(WORD) { return false; }
    virtual bool onNotify(const NMHDR&, LRESULT&) { return false; }
    // GDI objects of its own, released once the window is gone.
    virtual void releaseResources() {}
    // A container whose picture of its client area its children copy their
    // background from, kept until forgetParentPictures (the tab, the group boxes).
    virtual bool keepsPagePicture() const { return false; }
    // The control that holds the pages, and turns to the next or previous one.
    virtual bool holdsPages() const { return false; }
    virtual void selectNeighbourPage(bool /*backwards*/) {}
    // Work done ahead, once the window is painted, so a later page shows at once.
    virtual void prepareAhead() {}
    // A box where Return starts a new line, so the window's keyboard policy leaves Return to it.
    virtual bool keepsReturn() const { return false; }
    // What a screen reader is told of a kind the system cannot describe (a
    // drawn one, the output box, an edit box named by a label); the other
    // kinds are left to the system.
    virtual bool describesItself() const { return false; }
    virtual void describe(AccessibleFacts&) const {}
    // Something this control's name is made of changed (a preview tile's
    // colours): a screen reader hears of it once the change is complete.
    virtual void nameMayHaveChanged() {}
    // The colour its text is drawn in, for a kind that draws text (a label).
    virtual std::optional<Colour> shownTextColour() const { return std::nullopt; }
    // The row that makes this control a link: a press of the left button
    // opens a web page. nullptr for any other control.
    const bindings::Binding* link() const;
    // A link as a screen reader is told it: named, the address as its value,
    // opened by its default action as by a click.
    void describeAsLink(AccessibleFacts& facts, std::wstring name) const;
    // A screen reader asked for the default action: it runs once the client's
    // call has returned (a posted message).
    bool startDefaultAction() const;
    // The one colour a control fills its whole area with, which labels above
    // it show through (the preview tiles); none for a control drawn otherwise.
    virtual std::optional<Colour> fillColour() const { return std::nullopt; }

    void repaintNow() const;

    // Where the layout puts the control at that DPI, in its parent's client area.
    layout::Box placeAt(int dpi) const;
    // Moves and sizes the control for a new DPI, with its font at that DPI.
    void relayout(int dpi);

    ControlWindow* asControl() override { return this; }

protected:
    virtual CreateArgs createArgs() const { return {}; }
    // After the window exists and has its font: items, limits, subclassing.
    virtual void onCreated() {}
    // After relayout at a new DPI (layoutDpi() is the new one): what the kind
    // measured or made at the old one (cached pictures, metrics).
    virtual void onDpiChanged() {}
    // Own classes only: draws the whole client area into an off-screen DC.
    virtual void onPaint(HDC, const RECT&) {}
    // The kind's answer to a message; true when it answered with `result`.
    virtual bool onMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    // An own class's procedure: the kind's onMessage first, then what all own kinds share.
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Routes a system control's messages through onMessage too.
    void subclass();
    // What the window would do without the kind's handler.
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the parent's client area under this control into its DC.
    void paintParentBackground(HDC dc, const RECT& client) const;
    // The pointer is over bare window area, here in this control (the window
    // itself, a container outside its children, a status line): the pointer's
    // listener hears of it as such, and the window's own mouse event fires, as
    // if the control were not there.
    void pointerOverBareArea();

private:
    std::vector<bindings::Binding> bindings_;
    bool subclassed_ = false;
    void paint();
    static LRESULT CALLBACK subclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

// Siblings that lie above a control (made before it) or below it (made after
// it), of one kind, under the same parent, overlapping it. `visit` gets each
// in layout order with the overlap in screen coordinates, and returns false to stop.
enum class Stacking { Above, Below };
void forEachOverlappingSibling(const ControlWindow& control, Stacking side, layout::Kind kind,
                               const std::function<bool(ControlWindow& other, const RECT& overlap)>& visit);

// --- the builder and the controls it made (builder.cpp) ---------------------

// Takes the main window, already made, as the first control, then creates
// every other control of the layout under it, in layout order, with only
// page 1's controls shown.
void buildControls(std::unique_ptr<ControlWindow> mainWindow);
// Lays every control out again at the layout DPI, after a move to a monitor
// of another scale, and repaints the window.
void relayoutControls();
void destroyControlResources();
// The font of a layout row at a DPI, made once and shared (control.cpp).
HFONT fontFor(const layout::Font& font, int dpi);
void destroyFonts();

ControlWindow* controlNamed(std::string_view name);
// The control of a window (windowOf, for windows that are controls).
ControlWindow* controlOf(HWND hwnd);
// Every control in layout order, the window first.
std::span<const std::unique_ptr<ControlWindow>> allControls();

// Told of every move of the pointer over one of the runtime's own controls
// (its window) and over bare window area (nullptr). One listener at a time: a
// kind that follows the pointer from control to control sets it.
using PointerListener = void (*)(HWND over);
void listenToPointer(PointerListener listener);


// Messages that a container (main window, tab control, group box) receives for
// its children: their notifications and control colours. True when handled.
bool routeChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Shows the controls of one page and hides the others.
void showPage(int page);

// Drops what was kept of the pages' background, when what lies below the
// controls changes: another page, another scale, other colours or skin.
void forgetParentPictures();

// Decodes the pictures not yet decoded: once the window is painted, so the
// first switch to their pages finds them ready.
void preparePictures();
// Selects the next page of the tab control (the previous one when
// backwards), wrapping around, as a click on its tab would.
void showNeighbourPage(bool backwards);

} // namespace win32
