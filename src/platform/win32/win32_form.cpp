// The form port on Win32: handlers reach controls by their layout names.
#include "platform/win32/win32_form.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/file_dialogs.h"
#include "platform/win32/files.h"
#include "platform/win32/library_calls.h"
#include "platform/win32/nav_preview_window.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

namespace win32 {

namespace {

class Win32Form final : public Form {
public:
    std::string text(std::string_view control) override { return windowText(checked(control, layout::Property::Text).hwnd); }
    void setText(std::string_view control, std::string_view text) override {
        SetWindowTextW(checked(control, layout::Property::Text).hwnd, widen(text).c_str());
    }
    Colour colour(std::string_view control) override { return checked(control, layout::Property::Colour).colour(); }
    void setBackColour(std::string_view control, Colour colour) override {
        checked(control, layout::Property::BackColour).setBackColour(colour);
    }
    void setTextColour(std::string_view control, Colour colour) override {
        checked(control, layout::Property::TextColour).setTextColour(colour);
    }
    void setColour(std::string_view control, Colour colour) override {
        checked(control, layout::Property::Colour).setColour(colour);
    }
    void setCaption(std::string_view control, std::string_view text) override {
        checked(control, layout::Property::Caption).setCaption(text);
    }
    void keepForUndo(std::string_view box, std::string settings) override {
        checked(box, layout::Property::Text);
        theRuntime().undo.keep(box, std::move(settings));
    }
    std::optional<std::string> takeUndo(std::string_view box) override {
        checked(box, layout::Property::Text);
        return theRuntime().undo.take(box);
    }
    FileContents readFile(std::string_view path, std::size_t largest) override {
        return readFileWhole(path, largest);
    }
    std::optional<std::string> chooseFileToSave(const FileDialog& dialog) override {
        return win32::chooseFileToSave(dialog);
    }
    std::optional<std::string> chooseFileToOpen(const FileDialog& dialog) override {
        return win32::chooseFileToOpen(dialog);
    }
    std::string droppedFile() override { return droppedFilePath(); }
    std::optional<std::string> fromAnsi(std::string_view bytes) override { return fromAnsiExactly(bytes); }
    void showMessage(std::string_view text, std::string_view caption) override {
        showMessageBox(widen(text), widen(caption));
    }
    bool putOnClipboard(std::string_view text) override { return putTextOnClipboard(mainWindow(), widen(text)); }
    bool fileExists(std::string_view path) override { return win32::fileExists(path); }
    bool writeFile(std::string_view path, std::span<const std::uint8_t> bytes) override {
        return writeFileWhole(path, bytes);
    }
    bool fileHolds(std::string_view path, std::span<const std::uint8_t> bytes) override {
        return win32::fileHolds(path, bytes);
    }
    bool createFolder(std::string_view path) override { return win32::createFolder(path); }
    std::string localAppDataFolder() override { return win32::localAppDataFolder(); }
    std::optional<std::string> privateTempFolder(std::string_view name) override {
        return win32::privateTempFolder(name);
    }
    std::optional<std::string> shortPath(std::string_view path) override { return win32::shortPath(path); }
    std::optional<std::string> ansiText(std::string_view text) override { return toAnsiExactly(widen(text)); }
    Word callLibrary(const LibraryDeclaration& function, std::span<const Word> args) override {
        return libraryCall(function, args, true).value_or(0);
    }
    std::optional<Word> tryCallLibrary(const LibraryDeclaration& function, std::span<const Word> args) override {
        return libraryCall(function, args, false);
    }
    void showNavigationPreview(const NavigationPreview& preview) override { win32::showNavigationPreview(preview); }
    bool navigationPreviewOpen() override { return win32::navigationPreviewOpen(); }
    void refreshNavigationPreview(const NavigationPreview& preview) override {
        win32::refreshNavigationPreview(preview);
    }
    Word mainWindowHandle() override { return reinterpret_cast<Word>(mainWindow()); }
    void trace(std::string_view line) override { appendTraceLine(line); }

private:
    // A handler that names a control wrongly is a fault of the program: it is
    // shown, never answered with an empty text or black.
    static ControlWindow& checked(std::string_view control, layout::Property property) {
        ControlWindow* c = controlNamed(control);
        // A name not made (yet) is looked up in the layout only to say what is wrong.
        const layout::Control* row = c ? c->spec : layout::find(control);
        if (std::string misuse = layout::propertyMisuse(control, row, property); !misuse.empty()) fatalError(misuse);
        if (!c) fatalError("控件“" + std::string(control) + "”尚未创建");
        return *c;
    }
};

Win32Form form;

} // namespace

Form& theForm() { return form; }

bool undoOffered(std::string_view box) { return theRuntime().undo.keeps(box); }

void forgetUndo(std::string_view box) { theRuntime().undo.forget(box); }

} // namespace win32
