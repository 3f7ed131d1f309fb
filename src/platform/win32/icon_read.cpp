// Reading the bytes of an icon's address: web addresses through the system's
// WinINet (its proxy settings and its cache), files directly.
#include "platform/win32/icon_fetch.h"
#include "platform/win32/system_functions.h"
#include "platform/win32/text.h"
#include "ui/texts.h"

#include <wininet.h>

#include <string>

namespace win32::icons {

static_assert(texts::namesMegabytes(texts::iconTooLarge, iconLargestBytes), "the text names the limit icons are read to");

namespace {

// A chunk of a read: small enough that a stop is noticed soon.
constexpr DWORD chunkBytes = 16 * 1024;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (lower(text[i]) != start[i]) return false;
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && startsWithNoCase(text.substr(text.size() - end.size()), end);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

enum class Kind { Web, FileAddress, Path, Other };

Kind kindOf(std::string_view address) {
    if (startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://")) return Kind::Web;
    if (startsWithNoCase(address, "file:")) return Kind::FileAddress;
    // A scheme is two letters or more before the colon: "C:" is a drive.
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon < 2) return Kind::Path;
    for (char c : address.substr(0, colon))
        if (!((lower(c) >= 'a' && lower(c) <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))
            return Kind::Path;
    return Kind::Other;
}

// The server's name in a web address, without user, port or path.
std::string_view hostOf(std::string_view address) {
    std::string_view rest = address.substr(address.find("//") + 2);
    rest = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
}

// No top-level domain is named after a picture format, so "http://XX.png" (the
// form's starting address) names a picture where the server should be: it
// fails at once rather than after a name lookup.
bool hostIsAPictureName(std::string_view host) {
    for (std::string_view extension : {".png", ".gif", ".jpg", ".jpeg", ".bmp", ".ico"})
        if (endsWithNoCase(host, extension)) return true;
    return false;
}

Bytes failure(std::string_view reason) { return {{}, std::string(reason)}; }

Bytes failureOfWinInet(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_TIMEOUT: return failure(texts::iconTimedOut);
    case ERROR_INTERNET_NAME_NOT_RESOLVED: return failure(texts::iconNoServer);
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET: return failure(texts::iconUnreachable);
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SEC_INVALID_CERT: return failure(texts::iconBadCertificate);
    default: return failure(std::string(texts::iconDownloadFailedBefore) + std::to_string(error));
    }
}

// WinINet is loaded at the first web address, not at the program's start.
struct WinInet {
    SystemFunction<HINTERNET(LPCWSTR, DWORD, LPCWSTR, LPCWSTR, DWORD)> open{L"wininet.dll", "InternetOpenW"};
    SystemFunction<BOOL(HINTERNET, DWORD, LPVOID, DWORD)> setOption{L"wininet.dll", "InternetSetOptionW"};
    SystemFunction<HINTERNET(HINTERNET, LPCWSTR, LPCWSTR, DWORD, DWORD, DWORD_PTR)> openUrl{L"wininet.dll",
                                                                                           "InternetOpenUrlW"};
    SystemFunction<BOOL(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD)> queryInfo{L"wininet.dll", "HttpQueryInfoW"};
    SystemFunction<BOOL(HINTERNET, LPVOID, DWORD, LPDWORD)> read{L"wininet.dll", "InternetReadFile"};
    SystemFunction<BOOL(HINTERNET)> close{L"wininet.dll", "InternetCloseHandle"};
    bool complete() const { return open && setOption && openUrl && queryInfo && read && close; }
};

const WinInet& winInet() {
    static const WinInet functions;
    return functions;
}

class InternetHandle {
public:
    explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
    ~InternetHandle() {
        if (handle_) winInet().close(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }

private:
    HINTERNET handle_;
};

Bytes readWeb(std::string_view address, const volatile LONG* cancelled) {
    const WinInet& net = winInet();
    if (!net.complete()) return failure(texts::iconCannotStart);
    // The system's proxy settings; its cache is used as a browser uses it.
    InternetHandle session(net.open(L"Quorvel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session.get()) return failureOfWinInet(GetLastError());
    // The worker gives up at the deadline whatever WinINet waits for; these
    // let this thread end soon after it, too.
    DWORD waitMs = iconFetchMs;
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        net.setOption(session.get(), option, &waitMs, sizeof waitMs);
    // No dialog of WinINet's ever: a failure is said in the preview's line.
    InternetHandle request(
        net.openUrl(session.get(), widen(address).c_str(), nullptr, 0, INTERNET_FLAG_NO_UI, 0));
    if (!request.get()) return failureOfWinInet(GetLastError());
    DWORD status = 0, size = sizeof status;
    if (net.queryInfo(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) &&
        (status < 200 || status > 299))
        return failure(std::string(texts::iconHttpStatusBefore) + std::to_string(status));
    Bytes bytes;
    char chunk[chunkBytes];
    while (!*cancelled) {
        DWORD got = 0;
        if (!net.read(request.get(), chunk, chunkBytes, &got)) return failureOfWinInet(GetLastError());
        if (got == 0) return bytes;
        bytes.data.append(chunk, got);
        if (bytes.data.size() > iconLargestBytes) return failure(texts::iconTooLarge);
    }
    return failure(texts::iconTimedOut);
}

Bytes readFile(const std::wstring& path, const volatile LONG* cancelled) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return failure(texts::iconFileMissing);
        default: return failure(texts::iconFileUnreadable);
        }
    }
    Bytes bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && size.QuadPart > static_cast<LONGLONG>(iconLargestBytes)) {
        bytes = failure(texts::iconTooLarge);
    } else {
        // Read to the end rather than to the size asked before: a file that grows meanwhile is still capped.
        char chunk[chunkBytes];
        while (!*cancelled) {
            DWORD got = 0;
            if (!ReadFile(file, chunk, chunkBytes, &got, nullptr)) {
                bytes = failure(texts::iconFileUnreadable);
                break;
            }
            if (got == 0) break;
            bytes.data.append(chunk, got);
            if (bytes.data.size() > iconLargestBytes) {
                bytes = failure(texts::iconTooLarge);
                break;
            }
        }
    }
    CloseHandle(file);
    return bytes;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (lower(c) >= 'a' && lower(c) <= 'f') return lower(c) - 'a' + 10;
    return -1;
}

} // namespace

std::string_view refusedAtOnce(std::string_view address) {
    address = trimmed(address);
    if (address.empty()) return texts::iconNoAddress;
    switch (kindOf(address)) {
    case Kind::Other: return texts::iconUnsupportedAddress;
    case Kind::Web: {
        const std::string_view host = hostOf(address);
        if (host.empty() || hostIsAPictureName(host)) return texts::iconNoServer;
        return {};
    }
    default: return {};
    }
}

std::wstring pathOfFileAddress(std::string_view address) {
    std::string_view rest = trimmed(address).substr(5);
    std::string path;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        const std::string_view host = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
        // Another machine's file is its share's path; "localhost" is this one.
        if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost"))) path = "//" + std::string(host);
    }
    // "/C:/..." and the old "/C|/..." are the drive's paths.
    if (path.empty() && rest.size() >= 3 && rest[0] == '/' && lower(rest[1]) >= 'a' && lower(rest[1]) <= 'z' &&
        (rest[2] == ':' || rest[2] == '|'))
        rest.remove_prefix(1);
    if (path.empty() && rest.size() >= 2 && rest[1] == '|') {
        path = std::string(1, rest[0]) + ":";
        rest.remove_prefix(2);
    }
    // Escaped bytes are UTF-8, as browsers write them.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 && hexValue(rest[i + 2]) >= 0) {
            path += static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
            i += 2;
        } else {
            path += rest[i];
        }
    }
    std::wstring wide = widen(path);
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

Bytes readAddress(std::string_view address, const volatile LONG* cancelled) {
    address = trimmed(address);
    switch (kindOf(address)) {
    case Kind::Web: return readWeb(address, cancelled);
    case Kind::FileAddress: return readFile(pathOfFileAddress(address), cancelled);
    case Kind::Path: return readFile(widen(address), cancelled);
    default: return failure(texts::iconUnsupportedAddress);
    }
}

} // namespace win32::icons
