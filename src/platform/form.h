// The form port: everything the program's handlers need of the form runtime
// that hosts the window. The Win32 runtime implements it for the real program,
// the in-memory form (platform/host) for native tests. Nothing that uses this
// header sees <windows.h>.
#pragma once

#include "base/colour.h"
#include "css/nav_style.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Callbacks that Windows calls directly (the timer procedure) use the system's
// calling convention, which differs from the default only in the 32-bit build.
#if defined(_WIN32) && !defined(_WIN64)
#define QV_SYSTEM_CALLBACK __attribute__((stdcall))
#else
#define QV_SYSTEM_CALLBACK
#endif

// A machine word handed to or returned from a library call: a handle, a
// pointer, a size or a 32-bit value widened.
using Word = std::uintptr_t;

// How a library function takes its arguments. They differ only in the 32-bit
// build: System (WINAPI, stdcall) functions pop their own arguments, C (cdecl)
// ones leave them to the caller.
enum class CallingConvention { System, C };

// What an argument of a library function is, as its declaration says; the
// in-memory form reads texts back by it.
enum class ArgumentKind { Number, Text, Pointer, Callback };

// A library function as declared (platform/library_function.h): resolved by
// (library, function) name; an empty library name searches the runtime's
// default list of system libraries. A library named by its full path is loaded
// from that file, never taken for a loaded library of the same file name.
struct LibraryDeclaration {
    std::string_view library;
    std::string_view function;
    CallingConvention convention;
    std::span<const ArgumentKind> arguments;
};

template <class Signature, CallingConvention convention>
class LibraryFunction;

// A kind of file the system's file dialogs offer: what the user reads, and
// the pattern ("*.css").
struct FileType {
    std::string_view description;
    std::string_view pattern;
};

// What a file dialog says and offers. The first type is the one offered
// first; a name typed without an extension gets the default one.
struct FileDialog {
    std::string_view title;
    std::span<const FileType> types;
    std::string_view defaultExtension; // without the dot
};

// A whole file, or why it could not be had.
struct FileContents {
    enum class Outcome { Read, TooLarge, Locked, Unreadable };
    Outcome outcome = Outcome::Unreadable;
    std::vector<std::uint8_t> bytes; // only when read
};

// What the navigation bar's preview shows: the style as the settings hold it
// now, and the lines below the bar that the program writes (whether the code
// is current, the contrast of the titles).
struct NavigationPreview {
    NavStyle style;
    std::vector<std::string> lines;
};

class Form {
public:
    virtual ~Form() = default;

    // Control properties, by the control's layout name. Texts are UTF-8. Each
    // belongs to one kind of control (layout::kindOf); both forms refuse a
    // property of another kind loudly.
    virtual std::string text(std::string_view control) = 0;
    virtual void setText(std::string_view control, std::string_view text) = 0;
    virtual Colour colour(std::string_view control) = 0;
    virtual void setBackColour(std::string_view control, Colour colour) = 0;
    virtual void setTextColour(std::string_view control, Colour colour) = 0;
    // A colour picker takes the colour as if the user had chosen it: its
    // swatch shows it and a screen reader hears of the change.
    virtual void setColour(std::string_view picker, Colour colour) = 0;
    // A status line's text (a TransLabel laid out as one); a screen reader
    // reads it and hears of the change.
    virtual void setCaption(std::string_view label, std::string_view text) = 0;

    // One level of "撤消设置" on an output box's menu. The box keeps what the
    // program hands it (the page's settings before a change) and offers the
    // item while it keeps it; a change of the box's own text forgets it.
    virtual void keepForUndo(std::string_view box, std::string settings) = 0;
    // What the box kept, taken out of it: the item is no longer offered.
    virtual std::optional<std::string> takeUndo(std::string_view box) = 0;

    // A box with an OK button and no icon, owned by MainWindow and modal for
    // it; returns once the user has dismissed it, with MainWindow active and
    // the focus back on the control that had it.
    virtual void showMessage(std::string_view text, std::string_view caption) = 0;

    // Replaces the clipboard's contents with the text (as CF_TEXT in the ANSI
    // code page and as CF_UNICODETEXT). False when the text could not be
    // placed, for example while another program holds the clipboard.
    virtual bool putOnClipboard(std::string_view text) = 0;

    // Any entry of that name counts, a directory too.
    virtual bool fileExists(std::string_view path) = 0;
    // Creates or replaces the file with exactly these bytes. The bytes go to a
    // temporary file beside it first, so a cut-short write never leaves a
    // partial file under the final name. False on failure.
    virtual bool writeFile(std::string_view path, std::span<const std::uint8_t> bytes) = 0;
    // True when the entry is a readable file holding exactly these bytes.
    virtual bool fileHolds(std::string_view path, std::span<const std::uint8_t> bytes) = 0;
    // The whole file, when it is readable and at most `largest` bytes long.
    // A file another program holds open without sharing it is Locked.
    virtual FileContents readFile(std::string_view path, std::size_t largest) = 0;
    // The file the user names in the system's save or open dialog (owned by
    // MainWindow, starting in the folder last used in this session); none
    // when the dialog is cancelled.
    virtual std::optional<std::string> chooseFileToSave(const FileDialog& dialog) = 0;
    virtual std::optional<std::string> chooseFileToOpen(const FileDialog& dialog) = 0;
    // The file dropped on the window, while its FileDropped event runs.
    virtual std::string droppedFile() = 0;
    // True when the folder exists afterwards, made now or before.
    virtual bool createFolder(std::string_view path) = 0;
    // The current user's local application data folder, as the shell names it
    // (no trailing backslash); empty when the shell cannot say.
    virtual std::string localAppDataFolder() = 0;
    // The folder of that name in the user's temporary folder, made when
    // missing, that only the current user can write into: one found there is
    // taken only when it is a plain folder the user owns, and is given that
    // protection again. None when it cannot be had so.
    virtual std::optional<std::string> privateTempFolder(std::string_view name) = 0;
    // The short (8.3) form of an existing entry's path; none when it has none.
    virtual std::optional<std::string> shortPath(std::string_view path) = 0;
    // The text in the system's ANSI code page, for libraries that take ANSI
    // texts; none when a character has no exact place there (a best-fit
    // look-alike or '?' would name another file).
    virtual std::optional<std::string> ansiText(std::string_view text) = 0;
    // Bytes in the system's ANSI code page as UTF-8 text; none when they are
    // not valid text there.
    virtual std::optional<std::string> fromAnsi(std::string_view bytes) = 0;

    // The navigation bar's preview window, owned by MainWindow and not modal:
    // opened showing this, or brought to the front with it when open. While it
    // is open, refreshing it shows the new settings at once; closed, nothing.
    virtual void showNavigationPreview(const NavigationPreview& preview) = 0;
    virtual bool navigationPreviewOpen() = 0;
    virtual void refreshNavigationPreview(const NavigationPreview& preview) = 0;

    // The native handle of MainWindow.
    virtual Word mainWindowHandle() = 0;

    // Appends a line to the runtime's diagnostic trace, which tests read to see
    // what the program did (timer ticks, the exit hook). Does nothing unless a
    // trace was asked for.
    virtual void trace(std::string_view line) = 0;

protected:
    // Library calls, reached only through a typed LibraryFunction, which has
    // already turned its arguments into one word each, in declaration order.
    // The function is resolved at its first call and kept. One that cannot be
    // resolved is fatal in callLibrary: the runtime shows its error box and
    // ends the process with exit code -1. tryCallLibrary gives no result
    // instead.
    virtual Word callLibrary(const LibraryDeclaration& function, std::span<const Word> args) = 0;
    virtual std::optional<Word> tryCallLibrary(const LibraryDeclaration& function, std::span<const Word> args) = 0;

    template <class Signature, CallingConvention convention>
    friend class LibraryFunction;
};

// The form that is running. Set by the runtime (or a test) for the callbacks
// that Windows calls without context, such as the timer procedure.
Form* activeForm();
void setActiveForm(Form* form);
