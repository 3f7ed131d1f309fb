// The pictures that icon addresses name, fetched off the GUI thread and kept
// while the program runs. An http:// or https:// address goes through the
// system's own URL loading (its proxy settings and cache); a local path or a
// file: address is read directly. PNG, GIF and JPEG are decoded with the
// system's codecs. One fetch per address at a time, at most 5 s each, at most
// 1 MB of data.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

struct IconPicture {
    enum class State { Loading, Ready, Failed };
    State state = State::Loading;
    // Ready: a top-down 32-bit bitmap with premultiplied alpha, owned by the
    // loader (valid while the program runs), and its size in pixels.
    HBITMAP bitmap = nullptr;
    int width = 0, height = 0;
    // Failed: why, in the program's language, for the line "图标无法加载：".
    std::string reason;
};

// The picture of the address as it stands now. The first request of an
// address starts its fetch; when a fetch ends, `message` is posted to
// `notify` (when it still exists), so the window asks again and repaints.
IconPicture iconFor(std::string_view address, HWND notify, UINT message);

// At the program's end: fetches still running are abandoned, their results dropped.
void stopIconLoading();

} // namespace win32
