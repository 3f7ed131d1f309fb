// The output box's commands on its text (copy, cut, paste, delete, undo) and
// its context menu: those editing commands, and below them the program's
// commands on the code in the box where it binds them to this box.
#include "platform/win32/controls/output_box.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/win32_form.h"

#include <windowsx.h>

#include <iterator>

namespace win32 {

namespace {

enum MenuCommand : UINT { cmdUndo = 1, cmdCut, cmdCopy, cmdPaste, cmdDelete, cmdSelectAll, cmdFirstBound };

// The program's commands on the code in the box, in the menu's order; each is
// offered where the program binds it to the box, "撤消设置" only while the box
// keeps settings to put back.
struct BoundCommand {
    bindings::Event event;
    const wchar_t* caption;
};
constexpr BoundCommand boundCommands[] = {
    {bindings::Event::SetFromCode, L"按代码设置(&R)"},
    {bindings::Event::SaveToFile, L"保存到文件(&F)..."},
    {bindings::Event::OpenFromFile, L"从文件打开(&O)..."},
    {bindings::Event::UndoSettings, L"撤消设置(&Z)"},
};

void addItem(HMENU menu, UINT id, const wchar_t* caption, bool enabled) {
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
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
    addItem(menu, cmdUndo, L"撤消(&U)", editable && editor_.canUndo());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, cmdCut, L"剪切(&T)", editable && selected);
    addItem(menu, cmdCopy, L"复制(&C)", selected);
    addItem(menu, cmdPaste, L"粘贴(&P)",
            editable && (IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT)));
    addItem(menu, cmdDelete, L"删除(&D)", editable && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, cmdSelectAll, L"全选(&A)", !editor_.text().empty());
}

void OutputBox::addBoundItems(HMENU menu) const {
    bool separated = false;
    for (UINT i = 0; i < std::size(boundCommands); ++i) {
        const BoundCommand& command = boundCommands[i];
        if (!bindings::find(spec->name, command.event)) continue;
        if (command.event == bindings::Event::UndoSettings && !undoOffered(spec->name)) continue;
        if (!separated) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        separated = true;
        addItem(menu, cmdFirstBound + i, command.caption, true);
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
        if (command >= cmdFirstBound && command < cmdFirstBound + std::size(boundCommands))
            fireEvent(*this, boundCommands[command - cmdFirstBound].event);
        break;
    }
}

void OutputBox::onContextMenu(LPARAM at) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    const POINT p = menuPoint(at);
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    addEditingItems(menu);
    addBoundItems(menu);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, p.x, p.y, 0, hwnd, nullptr));
    DestroyMenu(menu);
    runMenuCommand(chosen);
}

} // namespace win32
