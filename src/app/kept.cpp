// A style kept as the code the program generated: the output boxes' commands
// set a page's settings from the code in its box, save that code to a file
// and open it again, and put the settings back as they were before a set.
#include "app/handlers.h"

#include "app/navigation.h"
#include "base/text_file.h"
#include "css/reading.h"
#include "ui/control_names.h"
#include "ui/layout.h"
#include "ui/texts.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string countText(std::size_t count) {
    return std::string(texts::setCountBefore) + std::to_string(count) + std::string(texts::setCountAfter);
}

// A setting as the page names it: the label in front of its control.
std::string settingName(NavSlot slot) {
    const layout::Control* control = layout::find(slotControl(slot));
    return control ? std::string(layout::nameForScreenReader(*control)) : std::string();
}

std::string namesOf(const std::vector<NavSlot>& slots) {
    std::string names;
    for (NavSlot slot : slots) {
        if (!names.empty()) names += texts::nameSeparator;
        names += settingName(slot);
    }
    return names;
}

// What a page offers its box's commands.
struct Page {
    const char* box;
    const char* statusLine;
    // The page's settings now, as the box keeps them for "撤消设置".
    std::string (*kept)(Form& form);
    void (*restore)(Form& form, std::string_view kept);
    // Sets what the code holds into the page; what the status line says of it.
    std::string (*setFrom)(Form& form, std::string_view code);
};

// ---- the navigation page ----------------------------------------------------

// Each slot's value and a NUL after it: no box's text holds a NUL.
std::string keptNavigation(Form& form) {
    const NavStyle style = readNavStyle(form);
    std::string kept;
    for (std::size_t i = 0; i < navSlotCount; ++i) {
        const auto slot = static_cast<NavSlot>(i);
        kept += isColourSlot(slot) ? std::to_string(style.colour(slot)) : style.text(slot);
        kept += '\0';
    }
    return kept;
}

void restoreNavigation(Form& form, std::string_view kept) {
    NavStyle style;
    std::array<bool, navSlotCount> every{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < navSlotCount && at <= kept.size(); ++i) {
        const auto slot = static_cast<NavSlot>(i);
        std::size_t end = kept.find('\0', at);
        if (end == std::string_view::npos) end = kept.size();
        const std::string value(kept.substr(at, end - at));
        if (isColourSlot(slot)) style.setColour(slot, static_cast<Colour>(std::strtoul(value.c_str(), nullptr, 10)));
        else style.setText(slot, value);
        every[i] = true;
        at = end + 1;
    }
    writeNavStyle(form, style, every);
}

std::string setNavigationFrom(Form& form, std::string_view code) {
    const NavReading reading = readNavigationCss(code);
    if (reading.foundCount() == 0) return std::string(texts::noSettingInCode);
    std::string before = keptNavigation(form);
    writeNavStyle(form, reading.style, reading.found);
    form.keepForUndo(ui::navigationCssBox, std::move(before));

    std::vector<NavSlot> unrecognised, conflicting;
    for (const SettingProblem& p : reading.problems)
        (p.problem == ReadProblem::conflicting ? conflicting : unrecognised).push_back(p.slot);
    std::string said = countText(reading.foundCount());
    if (!unrecognised.empty())
        said += std::string(texts::unrecognisedCountBefore) + std::to_string(unrecognised.size()) +
                std::string(texts::unrecognisedCountAfter) + namesOf(unrecognised);
    if (!conflicting.empty())
        said += std::string(texts::conflictingBefore) + namesOf(conflicting) + std::string(texts::conflictingAfter);
    return said;
}

// ---- the background page ------------------------------------------------------

std::string keptBackground(Form& form) { return form.text(ui::backgroundAddressBox); }

void restoreBackground(Form& form, std::string_view kept) { form.setText(ui::backgroundAddressBox, kept); }

std::string setBackgroundFrom(Form& form, std::string_view code) {
    const std::optional<std::string> address = readBackgroundCss(code);
    if (!address) return std::string(texts::noSettingInCode);
    std::string before = keptBackground(form);
    form.setText(ui::backgroundAddressBox, *address);
    form.keepForUndo(ui::backgroundCssBox, std::move(before));
    return countText(1);
}

constexpr Page pages[] = {
    {ui::navigationCssBox, ui::navigationStatusLine, keptNavigation, restoreNavigation, setNavigationFrom},
    {ui::backgroundCssBox, ui::backgroundStatusLine, keptBackground, restoreBackground, setBackgroundFrom},
};

// Only the output boxes are bound to these commands.
const Page* pageOf(std::string_view box) {
    for (const Page& page : pages)
        if (box == page.box) return &page;
    return nullptr;
}

void say(Form& form, const Page& page, std::string_view text) { form.setCaption(page.statusLine, text); }

// ---- files ------------------------------------------------------------------------

// A file is named by its name alone: the status line is short, and the user
// has just chosen or dropped it.
std::string fileName(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string aboutFile(std::string_view path, std::string_view after) {
    return std::string(texts::fileBefore) + fileName(path) + std::string(after);
}

constexpr FileType codeFileTypes[] = {
    {texts::cssFiles, "*.css"},
    {texts::textFiles, "*.txt"},
    {texts::allFiles, "*.*"},
};

// Nothing changes unless the file is read whole and is text; then the text
// goes into the box and the page is set from it.
void openFile(Form& form, const Page& page, std::string_view path) {
    FileContents file = form.readFile(path, textFile::largestSize);
    switch (file.outcome) {
    case FileContents::Outcome::Read: break;
    case FileContents::Outcome::TooLarge: say(form, page, aboutFile(path, texts::fileTooLargeAfter)); return;
    case FileContents::Outcome::Locked: say(form, page, aboutFile(path, texts::fileLockedAfter)); return;
    case FileContents::Outcome::Unreadable: say(form, page, aboutFile(path, texts::fileUnreadableAfter)); return;
    }
    const textFile::Decoded decoded =
        textFile::decode(file.bytes, [&form](std::string_view bytes) { return form.fromAnsi(bytes); });
    if (!decoded.text) {
        say(form, page, aboutFile(path, texts::fileNotTextAfter));
        return;
    }
    form.setText(page.box, *decoded.text);
    say(form, page, page.setFrom(form, *decoded.text));
}

} // namespace

void setSettingsFromCode(Form& form, std::string_view box) {
    const Page* page = pageOf(box);
    if (!page) return;
    // The box keeps its text: the code stays what the user pasted.
    say(form, *page, page->setFrom(form, form.text(box)));
}

void undoSettings(Form& form, std::string_view box) {
    const Page* page = pageOf(box);
    if (!page) return;
    const std::optional<std::string> kept = form.takeUndo(box);
    if (!kept) return;
    page->restore(form, *kept);
    say(form, *page, texts::settingsUndone);
}

void saveCodeToFile(Form& form, std::string_view box) {
    const Page* page = pageOf(box);
    if (!page) return;
    const std::optional<std::string> path =
        form.chooseFileToSave({texts::saveDialogTitle, codeFileTypes, "css"});
    if (!path) return;
    const std::string bytes = textFile::encodeForSaving(form.text(box));
    const bool saved = form.writeFile(
        *path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    say(form, *page,
        saved ? std::string(texts::savedBefore) + fileName(*path) + std::string(texts::savedAfter)
              : std::string(texts::saveFailedBefore) + fileName(*path) + std::string(texts::saveFailedAfter));
}

void openCodeFromFile(Form& form, std::string_view box) {
    const Page* page = pageOf(box);
    if (!page) return;
    const std::optional<std::string> path =
        form.chooseFileToOpen({texts::openDialogTitle, codeFileTypes, "css"});
    if (path) openFile(form, *page, *path);
}

void openDroppedFile(Form& form, std::string_view box) {
    if (const Page* page = pageOf(box)) openFile(form, *page, form.droppedFile());
}
