#include "env/skin.h"

#include "skin_data.h"

#include <optional>

std::string skinFilePath;

namespace {

// The table entry of a skin number: 0 stands for the last skin; 0 again for a
// number that names none.
int skinEntry(int number) {
    if (number == 0) return skinData::skinCount();
    return number >= 1 && number <= skinData::skinCount() ? number : 0;
}

SkinOutcome outcomeOf(std::optional<int> answer) {
    if (!answer) return SkinOutcome::noEngine;
    return *answer == 1 ? SkinOutcome::attached : SkinOutcome::refused;
}

struct EnginePath {
    std::string path; // UTF-8, for the trace
    std::string ansi; // what the engine is handed
};

// The engine takes ANSI texts: the path itself when the code page has every
// character of it, otherwise its short form, whose generated names fit.
std::optional<EnginePath> pathForEngine(Form& form, const std::string& path) {
    if (std::optional<std::string> ansi = form.ansiText(path)) return EnginePath{path, *ansi};
    if (std::optional<std::string> shortForm = form.shortPath(path))
        if (std::optional<std::string> ansi = form.ansiText(*shortForm)) return EnginePath{*shortForm, *ansi};
    return std::nullopt;
}

// The engine and the skin in the user's own folder, which the user can always write.
SkinOutcome applySkinFromUserFolder(Form& form, int entry) {
    const std::string base = form.localAppDataFolder();
    if (base.empty()) return SkinOutcome::noEngine;
    const std::string folder = base + "\\" + userSkinFolderName;
    if (!form.createFolder(folder)) return SkinOutcome::noEngine;

    const std::string engine = folder + "\\" + engineLibraryName;
    const std::vector<std::uint8_t> image = skinData::engineImage();
    // Rewritten only when it differs: a second start keeps the library it
    // loaded before, which another running copy may still hold.
    if (!form.fileHolds(engine, image) && !form.writeFile(engine, image)) return SkinOutcome::noEngine;
    // As at the literal path, a failed skin write leaves the file to the engine.
    const std::string skin = folder + "\\" + skinLeafName;
    form.writeFile(skin, skinData::skin(entry));

    std::optional<EnginePath> handed = pathForEngine(form, skin);
    if (!handed) return SkinOutcome::noEngine;
    skinFilePath = handed->ansi;
    form.trace("skin-per-user " + handed->path);
    // By its full path: a library of the engine's name loaded from the system
    // directory (one without the entry point) must not answer for it.
    return outcomeOf(skinAttach.fromLibrary(engine).tryCall(form, skinFilePath.c_str(), ""));
}

} // namespace

void skinWindow(Form& form, int skinNumber) {
    // Any entry of that name, even a directory or a damaged file, is left alone.
    const bool enginePlaced =
        form.fileExists(engineLibraryPath) || form.writeFile(engineLibraryPath, skinData::engineImage());
    const SkinOutcome outcome = applySkin(form, skinNumber);
    // The user's folder stands in only for an engine that could not be had:
    // nothing loadable with the entry point, or no engine placed and none found
    // elsewhere that took a skin. An engine in place that refused its skin file
    // leaves the window as it is.
    if (outcome == SkinOutcome::attached || outcome == SkinOutcome::noSuchSkin) return;
    if (outcome == SkinOutcome::refused && enginePlaced) return;
    // The skin is cosmetic: without an engine the window works unskinned.
    if (applySkinFromUserFolder(form, skinEntry(skinNumber)) == SkinOutcome::noEngine) form.trace("skin-unavailable");
}

SkinOutcome applySkin(Form& form, int skinNumber) {
    skinFilePath = systemSkinPath;
    const int entry = skinEntry(skinNumber);
    if (entry == 0) return SkinOutcome::noSuchSkin;

    // A failed write still goes on to the engine, which finds what it finds.
    form.writeFile(skinFilePath, skinData::skin(entry));
    // An engine that cannot be loaded gives no result instead of ending the program.
    return outcomeOf(skinAttach.tryCall(form, skinFilePath.c_str(), ""));
}
