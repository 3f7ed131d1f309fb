// The form port on Win32: handlers reach controls by their layout names.
#include "platform/win32/win32_form.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/files.h"
#include "platform/win32/library_calls.h"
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

} // namespace win32
