#include "platform/win32/file_dialogs.h"

#include "platform/win32/controls/control.h"
#include "platform/win32/runtime_state.h"
#include "platform/win32/system_functions.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/layout.h"
#include "ui/texts.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

namespace win32 {

namespace {

void rememberFolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) theRuntime().lastFolder = path.substr(0, slash + 1);
}

// Each type's description and pattern with a NUL after each, and one more at the end.
std::wstring filterOf(const FileDialog& dialog) {
    std::wstring filter;
    for (const FileType& type : dialog.types) {
        filter += widen(type.description);
        filter += L'\0';
        filter += widen(type.pattern);
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

std::optional<std::string> chooseFile(const FileDialog& dialog, bool save) {
    using DialogFunction = BOOL(OPENFILENAMEW*);
    // The dialogs' library is loaded at its first use, not at every start.
    static const SystemFunction<DialogFunction> saveDialog{L"comdlg32.dll", "GetSaveFileNameW"};
    static const SystemFunction<DialogFunction> openDialog{L"comdlg32.dll", "GetOpenFileNameW"};
    const SystemFunction<DialogFunction>& show = save ? saveDialog : openDialog;
    if (!show) {
        showMessageBox(widen(texts::fileDialogUnavailable), widen(texts::errorCaption));
        return std::nullopt;
    }
    const std::wstring filter = filterOf(dialog);
    const std::wstring title = widen(dialog.title);
    const std::wstring extension = widen(dialog.defaultExtension);
    // Room for the longest path the system takes.
    std::vector<wchar_t> file(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = mainWindow();
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    const std::wstring& lastFolder = theRuntime().lastFolder;
    ofn.lpstrInitialDir = lastFolder.empty() ? nullptr : lastFolder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
    // The process's current folder stays where it was: the dialog would move it.
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (!show(&ofn)) {
        // Cancelled, or the dialog failed: only a failure is worth a word.
        static const SystemFunction<DWORD()> dialogError{L"comdlg32.dll", "CommDlgExtendedError"};
        if (dialogError && dialogError() != 0)
            showMessageBox(widen(texts::fileDialogFailed), widen(texts::errorCaption));
        return std::nullopt;
    }
    const std::wstring path(file.data());
    rememberFolderOf(path);
    return narrow(path);
}

} // namespace

std::optional<std::string> chooseFileToSave(const FileDialog& dialog) { return chooseFile(dialog, true); }
std::optional<std::string> chooseFileToOpen(const FileDialog& dialog) { return chooseFile(dialog, false); }

const std::string& droppedFilePath() { return theRuntime().droppedFile; }

void onFilesDropped(HDROP drop) {
    std::wstring path;
    // Of several files, the first: one box takes one file.
    if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
        path.assign(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, 0, path.data(), length + 1));
    }
    DragFinish(drop);
    if (path.empty()) return;
    rememberFolderOf(path);
    for (const auto& control : allControls()) {
        if (control->spec->page == 0 || !IsWindowVisible(control->hwnd) ||
            !control->handles(bindings::Event::FileDropped))
            continue;
        std::string& dropped = theRuntime().droppedFile;
        dropped = narrow(path);
        control->fire(bindings::Event::FileDropped);
        dropped.clear();
        return;
    }
    // The pages are named by their tab captions: the navigation and background
    // pages, the two whose output boxes take a dropped file.
    const auto pages = layout::tabCaptions();
    std::string hint(texts::dropOnOtherPageBefore);
    hint += pages[0];
    hint += texts::dropOnOtherPageBetween;
    hint += pages[1];
    hint += texts::dropOnOtherPageAfter;
    showMessageBox(widen(hint), widen(texts::hintCaption));
}

} // namespace win32
