// The form port on Win32: handlers reach controls by their layout names.
#include "platform/win32/win32_form.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/file_dialogs.h"
#include "platform/win32/files.h"
#include "platform/win32/library_calls.h"
#include "platform/win32/text.h"
#include "ui/layout.h"

#include <map>

namespace win32 {

namespace {

// What each output box keeps for "撤消设置".
std::map<std::string, std::string, std::less<>> keptForUndo;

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
        keptForUndo[std::string(box)] = std::move(settings);
    }
    std::optional<std::string> takeUndo(std::string_view box) override {
        checked(box, layout::Property::Text);
        auto kept = keptForUndo.find(box);
        if (kept == keptForUndo.end()) return std::nullopt;
        std::string settings = std::move(kept->second);
        keptForUndo.erase(kept);
        return settings;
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
    std::optional<std::string> shortPath(std::string_view path) override { return win32::shortPath(path); }
    std::optional<std::string> ansiText(std::string_view text) override { return toAnsiExactly(widen(text)); }
    Word callLibrary(const LibraryDeclaration& function, std::span<const Word> args) override {
        return libraryCall(function, args, true).value_or(0);
    }
    std::optional<Word> tryCallLibrary(const LibraryDeclaration& function, std::span<const Word> args) override {
        return libraryCall(function, args, false);
    }
    Word mainWindowHandle() override { return reinterpret_cast<Word>(mainWindow()); }
    void trace(std::string_view line) override { appendTraceLine(line); }

private:
    // A handler that names a control wrongly is a fault of the program: it is
    // shown, never answered with an empty text or black.
    static ControlWindow& checked(std::string_view control, layout::Property property) {
        if (std::string misuse = layout::propertyMisuse(control, property); !misuse.empty()) fatalError(misuse);
        ControlWindow* c = controlNamed(control);
        if (!c) fatalError("控件“" + std::string(control) + "”尚未创建");
        return *c;
    }
};

Win32Form form;

} // namespace

Form& theForm() { return form; }

bool undoOffered(std::string_view box) { return keptForUndo.contains(box); }

void forgetUndo(std::string_view box) {
    if (auto kept = keptForUndo.find(box); kept != keptForUndo.end()) keptForUndo.erase(kept);
}

} // namespace win32
