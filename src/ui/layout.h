// The window layout as data: every control of MainWindow with its place, size,
// texts, colours, font and flags. The runtime builds the window from this
// table and nothing else; the UI driver links it only to find controls by ID.
#pragma once

#include "base/colour.h"
#include "ui/control_names.h"
#include "ui/picture_ids.h"
#include "version.h"

#include <iterator>
#include <span>
#include <string>
#include <string_view>

namespace layout {

// The kinds of control, and beside them their names as the runtime calls them.
enum class Kind { Window, Tab, GroupBox, TransLabel, ColorPicker, EditBox, Button, ShapeBox, PicBox };
inline constexpr const char* kindNames[] = {"window", "Tab",       "GroupBox", "TransLabel", "ColorPicker",
                                            "EditBox", "Button", "ShapeBox", "PicBox"};
static_assert(std::size(kindNames) == static_cast<std::size_t>(Kind::PicBox) + 1, "a name for every kind");

enum class Align { Left, Centre };
enum class Cursor { Arrow, Hand, Help };

// A font other than the stock GUI font: face, LOGFONT height, weight.
struct Font {
    const char* face = nullptr; // nullptr: the stock default GUI font
    int height = 0;
    int weight = 400;
};

// Pictures embedded as resources (the resource ID of the JPEG data).
enum class Picture : int {
    None = 0,
    A = QUORVEL_PICTURE_A,
    B = QUORVEL_PICTURE_B,
    C = QUORVEL_PICTURE_C,
    D = QUORVEL_PICTURE_D,
    E = QUORVEL_PICTURE_E,
};

struct Control {
    const char* name;          // the layout name, also the port's address
    Kind kind;
    const char* parent;        // "窗口", "选择夹1" or a group box
    int page;                  // 1..3 for controls placed on the tab control, 0 otherwise
    int x, y, width, height;   // relative to the parent's client area (window: outer size)
    int id;                    // stable child-window ID
    const char* text = "";     // caption, label text, starting text of an edit box
    Colour textColour = 0;     // TransLabel and GroupBox: the colour of their text
    Font font = {};
    Align align = Align::Left;
    bool wordWrap = false;     // TransLabel: break into lines from the top
    bool relief = false;       // TransLabel: white copy one pixel right and down first
    bool multiLine = false;    // EditBox
    int integerLimit = 0;      // EditBox: integer box taking at most this many characters
    Cursor cursor = Cursor::Arrow;
    Picture picture = Picture::None; // PicBox
    bool stretch = false;      // PicBox: stretch to the box instead of own size at top-left
    // What a screen reader calls the control: the text of the label that names
    // it on the form, or a name of its own where no label on the form says it.
    const char* labelledBy = nullptr;     // a TransLabel
    const char* accessibleName = nullptr;
    // PicBox: what the picture shows, in a short sentence, for a screen reader.
    const char* description = nullptr;
    // TransLabel: a line the program writes (what a command did), empty at
    // the start; a screen reader reads it as static text named by what it says.
    bool status = false;
    Colour fillColour = 0;     // ShapeBox: its fill until the program sets one
};

// The two containers by the names the layout's parent fields use; the names
// themselves are given once, in control_names.h.
inline constexpr const char* mainWindowName = ui::mainWindow;
inline constexpr const char* mainWindowTitle = "QuorvelV" QUORVEL_VERSION_SHORT;
inline constexpr const char* tabControlName = ui::pageTabs;

// Every control, the window first, then in layout order within each parent
// (which is also the stacking order: earlier lies above later).
std::span<const Control> controls();

// The tab captions, page 1 first.
std::span<const char* const> tabCaptions();

// nullptr when there is no control of that name.
const Control* find(std::string_view name);

// What a screen reader calls the control (labelledBy's text, or its
// accessibleName); empty when it has neither.
std::string_view nameForScreenReader(const Control& control);

// The kind's name ("EditBox", "ColorPicker").
inline const char* kindName(Kind kind) { return kindNames[static_cast<std::size_t>(kind)]; }

// The port's control properties (Form::text and setText, colour and
// setColour, setBackColour, setTextColour, setCaption), each belonging to one
// kind of control.
enum class Property { Text, Colour, BackColour, TextColour, Caption };
constexpr Kind kindOf(Property property) {
    switch (property) {
    case Property::Text: return Kind::EditBox;
    case Property::Colour: return Kind::ColorPicker;
    case Property::Caption: return Kind::TransLabel;
    case Property::BackColour: return Kind::ShapeBox;
    case Property::TextColour: return Kind::TransLabel;
    }
    return Kind::Window;
}

// The check both forms make before a handler reads or writes a property: the
// control exists and is of the kind the property belongs to. Empty when it is;
// otherwise what is wrong, naming the control, for the form to report loudly
// (the in-memory form throws, the Win32 runtime shows its fatal-error box).
std::string propertyMisuse(std::string_view control, Property property);
// The same for the row a form has already found by that name (nullptr: none).
std::string propertyMisuse(std::string_view control, const Control* row, Property property);

} // namespace layout
