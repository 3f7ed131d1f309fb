// The in-memory form: the port as native tests need it. Controls come from the
// layout table with their starting values; the clipboard, message boxes, files
// and library calls are plain data a test sets up and reads back; every port
// operation is also written, in order, to one journal.
#pragma once

#include "platform/form.h"
#include "platform/undo_keeper.h"
#include "ui/layout.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// Where the real runtime would show its fatal-error box and end the process
// with exit code -1.
struct UnresolvedCall : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A handler addressed a control that does not exist, or used a property its
// kind does not have: a fault in the program, never a case to handle.
struct PortMisuse : std::logic_error {
    using std::logic_error::logic_error;
};

struct LibraryCall {
    std::string library;
    std::string function;
    CallingConvention convention = CallingConvention::System;
    // Each argument as the word the runtime would pass, with its declared kind.
    std::vector<Word> args;
    std::vector<ArgumentKind> kinds;
    // For the text arguments, the text they pointed to during the call;
    // nullopt for other arguments and for null pointers.
    std::vector<std::optional<std::string>> texts;
    bool resolved = true;
};

struct Message {
    std::string text;
    std::string caption;
    bool operator==(const Message&) const = default;
};

struct FileEntry {
    bool directory = false;
    std::vector<std::uint8_t> bytes;
};

class HostForm final : public Form {
public:
    // Becomes the active form until destroyed.
    HostForm();
    ~HostForm() override;
    HostForm(const HostForm&) = delete;
    HostForm& operator=(const HostForm&) = delete;

    // The port.
    std::string text(std::string_view control) override;
    void setText(std::string_view control, std::string_view text) override;
    Colour colour(std::string_view control) override;
    void setBackColour(std::string_view control, Colour colour) override;
    void setTextColour(std::string_view control, Colour colour) override;
    void setColour(std::string_view picker, Colour colour) override;
    void setCaption(std::string_view label, std::string_view text) override;
    void keepForUndo(std::string_view box, std::string settings) override;
    std::optional<std::string> takeUndo(std::string_view box) override;
    FileContents readFile(std::string_view path, std::size_t largest) override;
    std::optional<std::string> chooseFileToSave(const FileDialog& dialog) override;
    std::optional<std::string> chooseFileToOpen(const FileDialog& dialog) override;
    std::string droppedFile() override;
    std::optional<std::string> fromAnsi(std::string_view bytes) override;
    void showMessage(std::string_view text, std::string_view caption) override;
    bool putOnClipboard(std::string_view text) override;
    bool fileExists(std::string_view path) override;
    bool writeFile(std::string_view path, std::span<const std::uint8_t> bytes) override;
    bool fileHolds(std::string_view path, std::span<const std::uint8_t> bytes) override;
    bool createFolder(std::string_view path) override;
    std::string localAppDataFolder() override;
    std::optional<std::string> privateTempFolder(std::string_view name) override;
    std::optional<std::string> shortPath(std::string_view path) override;
    std::optional<std::string> ansiText(std::string_view text) override;
    void showNavigationPreview(const NavigationPreview& preview) override;
    bool navigationPreviewOpen() override;
    void refreshNavigationPreview(const NavigationPreview& preview) override;
    Word mainWindowHandle() override;
    void trace(std::string_view line) override;

    // The user's side of the controls, and what a test reads back; none of
    // these is journalled.
    void setPickerColour(std::string_view picker, Colour colour);
    void setBoxText(std::string_view box, std::string_view text);
    std::string boxText(std::string_view box) const;
    Colour backColourOf(std::string_view shape) const;
    Colour textColourOf(std::string_view label) const;
    std::string captionOf(std::string_view label) const;
    // Whether the box's menu offers "撤消设置" now.
    bool undoOffered(std::string_view box) const;

    // Library calls: results by function name (0 when not set), or a handler
    // that sees the call while it is made.
    void setResult(std::string_view function, Word result);
    void setHandler(std::string_view function, std::function<Word(const LibraryCall&)> handler);
    // The function cannot be resolved; an empty function name makes the whole
    // library unloadable.
    void makeUnresolvable(std::string_view library, std::string_view function = {});
    std::vector<LibraryCall> callsOf(std::string_view function) const;

    // Adds a line of the host runtime's own to the journal.
    void note(std::string line);

    std::optional<std::string> clipboard; // nullopt: nothing was ever placed
    bool clipboardRefuses = false;        // as while another program holds it

    std::vector<Message> messages;
    std::function<void(const Message&)> whileMessageShown; // runs while the box is open

    std::map<std::string, FileEntry, std::less<>> files;
    std::set<std::string, std::less<>> lockedFiles; // held open by another program without sharing
    // What the user names in the next file dialogs, in order; none: cancelled.
    std::vector<std::optional<std::string>> dialogAnswers;
    std::vector<FileDialog> dialogsShown;             // each one's title and types as shown
    std::string dropped;                              // the file being dropped
    // The ANSI code page's decoding: bytes to UTF-8; bytes not listed are not
    // valid there, except ASCII, which passes unchanged.
    std::map<std::string, std::string, std::less<>> ansiDecodings;
    std::set<std::string, std::less<>> failingWrites; // writes to these paths fail, folders too

    std::string localAppData = "C:\\Users\\user\\AppData\\Local"; // empty: the shell cannot say
    // The user's temporary folder; a private folder in it listed in
    // failingWrites cannot be had (another user's, or unwritable).
    std::string temporaryFolder = "C:\\Users\\user\\AppData\\Local\\Temp";
    // Short forms by path; a path not listed has none.
    std::map<std::string, std::string, std::less<>> shortPaths;
    // The ANSI code page: ASCII texts pass unchanged, any other text only as
    // listed here (UTF-8 text to its bytes in the code page).
    std::map<std::string, std::string, std::less<>> ansiTexts;

    // The preview window: what it shows now; none while it is closed (a test
    // closes it by resetting this).
    std::optional<NavigationPreview> preview;

    std::vector<LibraryCall> calls;
    Word window = 0x51ed0;
    std::vector<std::string> traces;
    std::vector<std::string> journal;
    // The journal without the property reads: what a user could see the
    // handler do (writes, messages, the clipboard, calls), in order.
    std::vector<std::string> effects() const;

protected:
    // Library calls are recorded, journalled and answered from the results and
    // handlers set above; one that cannot be resolved throws UnresolvedCall.
    Word callLibrary(const LibraryDeclaration& function, std::span<const Word> args) override;
    std::optional<Word> tryCallLibrary(const LibraryDeclaration& function, std::span<const Word> args) override;

private:
    struct ControlState {
        const layout::Control* row;
        std::string text;
        Colour colour; // picker colour, shape background or label text colour
    };
    ControlState& control(std::string_view name, layout::Property property);
    const ControlState& control(std::string_view name, layout::Property property) const;
    LibraryCall record(const LibraryDeclaration& function, std::span<const Word> args);
    bool resolvable(std::string_view library, std::string_view function) const;
    Word result(const LibraryCall& call);

    std::map<std::string, ControlState, std::less<>> controls_;
    UndoKeeper undo_;
    std::map<std::string, Word, std::less<>> results_;
    std::map<std::string, std::function<Word(const LibraryCall&)>, std::less<>> handlers_;
    std::set<std::pair<std::string, std::string>> unresolvable_;
};

} // namespace host
