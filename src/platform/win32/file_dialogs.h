// The system's open and save dialogs, and files dropped on the window.
#pragma once

#include "platform/form.h"

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>

namespace win32 {

// The file the user names, owned by the main window and starting in the
// folder last used in this session; none when cancelled or when the dialog
// cannot be shown (which the user is told).
std::optional<std::string> chooseFileToSave(const FileDialog& dialog);
std::optional<std::string> chooseFileToOpen(const FileDialog& dialog);

// The main window's WM_DROPFILES: the first file goes to the page shown, to
// the box there that takes dropped files.
void onFilesDropped(HDROP drop);
// The file being dropped, while its event runs; empty otherwise.
const std::string& droppedFilePath();

} // namespace win32
