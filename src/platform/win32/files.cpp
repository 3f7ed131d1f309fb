/*
 * Wraps the Win32 file calls the runtime needs: whole-file writes, reads and comparisons, folder
 * creation, the user's local data folder, a temporary folder only the user may enter, short paths
 * and appended trace lines. Paths arrive as UTF-8, are widened for each call, and any path handed
 * back is narrowed again. Writes go through a temporary sibling renamed over the target, while
 * reads and comparisons move data in chunks of bounded size. The private folder builds a one-entry
 * ACL from the process token's SIDs and checks who owns an existing folder before resetting its
 * rights. Trace lines pass through environmentVariable and appendToFile.
 */
#include "platform/win32/files.h"

#include "platform/win32/profile.h"
#include "platform/win32/text.h"

#include <windows.h>

#include <aclapi.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

namespace win32 {

// GetFileAttributesW succeeds for folders too, so any existing entry counts, and any failure to
// read its attributes counts as absent.
bool fileExists(std::string_view path) { return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

bool writeFileWhole(std::string_view path, std::span<const std::uint8_t> bytes) {
    // The span times the whole write, rename included, under the write-files label.
    ProfileSpan span("write-files");
    std::wstring target = widen(path);
    // std::to_string formats without the C library; std::to_wstring would pull in
    // MinGW's whole wide printf.
    std::wstring temporary = target + L".tmp" + widen(std::to_string(GetCurrentProcessId()));
    // The temporary is named from the process id, so "a.txt" written by process 1234 goes to
    // "a.txt.tmp1234"; no sharing is allowed, and CREATE_ALWAYS truncates a leftover of the same
    // name.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        // At most 1 MiB per call keeps each count within a DWORD: a 3 MiB span takes three writes,
        // and the loop stops at the first failed or short one.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        ok = WriteFile(file, bytes.data() + done, chunk, &written, nullptr) && written == chunk;
        done += written;
    }
    // The call comes before "&& ok", so the flush and the close run even after a failed write and
    // the handle is always released.
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    // Only a complete file is renamed into place.
    if (ok) ok = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // On any failure the temporary is removed and the target keeps its old contents.
    if (!ok) DeleteFileW(temporary.c_str());
    return ok;
}

FileContents readFileWhole(std::string_view path, std::size_t largest) {
    using Outcome = FileContents::Outcome;
    // Every refusal carries no bytes; only sharing and lock errors are told apart as Locked.
    auto refused = [](DWORD error) {
        // Held open by another program without sharing, or a range of it locked.
        return FileContents{error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? Outcome::Locked
                                                                                              : Outcome::Unreadable,
                            {}};
    };
    // Read and write sharing lets a file another program holds open for writing still be read.
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return refused(GetLastError());
    FileContents contents;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        contents = refused(GetLastError());
    } else if (static_cast<unsigned long long>(size.QuadPart) > largest) {
        contents.outcome = Outcome::TooLarge;
    } else {
        // An empty file skips the loop and comes back as Read with no bytes.
        contents.bytes.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        contents.outcome = Outcome::Read;
        while (done < contents.bytes.size()) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(contents.bytes.size() - done, 1u << 20));
            if (!ReadFile(file, contents.bytes.data() + done, want, &got, nullptr)) {
                // A failed read drops the bytes already read, so a partial file is never returned.
                contents = refused(GetLastError());
                break;
            }
            // The file grew shorter while it was read: not the file that was measured.
            if (got == 0) {
                contents = {Outcome::Unreadable, {}};
                break;
            }
            done += got;
        }
    }
    // The handle is closed on every path once the open succeeded.
    CloseHandle(file);
    return contents;
}

// Sizes are compared first, so a mismatch is found without reading; an empty span matches an
// existing empty file.
bool fileHolds(std::string_view path, std::span<const std::uint8_t> bytes) {
    ProfileSpan span("compare-files");
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool same = GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) == bytes.size();
    // One 64 KiB buffer is reused for every chunk.
    std::vector<std::uint8_t> chunk(1u << 16);
    size_t done = 0;
    while (same && done < bytes.size()) {
        DWORD want = static_cast<DWORD>(std::min(chunk.size(), bytes.size() - done)), got = 0;
        // A short read counts as a difference, which ends the loop.
        same = ReadFile(file, chunk.data(), want, &got, nullptr) && got == want &&
               std::equal(chunk.begin(), chunk.begin() + got, bytes.begin() + static_cast<std::ptrdiff_t>(done));
        done += got;
    }
    CloseHandle(file);
    return same;
}

bool createFolder(std::string_view path) {
    std::wstring folder = widen(path);
    // Only the last part of the path is made; when it already exists the call fails, and the
    // attributes decide.
    if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
    DWORD attributes = GetFileAttributesW(folder.c_str());
    // A plain file of that name gives false.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string localAppDataFolder() {
    PWSTR path = nullptr;
    // KF_FLAG_CREATE: a profile that lacks the folder gets it, as the shell would make it.
    HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path);
    std::string folder = SUCCEEDED(result) && path ? narrow(path) : std::string();
    // Freed whether the call succeeded or not.
    CoTaskMemFree(path);
    return folder;
}

namespace {

// A SID from the process's token: the user's own (TokenUser) or the owner the
// token gives what the process makes (TokenOwner; Administrators when elevated).
std::vector<BYTE> tokenSid(TOKEN_INFORMATION_CLASS which) {
    HANDLE token = nullptr;
    // An empty SID means failure, which callers check.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    // The first call only learns the size and is expected to fail.
    GetTokenInformation(token, which, nullptr, 0, &size);
    std::vector<BYTE> info(size);
    std::vector<BYTE> sid;
    if (size > 0 && GetTokenInformation(token, which, info.data(), size, &size)) {
        PSID found = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid
                                        : reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner;
        if (IsValidSid(found)) {
            const BYTE* bytes = static_cast<const BYTE*>(found);
            // The SID points into info, which goes at return, so its bytes are copied out.
            sid.assign(bytes, bytes + GetLengthSid(found));
        }
    }
    CloseHandle(token);
    return sid;
}

// Full control for the user alone, handed down to everything made inside.
std::vector<BYTE> userOnlyAcl(PSID user) {
    // The ACE's SidStart field is replaced by the SID itself: for a 28-byte SID, 8 + 12 - 4 + 28 =
    // 44 bytes.
    const DWORD size = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(user);
    std::vector<BYTE> acl(size);
    PACL list = reinterpret_cast<PACL>(acl.data());
    // Any failure gives an empty vector, which the caller checks.
    if (!InitializeAcl(list, size, ACL_REVISION) ||
        !AddAccessAllowedAceEx(list, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, FILE_ALL_ACCESS, user))
        return {};
    return acl;
}

} // namespace

std::optional<std::string> privateTempFolder(std::string_view name) {
    wchar_t temp[MAX_PATH + 1];
    // GetTempPathW returns the length without the NUL when it fits, or the size it needs when it
    // does not, so n above MAX_PATH means no path.
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    if (n == 0 || n > MAX_PATH) return std::nullopt;
    std::wstring folder(temp, n);
    if (folder.back() != L'\\') folder += L'\\';
    folder += widen(name);
    // The owner SID may be missing; only the user's is required.
    std::vector<BYTE> user = tokenSid(TokenUser), owner = tokenSid(TokenOwner);
    if (user.empty()) return std::nullopt;
    std::vector<BYTE> acl = userOnlyAcl(user.data());
    if (acl.empty()) return std::nullopt;
    PACL list = reinterpret_cast<PACL>(acl.data());

    // Made now: protected from the temporary folder's own entries, which on a
    // shared temporary folder let others in.
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE) ||
        !SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return std::nullopt;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    // A folder made now already carries the protected ACL.
    if (CreateDirectoryW(folder.c_str(), &attributes)) return narrow(folder);
    // Any error other than an existing entry ends the attempt.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;

    // Found there: another user may have made it, or a link to elsewhere.
    const DWORD kind = GetFileAttributesW(folder.c_str());
    if (kind == INVALID_FILE_ATTRIBUTES || !(kind & FILE_ATTRIBUTE_DIRECTORY) || (kind & FILE_ATTRIBUTE_REPARSE_POINT))
        return std::nullopt;
    PSID folderOwner = nullptr;
    PSECURITY_DESCRIPTOR found = nullptr;
    if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &folderOwner, nullptr,
                              nullptr, nullptr, &found) != ERROR_SUCCESS)
        return std::nullopt;
    // The folder is ours when its owner is the user or the token's default owner; the compare
    // comes before LocalFree because folderOwner points into found.
    const bool ours = folderOwner && (EqualSid(folderOwner, user.data()) ||
                                      (!owner.empty() && EqualSid(folderOwner, owner.data())));
    LocalFree(found);
    if (!ours) return std::nullopt;
    // Whatever rights others were given there before end now.
    if (SetNamedSecurityInfoW(folder.data(), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, list,
                              nullptr) != ERROR_SUCCESS)
        return std::nullopt;
    // The folder is handed back only after its rights were replaced.
    return narrow(folder);
}

std::optional<std::string> shortPath(std::string_view path) {
    std::wstring longPath = widen(path);
    // Without a buffer the call returns the size needed, NUL included.
    DWORD n = GetShortPathNameW(longPath.c_str(), nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring buffer(n, L'\0');
    DWORD got = GetShortPathNameW(longPath.c_str(), buffer.data(), n);
    // A second result at or above n means the path changed between the calls; a 20-character short
    // path gives 21, then 20.
    if (got == 0 || got >= n) return std::nullopt;
    buffer.resize(got);
    return narrow(buffer);
}

void appendTraceLine(std::string_view line) {
    // The variable is read once, at the first call; later changes to it are not seen.
    static const std::wstring path = environmentVariable(L"QUORVEL_TRACE");
    if (path.empty()) return;
    std::string text(line);
    // Each line ends in CRLF.
    text += "\r\n";
    appendToFile(path, text);
}

std::wstring environmentVariable(const wchar_t* name) {
    wchar_t buffer[MAX_PATH];
    // When the value does not fit, the call returns the size needed, at least MAX_PATH, so an
    // overlong value reads as unset.
    DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

bool appendToFile(const std::wstring& path, std::string_view bytes) {
    // FILE_APPEND_DATA puts every write at the end even while others append; OPEN_ALWAYS makes a
    // missing file.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // One WriteFile call: a short write returns false.
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok;
}

} // namespace win32
