#include "prefix_files.h"
#include "process.h"

#include <knownfolders.h>
#include <shlobj.h>


namespace prefix {

namespace {

std::wstring wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, out.data(), n);
    out.resize(out.size() - 1);
    return out;
}

// Wine's own export that maps a Windows path to the Unix one.
std::string unixPathOf(const wchar_t* path) {
    using Fn = char*(CDECL*)(const wchar_t*);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return {};
    char* unix = fn(path);
    if (!unix) return {};
    std::string out(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

} // namespace

// Through the wide calls: a narrow path would go through the ANSI code page,
// which may not hold every character of it.
std::optional<std::vector<std::uint8_t>> readFile(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes;
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size)) {
        std::vector<std::uint8_t> data(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (data.empty() || (ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &got, nullptr) &&
                             got == data.size()))
            bytes = std::move(data);
    }
    CloseHandle(file);
    return bytes;
}

bool writeBytes(const wchar_t* path, std::span<const std::uint8_t> bytes) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
    return CloseHandle(file) && ok;
}

void removeEntry(const wchar_t* path) {
    DWORD a = GetFileAttributesW(path);
    if (a == INVALID_FILE_ATTRIBUTES) return;
    if (a & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW(path);
    else
        DeleteFileW(path);
}

SystemDirectory::SystemDirectory() : engine_(readFile(enginePath)), skin_(readFile(skinPath)) {}

SystemDirectory::~SystemDirectory() {
    removeEntry(enginePath);
    removeEntry(skinPath);
    if (engine_) writeBytes(enginePath, *engine_);
    if (skin_) writeBytes(skinPath, *skin_);
}

ProgramCopy::ProgramCopy(const wchar_t* folderName, bool engineBeside) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir_ = std::wstring(temp) + folderName;
    CreateDirectoryW(dir_.c_str(), nullptr);
    exe_ = dir_ + L"\\quorvel.exe";
    engine_ = dir_ + L"\\velmora.dll";
    ready_ = CopyFileW(driver::programPath().c_str(), exe_.c_str(), FALSE) != FALSE;
    if (engineBeside) {
        std::wstring built = driver::programFolder() + L"velmora.dll";
        ready_ = ready_ && CopyFileW(built.c_str(), engine_.c_str(), FALSE) != FALSE;
    }
}

ProgramCopy::~ProgramCopy() {
    DeleteFileW(exe_.c_str());
    DeleteFileW(engine_.c_str());
    RemoveDirectoryW(dir_.c_str());
}

std::wstring localAppDataFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path) folder = path;
    CoTaskMemFree(path);
    return folder;
}

namespace {
const wchar_t* const userShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
const wchar_t* const localAppDataValue = L"Local AppData";
const wchar_t* const wineDefaultLocalAppData = L"%USERPROFILE%\\AppData\\Local";
} // namespace

UserSkinFolder::UserSkinFolder(const wchar_t* redirectTo) {
    std::wstring& target = redirectedTo_;
    if (redirectTo) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        target = std::wstring(temp) + redirectTo;
        CreateDirectoryW(target.c_str(), nullptr);
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, userShellFolders, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        DWORD size = 0;
        hadValue_ = RegQueryValueExW(key, localAppDataValue, nullptr, &savedType_, nullptr, &size) == ERROR_SUCCESS;
        if (hadValue_) {
            saved_.resize(size);
            RegQueryValueExW(key, localAppDataValue, nullptr, &savedType_, saved_.data(), &size);
        }
        redirected_ = RegSetValueExW(key, localAppDataValue, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(target.c_str()),
                                     static_cast<DWORD>((target.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(key);
    }
    base_ = localAppDataFolder();
    folder_ = base_ + L"\\Quorvel";
    ready_ = !base_.empty() && (!redirectTo || (redirected_ && lstrcmpiW(base_.c_str(), target.c_str()) == 0));
    empty();
}

UserSkinFolder::~UserSkinFolder() {
    empty();
    if (!redirected_) return;
    RemoveDirectoryW(redirectedTo_.c_str());
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, userShellFolders, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    // A value left pointing at a test folder by an interrupted run is not put back.
    std::wstring before(reinterpret_cast<const wchar_t*>(saved_.data()), saved_.size() / sizeof(wchar_t));
    if (hadValue_ && before.find(L"quorvel-") == std::wstring::npos)
        RegSetValueExW(key, localAppDataValue, 0, savedType_, saved_.data(), static_cast<DWORD>(saved_.size()));
    else
        RegSetValueExW(key, localAppDataValue, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(wineDefaultLocalAppData),
                       static_cast<DWORD>((lstrlenW(wineDefaultLocalAppData) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void UserSkinFolder::empty() {
    if (folder_.empty() || base_.empty()) return;
    // The engine, the skin and any temporary file of a cut-short write.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    removeEntry(folder_.c_str());
}

std::optional<FileStamp> stampOf(const wchar_t* path) {
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    bool ok = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!ok) return std::nullopt;
    return FileStamp{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.ftLastWriteTime};
}

bool runUnix(const std::string& commandLine) {
    std::wstring command = wide(commandLine);
    const size_t space = command.find(L' ');
    std::wstring program = L"Z:" + command.substr(0, space);
    for (wchar_t& c : program)
        if (c == L'/') c = L'\\';
    driver::Process process(program, space == std::wstring::npos ? L"" : command.substr(space + 1));
    return process.waitForExit(10000) == 0;
}

namespace {
// True when the entry can no longer be written (a file) or added to (a directory).
bool unwritable(const wchar_t* path) {
    DWORD a = GetFileAttributesW(path);
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
        std::wstring probe = std::wstring(path) + L"\\quorvel-probe.tmp";
        HANDLE f = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        if (f == INVALID_HANDLE_VALUE) return true;
        CloseHandle(f);
        DeleteFileW(probe.c_str());
        return false;
    }
    HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return true;
    CloseHandle(f);
    return false;
}
} // namespace

Immutable::Immutable(const wchar_t* path) : path_(path), unixPath_(unixPathOf(path)) {
    if (unixPath_.empty()) return;
    runUnix("/usr/bin/chattr +i " + unixPath_);
    // Wine does not wait for a Unix program's end, so wait for its effect.
    for (int i = 0; i < 200 && !ok_; ++i) {
        ok_ = unwritable(path);
        if (!ok_) Sleep(10);
    }
}

Immutable::~Immutable() {
    if (unixPath_.empty()) return;
    runUnix("/usr/bin/chattr -i " + unixPath_);
    for (int i = 0; i < 200 && unwritable(path_.c_str()); ++i) Sleep(10);
}

} // namespace prefix
