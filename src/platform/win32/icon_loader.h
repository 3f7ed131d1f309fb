// The pictures that icon addresses name, fetched off the GUI thread and kept
// while the program runs. An http:// or https:// address goes through the
// system's own URL loading (its proxy settings and cache); a local path or a
// file: address is read directly. PNG, GIF and JPEG are decoded with the
// system's codecs. One fetch per address at a time, at most 5 s each, at most
// 1 MB of data.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <memory>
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
// An address that cannot be fetched at all (none, not a web or file address,
// no server in it: the starting "http://XX.png") is Failed at once, quietly.
IconPicture iconFor(std::string_view address, HWND notify, UINT message);

// At the program's end: fetches still running are abandoned, their results dropped.
void stopIconLoading();

// The limits of one fetch: its data, and the time from its start to its end.
inline constexpr std::size_t iconLargestBytes = 1024 * 1024;
inline constexpr DWORD iconFetchMs = 5000;

struct IconFetch;

// The pictures of the running program by address (Runtime::icons), reached
// from the GUI thread only; each fetch under way shares its own small state
// with its worker, so a worker that outlives the cache touches nothing freed.
class IconCache {
public:
    IconCache() = default;
    ~IconCache() { stop(); }
    IconCache(const IconCache&) = delete;
    IconCache& operator=(const IconCache&) = delete;

    IconPicture pictureFor(std::string_view address, HWND notify, UINT message);
    // Abandons the fetches under way and frees the pictures; asked again
    // afterwards, it starts nothing.
    void stop();

private:
    struct Entry {
        IconPicture picture;
        std::shared_ptr<IconFetch> fetch;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    bool stopped_ = false;
};

} // namespace win32
