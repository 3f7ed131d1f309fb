// Window skinning through the skin engine carried inside the program.
#pragma once

#include "platform/form.h"
#include "platform/library_function.h"

#include <string>

// The literal system paths the engine and the skin are placed at first.
inline constexpr const char* engineLibraryPath = "C:\\WINDOWS\\system32\\velmora.dll";
inline constexpr const char* systemSkinPath = "C:\\WINDOWS\\system32\\velmora.skn";
inline constexpr const char* engineLibraryName = "velmora.dll";
inline constexpr const char* skinLeafName = "velmora.skn";
// The folder under the user's local application data that takes the engine and
// the skin when the system directory cannot: a 32-bit program's system32 is
// SysWOW64, which only an elevated administrator may write.
inline constexpr const char* userSkinFolderName = "Quorvel";

// The engine's SkinH_AttachEx: skins the process's windows from a skin file;
// 1 on success.
inline constexpr LibraryFunction<int(const char* skinFilePath, const char* options)> skinAttach{engineLibraryName,
                                                                                                "SkinH_AttachEx"};

// The one global of the handlers' side (the runtime keeps state of its own):
// the skin file's path as last handed to the engine (in the ANSI code page),
// empty until applySkin and emptied again by the exit hook (releaseGlobals).
extern std::string skinFilePath;

// What became of a skin at one place.
enum class SkinOutcome {
    noSuchSkin, // the number names no skin: nothing written, no engine called
    noEngine,   // no engine could be loaded there, or it has no SkinH_AttachEx
    refused,    // the engine answered but did not attach (a missing or refused skin file)
    attached,
};

// Skin 1..60 (0 is 60): the engine and the skin at the literal system paths;
// when no engine can be had there, both in the user's own folder instead.
void skinWindow(Form& form, int skinNumber);
// The skin at the literal path, handed to the engine found by its name (beside
// the program first, then the standard search).
SkinOutcome applySkin(Form& form, int skinNumber);
