// velmora.dll: the skin engine. It subclasses the attaching thread's windows of a
// few standard kinds (captioned top-level windows, push buttons, edit boxes with a
// client edge, tab controls) and draws them from the attached skin; a thread-local
// CBT hook catches the windows created later. Detaching (or unloading on the
// attaching thread) removes the hook and all subclasses.
//
// The library is kept small: no exceptions, no C++ runtime, GDI and a 32-bit DIB
// per painted part. Its parts, one file each: engine_state (shared state, small
// helpers), canvas, display_scale, skinned_windows (which windows, the hooks),
// frame_paint and frame_proc (top-level frames), button, edit_frame, tab, attach,
// and this file, the exported functions of velmora.h.
#include "attach.h"
#include "frame.h"
#include "skinned_windows.h"

using namespace velmora;

namespace {

// Copies a caller's skin into memory the engine allocated, so the caller's buffer need not outlive
// the attach call; a zero size still requests one byte.
std::uint8_t* copyBytes(const void* data, DWORD size)
{
    auto* copy = static_cast<std::uint8_t*>(allocate(size ? size : 1));
    if (copy) CopyMemory(copy, data, size);
    return copy;
}

bool validIndex(int index, int count) { return index >= 0 && index < count; }

} // namespace

// On process attach, the module handle is recorded for later use; thread attach and detach notices
// are turned off because nothing here acts on them.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        engineModule = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved && engine.attached) {
        // Unloaded while the process lives on: nothing may call into us afterwards.
        detachAll(true);
    }
    return TRUE;
}

// readFile reports why it failed through code, and that code becomes the error returned; on
// success the bytes go to attachBytes and are not released here.
VELMORA_API int WINAPI SkinH_AttachEx(const char* skinFilePath, const char* options)
{
    if (!skinFilePath || !*skinFilePath) return fail(velmoraBadArgument);
    std::size_t size = 0;
    int code = 0;
    std::uint8_t* bytes = readFile(skinFilePath, size, code);
    if (!bytes) return fail(code);
    return attachBytes(bytes, size, options);
}

VELMORA_API int WINAPI SkinH_AttachMemory(const void* data, DWORD size, const char* options)
{
    if (!data) return fail(velmoraBadArgument);
    // The size is checked before anything is copied, and a skin that is too large is reported as a
    // skin error of kind tooLarge.
    if (size > sf::maxFileSize) return fail(velmoraBadSkin + int(sf::Error::tooLarge));
    std::uint8_t* bytes = copyBytes(data, size);
    if (!bytes) return fail(velmoraOutOfMemory);
    return attachBytes(bytes, size, options);
}

// Only the attaching thread may detach, because the CBT hook and the subclasses belong to that
// thread.
VELMORA_API int WINAPI SkinH_Detach(void)
{
    if (!engine.attached) return fail(velmoraNotAttached);
    if (engine.thread != GetCurrentThreadId()) return fail(velmoraWrongThread);
    detachAll(false);
    return succeed();
}

VELMORA_API int WINAPI SkinH_IsAttached(void) { return engine.attached ? 1 : 0; }

VELMORA_API int WINAPI SkinH_ValidateFile(const char* skinFilePath)
{
    // The validate functions store their result in lastError directly instead of calling fail, and
    // they return the same code. Zero means the skin passed checkSkin.
    if (!skinFilePath || !*skinFilePath) return engine.lastError = velmoraBadArgument;
    std::size_t size = 0;
    int code = 0;
    std::uint8_t* bytes = readFile(skinFilePath, size, code);
    if (bytes) {
        code = checkSkin(bytes, size);
        release(bytes);
    }
    return engine.lastError = code;
}

VELMORA_API int WINAPI SkinH_ValidateMemory(const void* data, DWORD size)
{
    if (!data) return engine.lastError = velmoraBadArgument;
    // The caller's bytes are checked where they lie, without a copy and without attaching
    // anything.
    return engine.lastError = checkSkin(static_cast<const std::uint8_t*>(data), size);
}

VELMORA_API int WINAPI SkinH_GetLastError(void) { return engine.lastError; }

VELMORA_API const char* WINAPI SkinH_GetErrorText(int code)
{
    switch (code) {
    case velmoraOk: return "ok";
    case velmoraBadArgument: return "bad argument";
    case velmoraFileUnreadable: return "skin file cannot be read";
    case velmoraOutOfMemory: return "out of memory";
    case velmoraWrongThread: return "not the attaching thread";
    case velmoraNotAttached: return "no skin attached";
    case velmoraHookFailed: return "window hook could not be set";
    }
    // Skin errors are sent back as velmoraBadSkin plus an sf::Error value, so any code from just
    // above velmoraBadSkin up to velmoraBadSkin plus missingSection maps back to that skin error's
    // text.
    if (code > velmoraBadSkin && code <= velmoraBadSkin + int(sf::Error::missingSection))
        return sf::errorText(sf::Error(code - velmoraBadSkin));
    return "unknown error";
}

// The high word holds a fixed value and the low word holds the skin format version the engine
// reads.
VELMORA_API DWORD WINAPI SkinH_Version(void) { return DWORD(0x0100) << 16 | sf::formatVersion; }

// Returns the number of bytes written, not counting the terminator. The skin's name is converted
// from UTF-8 to wide characters and then to the ANSI code page, and it is cut to fit the buffer.
VELMORA_API int WINAPI SkinH_GetSkinName(char* buffer, int size)
{
    if (!buffer || size <= 0) return fail(velmoraBadArgument);
    // The buffer is emptied before any check can fail, so the caller never reads stale text.
    buffer[0] = 0;
    if (!engine.attached) return fail(velmoraNotAttached);
    wchar_t wide[sf::maxNameBytes + 1];
    int n = MultiByteToWideChar(CP_UTF8, 0, engine.skin->name, -1, wide, sf::maxNameBytes + 1);
    if (n <= 0) return fail(velmoraBadSkin + int(sf::Error::badName));
    char ansi[4 * (sf::maxNameBytes + 1)];
    // The ANSI buffer allows four bytes per wide character, which leaves room for any code page's
    // encoding.
    int m = WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, int(sizeof ansi), nullptr, nullptr);
    if (m <= 0) return fail(velmoraBadSkin + int(sf::Error::badName));
    // With size 4 and ANSI bytes a, b, then a lead byte and its trail byte (m is 5), length is 3.
    // The loop takes a and b, stops at the lead byte because its pair would end at 4, and so cut
    // is 2 and "ab" is returned.
    int length = m - 1 < size - 1 ? m - 1 : size - 1;
    // Cut on a whole character of the ANSI code page.
    int cut = 0;
    for (int i = 0; i < length;) {
        int step = IsDBCSLeadByte(BYTE(ansi[i])) ? 2 : 1;
        if (i + step > length) break;
        i += step;
        cut = i;
    }
    CopyMemory(buffer, ansi, cut);
    buffer[cut] = 0;
    succeed();
    return cut;
}

VELMORA_API int WINAPI SkinH_GetColourCount(void) { return sf::colourCount; }

VELMORA_API COLORREF WINAPI SkinH_GetColour(int index)
{
    // CLR_INVALID can't be told apart by cause, so the reason is left in lastError.
    if (!engine.attached) { fail(velmoraNotAttached); return CLR_INVALID; }
    if (!validIndex(index, sf::colourCount)) { fail(velmoraBadArgument); return CLR_INVALID; }
    succeed();
    return colour(index);
}

VELMORA_API int WINAPI SkinH_SetColour(int index, COLORREF value)
{
    if (!engine.attached) return fail(velmoraNotAttached);
    // Any value with bits set in the top byte is refused, so only plain RGB colours are stored.
    if (!validIndex(index, sf::colourCount) || (value >> 24)) return fail(velmoraBadArgument);
    engine.skin->colours[index] = value;
    if (index == sf::face) {
        // The new brush is made before the old one is deleted, so faceBrush still holds a usable
        // brush if creating the new one fails.
        HBRUSH brush = CreateSolidBrush(value);
        if (!brush) return fail(velmoraOutOfMemory);
        DeleteObject(engine.faceBrush);
        engine.faceBrush = brush;
    }
    redrawAll();
    return succeed();
}

VELMORA_API int WINAPI SkinH_GetMetricCount(void) { return sf::metricCount; }

VELMORA_API int WINAPI SkinH_GetMetric(int index)
{
    if (!engine.attached) { fail(velmoraNotAttached); return -1; }
    if (!validIndex(index, sf::metricCount)) { fail(velmoraBadArgument); return -1; }
    succeed();
    return metric(index);
}

VELMORA_API int WINAPI SkinH_ExcludeWindow(HWND window)
{
    if (!IsWindow(window)) return fail(velmoraBadArgument);
    // The mark is set first, and it is set even when no skin is attached. unskinWindow's result
    // decides whether a redraw is needed, and EnumChildWindows then reaches every descendant.
    if (!SetPropW(window, excludedProp, reinterpret_cast<HANDLE>(1))) return fail(velmoraOutOfMemory);
    if (unskinWindow(window)) redrawWindow(window);
    EnumChildWindows(window, unskinChild, 0);
    return succeed();
}

VELMORA_API int WINAPI SkinH_IncludeWindow(HWND window)
{
    if (!IsWindow(window)) return fail(velmoraBadArgument);
    RemovePropW(window, excludedProp);
    // Removing the window's own mark may not be enough: when excludedByMark still finds one, the
    // window stays unskinned. Nothing is skinned while detached.
    if (engine.attached && !excludedByMark(window)) {
        skinTree(window);
        redrawWindow(window, true);
    }
    return succeed();
}

VELMORA_API int WINAPI SkinH_IsExcluded(HWND window) { return IsWindow(window) && excludedByMark(window) ? 1 : 0; }

VELMORA_API int WINAPI SkinH_IsSkinned(HWND window) { return stateOf(window) ? 1 : 0; }

VELMORA_API int WINAPI SkinH_GetSkinnedCount(void) { return engine.count; }

VELMORA_API int WINAPI SkinH_SetEnabled(int enabled)
{
    bool now = enabled != 0;
    // Work happens only on a change. refitFrames runs before the redraw so that each plain frame
    // already has the size of whoever draws it.
    if (now != engine.enabled) {
        engine.enabled = now;
        refitFrames();
        redrawAll();
    }
    return succeed();
}

VELMORA_API int WINAPI SkinH_IsEnabled(void) { return engine.enabled ? 1 : 0; }

VELMORA_API int WINAPI SkinH_Redraw(void)
{
    if (!engine.attached) return fail(velmoraNotAttached);
    redrawAll();
    return succeed();
}
