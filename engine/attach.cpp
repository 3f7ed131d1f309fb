// Attaching a skin and detaching it. A second attach replaces the skin.
#include "attach.h"

#include "display_scale.h"
#include "frame.h"
#include "skinned_windows.h"

namespace velmora {

// The module handle passed to SetWindowsHookExW when attachBytes installs the CBT hook.
HINSTANCE engineModule;

namespace {

// Frees the skin, its file bytes, the options, the caption fonts and the face brush, then nulls
// each pointer so that a later dropSkin or attach finds no skin. attachBytes runs it before
// installing a new skin, and detachAll runs it at the end.
void dropSkin()
{
    release(engine.skin);
    release(engine.bytes);
    release(engine.options);
    dropCaptionFonts();
    if (engine.faceBrush) DeleteObject(engine.faceBrush);
    engine.skin = nullptr;
    engine.bytes = nullptr;
    engine.options = nullptr;
    engine.faceBrush = nullptr;
}

// The options as a wide text, null for none; false when memory runs out.
bool copyOptions(const char* options, wchar_t*& copy)
{
    copy = nullptr;
    if (!options || !*options) return true;
    // With a length of -1 the count includes the terminating null, so the copy comes out
    // terminated.
    int n = MultiByteToWideChar(CP_ACP, 0, options, -1, nullptr, 0);
    copy = n > 0 ? static_cast<wchar_t*>(allocate(SIZE_T(n) * sizeof(wchar_t))) : nullptr;
    if (!copy) return false;
    MultiByteToWideChar(CP_ACP, 0, options, -1, copy, n);
    return true;
}

} // namespace

// sf::parse fills a zeroed allocation. A refusal maps to velmoraBadSkin plus the parser's error
// value, so each parse error has a code of its own.
sf::Skin* parseSkin(const std::uint8_t* data, std::size_t size, int& code)
{
    auto* parsed = static_cast<sf::Skin*>(allocate(sizeof(sf::Skin)));
    if (!parsed) {
        code = velmoraOutOfMemory;
        return nullptr;
    }
    sf::Error e = sf::parse(data, size, *parsed);
    code = e == sf::Error::ok ? velmoraOk : velmoraBadSkin + int(e);
    if (code == velmoraOk) return parsed;
    release(parsed);
    return nullptr;
}

int checkSkin(const std::uint8_t* data, std::size_t size)
{
    int code = velmoraOk;
    // The parsed skin is freed at once; release ignores the null that a refusal gives.
    release(parseSkin(data, size, code));
    return code;
}

int attachBytes(std::uint8_t* bytes, std::size_t size, const char* options)
{
    // Once attached, only the attaching thread may attach again. The bytes are still released,
    // since the function owns them on every path.
    if (engine.attached && engine.thread != GetCurrentThreadId()) { release(bytes); return fail(velmoraWrongThread); }
    int code = velmoraOk;
    sf::Skin* parsed = parseSkin(bytes, size, code);
    if (!parsed) { release(bytes); return fail(code); }

    wchar_t* optionCopy = nullptr;
    if (!copyOptions(options, optionCopy)) { release(parsed); release(bytes); return fail(velmoraOutOfMemory); }
    // Only the first attach installs the hook, on the calling thread; a replacement skin keeps it.
    if (!engine.attached) {
        engine.thread = GetCurrentThreadId();
        engine.hook = SetWindowsHookExW(WH_CBT, cbtProc, engineModule, engine.thread);
        if (!engine.hook) { release(optionCopy); release(parsed); release(bytes); return fail(velmoraHookFailed); }
    }
    // Windows whose kind the new options exclude are let go.
    dropSkin();
    readDisplayScale();
    engine.bytes = bytes;
    engine.skin = parsed;
    engine.options = optionCopy;
    engine.faceBrush = CreateSolidBrush(colour(sf::face));
    engine.attached = true;
    // Walks down from the end, so an entry that unskinAt removes does not shift the entries not
    // yet visited.
    for (int i = engine.count - 1; i >= 0; --i)
        if (kindOf(engine.windows[i]->hwnd) != engine.windows[i]->kind) unskinAt(i);
    // Every top-level window of the thread is then offered to skinTopLevel, and the frames are
    // refitted and redrawn with the new skin.
    EnumThreadWindows(engine.thread, skinTopLevel, 0);
    refitFrames();
    redrawAll();
    return succeed();
}

void detachAll(bool unloading)
{
    if (engine.hook) UnhookWindowsHookEx(engine.hook);
    engine.hook = nullptr;
    engine.attached = false;
    while (engine.count > 0) {
        // The handle is copied out before unskinAt, so the redraw does not need the entry. The
        // loop ends only because each unskinAt of the last entry lowers count. When unloading, the
        // second argument is false.
        HWND h = engine.windows[engine.count - 1]->hwnd;
        unskinAt(engine.count - 1, !unloading);
        redrawWindow(h, true);
    }
    // The list and its capacity go too, so a later attach starts from an empty list.
    release(engine.windows);
    engine.windows = nullptr;
    engine.capacity = 0;
    dropSkin();
}

std::uint8_t* readFile(const char* path, std::size_t& size, int& code)
{
    code = velmoraOk;
    // Other handles may keep the file open for reading or writing while it is read here.
    HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) { code = velmoraFileUnreadable; return nullptr; }
    LARGE_INTEGER length;
    std::uint8_t* data = nullptr;
    // Sizes are checked before allocating. Above sf::maxFileSize or below sf::headerSize the file
    // is refused with the same codes parseSkin gives for those errors.
    if (!GetFileSizeEx(f, &length)) code = velmoraFileUnreadable;
    else if (length.QuadPart > LONGLONG(sf::maxFileSize)) code = velmoraBadSkin + int(sf::Error::tooLarge);
    else if (length.QuadPart < LONGLONG(sf::headerSize)) code = velmoraBadSkin + int(sf::Error::tooSmall);
    else if (!(data = static_cast<std::uint8_t*>(allocate(SIZE_T(length.QuadPart))))) code = velmoraOutOfMemory;
    else {
        DWORD got = 0;
        size = std::size_t(length.QuadPart);
        // A short read counts as unreadable. size is written only after the allocation succeeds.
        if (!ReadFile(f, data, DWORD(size), &got, nullptr) || got != size) {
            release(data);
            data = nullptr;
            code = velmoraFileUnreadable;
        }
    }
    // The handle is closed on every path past a successful CreateFileA.
    CloseHandle(f);
    return data;
}

} // namespace velmora
