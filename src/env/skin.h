// Window skinning through the skin engine carried inside the program.
#pragma once

#include "platform/form.h"
#include "platform/library_function.h"

#include <string>

inline constexpr const char* engineLibraryPath = "C:\\WINDOWS\\system32\\velmora.dll";
inline constexpr const char* skinFileName = "C:\\WINDOWS\\system32\\velmora.skn";
inline constexpr const char* engineLibraryName = "velmora.dll";

// The engine's SkinH_AttachEx: skins the process's windows from a skin file;
// 1 on success.
inline constexpr LibraryFunction<int(const char* skinFilePath, const char* options)> skinAttach{engineLibraryName,
                                                                                                "SkinH_AttachEx"};

// The program's only global: the skin file's path, empty until applySkin.
extern std::string skinFilePath;

void skinWindow(Form& form, int skinNumber);
void applySkin(Form& form, int skinNumber);
