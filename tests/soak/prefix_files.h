// Files of the Wine prefix that the tests change and put back: the engine and
// skin entries in the system directory, a copy of the program in a folder of
// its own, and the Unix side of a Windows path.
#pragma once

#include "driver.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace prefix {

// Where the program under test writes its "C:\\WINDOWS\\system32" files
// (syswow64 for the 32-bit program).
inline const std::wstring systemDirectoryText = driver::programSystemDirectory();
inline const std::wstring enginePathText = systemDirectoryText + L"\\velmora.dll";
inline const std::wstring skinPathText = systemDirectoryText + L"\\velmora.skn";
inline const wchar_t* const systemDirectory = systemDirectoryText.c_str();
inline const wchar_t* const enginePath = enginePathText.c_str();
inline const wchar_t* const skinPath = skinPathText.c_str();

std::optional<std::vector<std::uint8_t>> readFile(const wchar_t* path);
bool writeBytes(const wchar_t* path, std::span<const std::uint8_t> bytes);
void removeEntry(const wchar_t* path);

// Saves the engine and skin entries and puts them back when it goes.
class SystemDirectory {
public:
    SystemDirectory();
    ~SystemDirectory();
    SystemDirectory(const SystemDirectory&) = delete;
    SystemDirectory& operator=(const SystemDirectory&) = delete;

private:
    std::optional<std::vector<std::uint8_t>> engine_, skin_;
};

// A copy of the program in a folder of its own, optionally with the engine
// beside it: the build folder holds a velmora.dll beside quorvel.exe, which
// the library search takes first.
class ProgramCopy {
public:
    ProgramCopy(const wchar_t* folderName, bool engineBeside);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;
    bool ready() const { return ready_; }
    const std::wstring& exe() const { return exe_; }
    const std::wstring& engine() const { return engine_; }

private:
    std::wstring dir_, exe_, engine_;
    bool ready_ = false;
};

// The program's own skin folder under the user's local application data
// (%LOCALAPPDATA%\Quorvel), emptied and removed before and after. Given a
// folder name, the user's local application data is first pointed at a new
// folder of that name in the temporary folder (the user shell folder
// "Local AppData", which the shell's known-folder call reads), and pointed
// back afterwards; ready() says whether the shell took it.
class UserSkinFolder {
public:
    explicit UserSkinFolder(const wchar_t* redirectTo = nullptr);
    ~UserSkinFolder();
    UserSkinFolder(const UserSkinFolder&) = delete;
    UserSkinFolder& operator=(const UserSkinFolder&) = delete;
    bool ready() const { return ready_; }
    const std::wstring& base() const { return base_; }
    const std::wstring& folder() const { return folder_; }
    std::wstring engine() const { return folder_ + L"\\velmora.dll"; }
    std::wstring skin() const { return folder_ + L"\\velmora.skn"; }

private:
    void empty();
    std::wstring base_, folder_, redirectedTo_;
    bool redirected_ = false, hadValue_ = false, ready_ = false;
    DWORD savedType_ = REG_EXPAND_SZ;
    std::vector<BYTE> saved_;
};

// The user's local application data folder as the shell gives it now.
std::wstring localAppDataFolder();

// A file's identity and last write: a file replaced through a temporary file
// and a rename is another file, even with the same bytes.
struct FileStamp {
    DWORD volume = 0, indexHigh = 0, indexLow = 0;
    FILETIME written{};
    bool operator==(const FileStamp& o) const {
        return volume == o.volume && indexHigh == o.indexHigh && indexLow == o.indexLow &&
               CompareFileTime(&written, &o.written) == 0;
    }
};
std::optional<FileStamp> stampOf(const wchar_t* path);

// Makes a file or directory of the prefix immutable at the Unix level (even
// root cannot write it then) for as long as it lives.
class Immutable {
public:
    explicit Immutable(const wchar_t* path);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool ok() const { return ok_; }

private:
    std::wstring path_;
    std::string unixPath_;
    bool ok_ = false;
};

// Runs a Unix program (Wine starts native programs through CreateProcess).
bool runUnix(const std::string& commandLine);

} // namespace prefix
