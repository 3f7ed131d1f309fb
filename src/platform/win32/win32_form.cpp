// The form port on Win32: handlers reach controls by their layout names.
#include "platform/win32/win32_form.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/controls/control.h"
#include "platform/win32/files.h"
#include "platform/win32/library_calls.h"
#include "platform/win32/text.h"

namespace win32 {

namespace {

class Win32Form final : public Form {
public:
    std::string text(std::string_view control) override {
        ControlWindow* c = controlNamed(control);
        return c ? windowText(c->hwnd) : std::string();
    }
    void setText(std::string_view control, std::string_view text) override {
        if (ControlWindow* c = controlNamed(control)) SetWindowTextW(c->hwnd, widen(text).c_str());
    }
    Colour colour(std::string_view control) override {
        ControlWindow* c = controlNamed(control);
        return c ? c->colour() : 0;
    }
    void setBackColour(std::string_view control, Colour colour) override {
        if (ControlWindow* c = controlNamed(control)) c->setBackColour(colour);
    }
    void setTextColour(std::string_view control, Colour colour) override {
        if (ControlWindow* c = controlNamed(control)) c->setTextColour(colour);
    }
    void showMessage(std::string_view text, std::string_view caption) override {
        MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), MB_OK | MB_TASKMODAL);
    }
    bool putOnClipboard(std::string_view text) override { return putTextOnClipboard(mainWindow(), widen(text)); }
    bool fileExists(std::string_view path) override { return win32::fileExists(path); }
    bool writeFile(std::string_view path, std::span<const std::uint8_t> bytes) override {
        return writeFileWhole(path, bytes);
    }
    Word callLibrary(const LibraryDeclaration& function, std::span<const Word> args) override {
        return libraryCall(function, args, true).value_or(0);
    }
    std::optional<Word> tryCallLibrary(const LibraryDeclaration& function, std::span<const Word> args) override {
        return libraryCall(function, args, false);
    }
    Word mainWindowHandle() override { return reinterpret_cast<Word>(mainWindow()); }
    void trace(std::string_view line) override { appendTraceLine(line); }
};

Win32Form form;

} // namespace

Form& theForm() { return form; }

} // namespace win32
