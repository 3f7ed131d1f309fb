// The icon loader's threads and its cache. Each fetch has a worker thread,
// which gives the reading a thread of its own and waits for it at most the
// fetch's time: whatever the system's calls wait for (a name lookup, a server
// that holds the connection and says nothing), the worker reports at the
// deadline and the reader's late result is dropped. Neither thread touches the
// cache: each holds its own share of the state it works on.
#include "platform/win32/icon_loader.h"

#include "platform/win32/icon_fetch.h"
#include "platform/win32/runtime_state.h"
#include "ui/texts.h"

#include <objbase.h>

#include <new>
#include <utility>

namespace win32 {

// A fetch under way: made by the cache, finished by its worker.
struct IconFetch {
    std::string address;
    SRWLOCK lock = SRWLOCK_INIT;
    // Under the lock: where to say that it ended (the latest asker's), and the result.
    HWND notify = nullptr;
    UINT message = 0;
    bool abandoned = false;
    bool finished = false;
    IconPicture result;
};

namespace {

class Locked {
public:
    explicit Locked(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~Locked() { ReleaseSRWLockExclusive(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SRWLOCK& lock_;
};

// The reading half of a fetch, shared by the reader and the worker waiting for it.
struct Reading {
    std::string address;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Set by the worker when it stops waiting, so the reader stops soon too.
    volatile LONG cancelled = 0;
    // Written by the reader before `done` is set.
    icons::Bytes bytes;

    Reading() = default;
    ~Reading() {
        if (done) CloseHandle(done);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

// A thread running `body` with its own share of `state`.
template <class State>
bool startThread(std::shared_ptr<State> state, DWORD(WINAPI* body)(void*)) {
    auto* share = new (std::nothrow) std::shared_ptr<State>(std::move(state));
    if (!share) return false;
    HANDLE thread = CreateThread(nullptr, 0, body, share, 0, nullptr);
    if (!thread) {
        delete share;
        return false;
    }
    CloseHandle(thread);
    return true;
}

template <class State>
std::shared_ptr<State> takeShare(void* parameter) {
    auto* share = static_cast<std::shared_ptr<State>*>(parameter);
    std::shared_ptr<State> state = std::move(*share);
    delete share;
    return state;
}

DWORD WINAPI readerThread(void* parameter) {
    const std::shared_ptr<Reading> reading = takeShare<Reading>(parameter);
    reading->bytes = icons::readAddress(reading->address, &reading->cancelled);
    SetEvent(reading->done);
    return 0;
}

IconPicture fetched(const std::string& address) {
    auto reading = std::make_shared<Reading>();
    reading->address = address;
    if (!reading->done || !startThread(reading, readerThread)) return icons::failedPicture(texts::iconCannotStart);
    if (WaitForSingleObject(reading->done, iconFetchMs) != WAIT_OBJECT_0) {
        InterlockedExchange(&reading->cancelled, 1);
        return icons::failedPicture(texts::iconTimedOut);
    }
    if (!reading->bytes.failure.empty()) return icons::failedPicture(reading->bytes.failure);
    return icons::decodePicture(reading->bytes.data);
}

DWORD WINAPI workerThread(void* parameter) {
    const std::shared_ptr<IconFetch> fetch = takeShare<IconFetch>(parameter);
    // The imaging codecs are free-threaded COM objects.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IconPicture result = fetched(fetch->address);
    if (SUCCEEDED(com)) CoUninitialize();
    HWND notify = nullptr;
    UINT message = 0;
    {
        Locked locked(fetch->lock);
        if (fetch->abandoned) {
            if (result.bitmap) DeleteObject(result.bitmap);
            return 0;
        }
        fetch->result = std::move(result);
        fetch->finished = true;
        notify = fetch->notify;
        message = fetch->message;
    }
    if (notify && IsWindow(notify)) PostMessageW(notify, message, 0, 0);
    return 0;
}

} // namespace

IconPicture IconCache::pictureFor(std::string_view address, HWND notify, UINT message) {
    // After the program's end nothing new starts; there is nothing to show.
    if (stopped_) return {};
    auto found = entries_.find(address);
    if (found == entries_.end()) {
        Entry entry;
        if (const std::string_view refused = icons::refusedAtOnce(address); !refused.empty()) {
            entry.picture = icons::failedPicture(refused);
        } else {
            auto fetch = std::make_shared<IconFetch>();
            fetch->address = address;
            fetch->notify = notify;
            fetch->message = message;
            if (startThread(fetch, workerThread)) entry.fetch = std::move(fetch);
            else entry.picture = icons::failedPicture(texts::iconCannotStart);
        }
        found = entries_.emplace(std::string(address), std::move(entry)).first;
    }
    Entry& entry = found->second;
    if (entry.fetch) {
        bool finished = false;
        {
            Locked locked(entry.fetch->lock);
            finished = entry.fetch->finished;
            if (finished) {
                entry.picture = std::move(entry.fetch->result);
                entry.fetch->result = {};
            } else {
                entry.fetch->notify = notify;
                entry.fetch->message = message;
            }
        }
        if (finished) entry.fetch.reset();
    }
    return entry.picture;
}

void IconCache::stop() {
    stopped_ = true;
    for (auto& [address, entry] : entries_) {
        if (entry.fetch) {
            Locked locked(entry.fetch->lock);
            entry.fetch->abandoned = true;
            if (entry.fetch->result.bitmap) DeleteObject(entry.fetch->result.bitmap);
            entry.fetch->result = {};
        }
        if (entry.picture.bitmap) DeleteObject(entry.picture.bitmap);
    }
    entries_.clear();
}

IconPicture iconFor(std::string_view address, HWND notify, UINT message) {
    return theRuntime().icons.pictureFor(address, notify, message);
}

void stopIconLoading() { theRuntime().icons.stop(); }

} // namespace win32
