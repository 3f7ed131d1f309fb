// The builder: one control object per layout row, made by its kind's own file.
#include "platform/win32/controls/control.h"
#include "platform/win32/gdi.h"

#include "platform/win32/dpi.h"
#include "platform/win32/profile.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/win32_form.h"

#include <commctrl.h>

#include <vector>

namespace win32 {

// Each kind's file defines its maker.
std::unique_ptr<ControlWindow> makeTab(const layout::Control&);
std::unique_ptr<ControlWindow> makeGroupBox(const layout::Control&);
std::unique_ptr<ControlWindow> makeTransLabel(const layout::Control&);
std::unique_ptr<ControlWindow> makeColorPicker(const layout::Control&);
std::unique_ptr<ControlWindow> makeEditBox(const layout::Control&);
std::unique_ptr<ControlWindow> makeOutputBox(const layout::Control&);
std::unique_ptr<ControlWindow> makeButton(const layout::Control&);
std::unique_ptr<ControlWindow> makeShapeBox(const layout::Control&);
std::unique_ptr<ControlWindow> makePicBox(const layout::Control&);

namespace {

struct KindEntry {
    layout::Kind kind;
    std::unique_ptr<ControlWindow> (*make)(const layout::Control&);
    // A multi-line edit box of the layout is the output box, a kind of its own.
    bool multiLine = false;
};

// The table of kinds. The window itself is made by the main window's file.
constexpr KindEntry kinds[] = {
    {layout::Kind::Tab, makeTab},
    {layout::Kind::GroupBox, makeGroupBox},
    {layout::Kind::TransLabel, makeTransLabel},
    {layout::Kind::ColorPicker, makeColorPicker},
    {layout::Kind::EditBox, makeEditBox},
    {layout::Kind::EditBox, makeOutputBox, true},
    {layout::Kind::Button, makeButton},
    {layout::Kind::ShapeBox, makeShapeBox},
    {layout::Kind::PicBox, makePicBox},
};

std::unique_ptr<ControlWindow> makeControl(const layout::Control& spec) {
    for (const KindEntry& entry : kinds)
        if (entry.kind == spec.kind && entry.multiLine == spec.multiLine) return entry.make(spec);
    // A row of a kind without a maker stays a plain entry with no window.
    return std::make_unique<ControlWindow>(spec);
}

} // namespace

void buildControls(std::unique_ptr<ControlWindow> window) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    auto specs = layout::controls();
    Runtime& runtime = theRuntime();
    auto& controls = runtime.controls;
    HWND mainWindow = window->hwnd;
    controls.clear();
    runtime.controlsByName.clear();
    controls.reserve(specs.size());
    controls.push_back(std::move(window));
    for (size_t i = 1; i < specs.size(); ++i) controls.push_back(makeControl(specs[i]));
    for (const auto& c : controls) {
        runtime.controlsByName.emplace(c->spec->name, c.get());
        c->bind(runtime.bindings);
    }
    for (size_t i = 1; i < controls.size(); ++i) {
        ControlWindow& c = *controls[i];
        ControlWindow* parent = controlNamed(c.spec->parent);
        c.create(parent && parent->hwnd ? parent->hwnd : mainWindow);
    }
}

void relayoutControls() {
    forgetParentPictures();
    const int dpi = layoutDpi();
    const auto& controls = theRuntime().controls;
    for (size_t i = 1; i < controls.size(); ++i) controls[i]->relayout(dpi);
    RedrawWindow(controls[0]->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void destroyControlResources() {
    forgetParentPictures();
    sharedBackBuffer().destroy();
    for (auto& c : theRuntime().controls) c->releaseResources();
    destroyFonts();
}

std::span<const std::unique_ptr<ControlWindow>> allControls() { return theRuntime().controls; }

ControlWindow* controlNamed(std::string_view name) {
    const auto& byName = theRuntime().controlsByName;
    auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

ControlWindow* controlOf(HWND hwnd) {
    RuntimeWindow* window = windowOf(hwnd);
    return window ? window->asControl() : nullptr;
}

bool routeChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND: {
        // A child's notification goes back to the child's own kind.
        ControlWindow* child = controlOf(reinterpret_cast<HWND>(lParam));
        // Any box's text changed, typed or set: whoever follows the box hears of it.
        if (child && HIWORD(wParam) == EN_CHANGE) child->fire(bindings::Event::Changed);
        if (child && child->onCommand(HIWORD(wParam))) {
            result = 0;
            return true;
        }
        return false;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        ControlWindow* child = controlOf(header->hwndFrom);
        return child && child->onNotify(*header, result);
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        // Buttons and read-only parts sit on the button face of their page.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        return true;
    }
    default: return false;
    }
}

void showNeighbourPage(bool backwards) {
    for (const auto& control : allControls())
        if (control->holdsPages()) {
            control->selectNeighbourPage(backwards);
            return;
        }
}

void preparePictures() {
    ProfileSpan span("prepare-pictures");
    for (const auto& control : allControls()) control->prepareAhead();
}

void showPage(int page) {
    forgetParentPictures();
    const auto controls = allControls();
    // Hide the other pages first, then show the chosen one without activating it.
    for (auto& c : controls)
        if (c->spec->page != 0 && c->spec->page != page) ShowWindow(c->hwnd, SW_HIDE);
    for (auto& c : controls)
        if (c->spec->page == page) ShowWindow(c->hwnd, SW_SHOWNA);
}

} // namespace win32
