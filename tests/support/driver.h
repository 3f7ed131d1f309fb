// The UI driver: starts the real quorvel.exe and acts on it only through
// Windows, as a person or an automation tool would: finding windows, sending
// input with SendInput, reading texts, rectangles, styles, cursors and pixels.
#pragma once

#include "accessibility.h"
#include "clock.h"
#include "process.h"
#include "profile.h"
#include "screen.h"

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace driver {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// The bytes of a UTF-8 text in code page 936, as CF_TEXT must carry them.
std::string inCodePage936(const std::string& utf8);

// The one time bound of a wait on the program's own work: as given for the
// x86_64 build, four times as long for the 32-bit one, whose code qemu
// emulates here (on Windows it runs natively). Every wait below applies it.
long long programTimeBound(long long ms);
// Waits until the predicate holds, for at most programTimeBound(boundMs),
// pumping nothing; false on time-out.
bool waitUntil(const std::function<bool()>& predicate, int boundMs = 5000);
void pause(int ms);
// A pause for the program to finish painting, scaled like the bound.
void settle(int ms);
// Presses and releases the mouse on the button and waits until the box holds
// exactly `length` characters: the ms from the release, or -1 past the bound.
double clickUntilLength(HWND button, HWND box, LRESULT length, int boundMs = 5000);

// The program under test: the one that QUORVEL_PROGRAM names when the test's
// configuration sets it (the shipped 32-bit build), otherwise build/win64/quorvel.exe.
const std::wstring& programPath();
// The folder of that program, ending in a backslash (its velmora.dll, probe/ and
// engine/generated/ lie there in both build trees).
std::wstring programFolder();
// Read from the program's PE header. What the driver writes into the program's
// memory, and where the program's files land, follow its bitness.
bool programIs32Bit();
bool is32BitProgram(const std::wstring& path);
// The time bound of another program than programPath() (a benchmark's): the same rule.
long long timeBoundFor(const std::wstring& program, long long ms);
// What "C:\WINDOWS\system32" means to the program: syswow64 for a 32-bit
// program on 64-bit Windows (and in Wine's 64-bit prefix).
const std::wstring& programSystemDirectory();
// The engine image the program carries (its own build tree's).
const std::vector<std::uint8_t>& programEngineImage();
// Whether the process has a module of this name loaded (32- or 64-bit); its
// full path when asked for.
bool moduleLoaded(DWORD pid, const wchar_t* module, std::wstring* path = nullptr);
// The full paths of every module of this name in the process: two libraries of
// one file name from two folders are two modules.
std::vector<std::wstring> modulePaths(DWORD pid, const wchar_t* module);

class App {
public:
    // Starts the program (by default programPath()) with a fresh trace file;
    // untraced (for the benchmarks, which time what tracing would add to)
    // it is awaited by its window alone.
    explicit App(const std::wstring& exe = L"", bool traced = true);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    HWND window() const { return window_; }
    bool started() const { return window_ != nullptr; }
    // The child window with the control's layout ID.
    HWND control(const char* name) const;
    // Waits for the process to end; its exit code, or -2 past the bound.
    long waitForExit(int boundMs = 10000);
    // The lines the runtime traced (created, shown, exit-hook, trim, ...).
    std::vector<std::string> trace() const;
    int countInTrace(const std::string& line) const;
    // When the driver first saw the "created" line, that is just before the
    // created handler ran (clock.h's nowMs); 0 when it never did.
    double createdSeenAtMs() const { return createdSeenAtMs_; }
    DWORD processId() const { return process_.id(); }
    HANDLE process() const { return process_.handle(); }

private:
    Process process_;
    HWND window_ = nullptr;
    std::wstring tracePath_;
    double createdSeenAtMs_ = 0;
};

// The control with the layout ID of this name among a window's descendants.
HWND controlIn(HWND topLevel, const char* name);

// A visible top-level window of the process that no other window owns, now; or nullptr.
HWND visibleTopLevel(DWORD pid);
// The top-level window of a process with this title (any process when pid is 0).
HWND findTopLevel(const std::wstring& title, DWORD pid = 0, int timeoutMs = 5000);

// The display scale the program runs at, and a figure of the 96-DPI design
// at it (MulDiv, as the program scales its layout).
int screenDpi();
int atScale(int designPixels);

// Geometry of a control relative to its parent's client area.
RECT placeInParent(HWND control);
RECT screenRect(HWND window);
POINT centreOf(HWND window);
bool visible(HWND window);
std::string text(HWND window);

// The middle of a top-level window's caption close button.
POINT captionCloseButton(HWND topLevel);

// Input through SendInput.
void moveTo(int x, int y);
// A single absolute pointer move, with no pause after it (for long runs).
void sendMove(POINT p);
void moveTo(POINT p);
void leftDown();
void leftUp();
void click(POINT p);
void click(HWND window);
void doubleClick(POINT p);
void rightClick(POINT p);
// Turns the wheel under the pointer; positive notches turn it away from the user.
void wheel(int notches);
void key(WORD vk, bool down);
void press(WORD vk);
void pressWith(WORD modifier, WORD vk);
void pressWith(WORD modifier, WORD secondModifier, WORD vk);
void typeText(const std::wstring& text);
// Puts the text on the clipboard and presses Ctrl+V.
void paste(const std::wstring& text);
// Activates the window by clicking its caption.
void activate(HWND topLevel);

// Screen pixels as 0x00BBGGRR.
COLORREF pixel(int x, int y);
COLORREF pixelIn(HWND window, int x, int y);

std::string clipboardAnsi();
std::wstring clipboardUnicode();

// A message box of the process: its caption and text (child Static).
struct MessageBoxInfo {
    HWND window = nullptr;
    std::wstring caption;
    std::wstring text;
};
MessageBoxInfo findMessageBox(DWORD pid, int timeoutMs = 5000);
// Clicks the box's OK button; true once the box is gone.
bool dismiss(const MessageBoxInfo& box);
// Clicks a copy button ("一键复制") of a text of about `characters`, awaits the
// copy confirmation and dismisses it: what was wrong, or empty when all was well.
std::string copyAndConfirm(const App& app, const char* button, size_t characters = 0);

// Each channel within the tolerance.
bool closeTo(COLORREF a, COLORREF b, int tolerance);

// Pages of "选择夹1": the header's screen rectangle, and a click on it.
RECT tabHeader(const App& app, int page);
void switchToPage(const App& app, int page);

// The control that has the keyboard focus in the program.
HWND focusedControl(const App& app);
// Moves the pointer onto the control's centre and returns the cursor shown
// there. Cursor handles belong to the program's process, so they can only be
// compared with one another.
HCURSOR cursorShownOver(HWND control);

// The open popup menu (a colour picker's drop-down), or nullptr.
HWND openMenu();
// A colour picker's drop-down: a click on the picker, then a click on the
// named colour of that index (two columns of sixteen, in the order offered).
bool pickNamedColour(HWND picker, int index);
// "其它颜色..." of the drop-down, then the colour dialog: red, green and blue
// typed into its fields and confirmed with OK.
bool pickColourInDialog(DWORD pid, HWND picker, COLORREF colour);
// The colour in the middle of a picker's swatch, left of its drop-down arrow.
COLORREF swatchColour(HWND picker);

// Replaces the clipboard's contents with the text as CF_UNICODETEXT only.
void setClipboardUnicode(const std::wstring& text);
// A clipboard format's block as bytes up to its first NUL (for CF_UNICODETEXT,
// up to its first NUL character); present is false when the format is absent.
// terminated: the block holds that NUL; without it a reader runs past the text.
struct ClipboardBlock {
    bool present = false;
    std::string bytes;
    bool terminated = false;
};
ClipboardBlock clipboardBlock(UINT format);

// Holds the clipboard open from the driver's process, so the program cannot open it.
class ClipboardHold {
public:
    ClipboardHold();
    ~ClipboardHold();
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;
    bool held() const { return held_; }

private:
    bool held_ = false;
};

} // namespace driver
