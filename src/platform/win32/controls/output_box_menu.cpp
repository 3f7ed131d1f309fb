// The output box's commands on its text (copy, cut, paste, delete, undo) and
// its context menu: those editing commands, and below them the program's
// commands on the code in the box where it binds them to this box.
#include "platform/win32/controls/output_box.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/gdi.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/texts.h"

#include <windowsx.h>

namespace win32 {

namespace {

enum MenuCommand : UINT { cmdUndo = 1, cmdCut, cmdCopy, cmdPaste, cmdDelete, cmdSelectAll, cmdFirstBound };

void addItem(HMENU menu, UINT id, std::string_view caption, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, widen(caption).c_str());
}

} // namespace

void OutputBox::copy() {
    if (editor_.hasSelection()) putTextOnClipboard(hwnd, toWide(editor_.selectedText()));
}

void OutputBox::cut() {
    if (!editor_.hasSelection() || readOnly()) return;
    // Nothing is taken out of the box unless it reached the clipboard.
    if (!putTextOnClipboard(hwnd, toWide(editor_.selectedText()))) return;
    edited(editor_.paste(u""));
}

void OutputBox::paste() {
    if (readOnly()) return;
    std::optional<std::wstring> text = textFromClipboard(hwnd);
    if (!text) return;
    edited(editor_.paste(toU16(text->data(), text->size())));
}

void OutputBox::clearSelection() {
    if (!readOnly()) edited(editor_.paste(u""));
}

bool OutputBox::undo() {
    if (readOnly() || !editor_.undo()) return false;
    textChanged();
    return true;
}

// Where the menu opens: at the pointer, or from the keyboard at the caret.
POINT OutputBox::menuPoint(LPARAM at) const {
    POINT p{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    if (at == -1) {
        const textedit::View::Point caret = view_.caretPoint();
        p = {caret.x, caret.y};
        ClientToScreen(hwnd, &p);
    }
    return p;
}

void OutputBox::addEditingItems(HMENU menu) const {
    const bool selected = editor_.hasSelection();
    const bool editable = !readOnly();
    addItem(menu, cmdUndo, texts::undoItem, editable && editor_.canUndo());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, cmdCut, texts::cutItem, editable && selected);
    addItem(menu, cmdCopy, texts::copyItem, selected);
    addItem(menu, cmdPaste, texts::pasteItem,
            editable && (IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT)));
    addItem(menu, cmdDelete, texts::deleteItem, editable && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, cmdSelectAll, texts::selectAllItem, !editor_.text().empty());
}

// The program's commands on the code in the box: the rows bound to it with a
// menu item, in the table's order; "撤消设置" only while the box keeps
// settings to put back.
void OutputBox::addBoundItems(HMENU menu) const {
    const std::span<const bindings::Binding> commands = bindings();
    bool separated = false;
    for (UINT i = 0; i < commands.size(); ++i) {
        const bindings::Binding& command = commands[i];
        if (command.menuItem.empty()) continue;
        if (command.event == bindings::Event::UndoSettings && !undoOffered(spec->name)) continue;
        if (!separated) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        separated = true;
        addItem(menu, cmdFirstBound + i, command.menuItem, true);
    }
}

void OutputBox::runMenuCommand(UINT command) {
    switch (command) {
    case cmdUndo: undo(); break;
    case cmdCut: cut(); break;
    case cmdCopy: copy(); break;
    case cmdPaste: paste(); break;
    case cmdDelete: clearSelection(); break;
    case cmdSelectAll: editor_.selectAll(); caretMoved(); break;
    default:
        if (command >= cmdFirstBound && command < cmdFirstBound + bindings().size())
            fire(bindings()[command - cmdFirstBound].event);
        break;
    }
}

void OutputBox::onContextMenu(LPARAM at) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const POINT p = menuPoint(at);
    const PopupMenu menu;
    if (!menu.handle()) return;
    addEditingItems(menu.handle());
    addBoundItems(menu.handle());
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu.handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                         p.x, p.y, 0, hwnd, nullptr));
    runMenuCommand(chosen);
}

} // namespace win32
