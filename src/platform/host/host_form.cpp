/*
 * Implements the form port in memory for native tests. Every port call appends a line to the
 * journal. Control properties live in a map built from the layout. Files live in a path-keyed map
 * whose entries are either folders or byte contents. Library calls are recorded, with their text
 * arguments read back. Tests steer the form through public members (failing writes, locked files,
 * dialog answers, ANSI tables) and through setResult, setHandler and makeUnresolvable, then
 * inspect the journal, the calls and the effects. Construction makes this the active form, so
 * callbacks that reach for activeForm find it.
 */
#include "platform/host/host_form.h"

#include <algorithm>

namespace host {

namespace {

// Names a library function as "library!function" for the journal and the UnresolvedCall message;
// an empty library name gives "!function".
std::string callName(std::string_view library, std::string_view function) {
    return std::string(library) + "!" + std::string(function);
}

} // namespace

HostForm::HostForm() {
    for (const layout::Control& c : layout::controls()) {
        // Each state points back at its layout row, which control() checks every property against;
        // text starts as the layout's, colour as 0.
        ControlState state{&c, c.text, 0};
        // Pickers and tiles start black; labels in their layout colour.
        if (c.kind == layout::Kind::TransLabel) state.colour = c.textColour;
        controls_.emplace(c.name, std::move(state));
    }
    // Makes this form the one activeForm returns, for callbacks such as the timer procedure that
    // get no form passed in.
    setActiveForm(this);
}

HostForm::~HostForm() {
    // Another HostForm made later may already be active; it is left in place rather than cleared.
    if (activeForm() == this) setActiveForm(nullptr);
}

HostForm::ControlState& HostForm::control(std::string_view name, layout::Property property) {
    // Reuses the const lookup and casts the constness away, so both overloads share one misuse
    // check.
    return const_cast<ControlState&>(static_cast<const HostForm&>(*this).control(name, property));
}

const HostForm::ControlState& HostForm::control(std::string_view name, layout::Property property) const {
    auto found = controls_.find(name);
    const layout::Control* row = found == controls_.end() ? nullptr : found->second.row;
    // An unknown name reaches propertyMisuse with a null row; any non-empty message is thrown as
    // PortMisuse, so a handler using a property of the wrong kind fails the test loudly.
    if (std::string misuse = layout::propertyMisuse(name, row, property); !misuse.empty()) throw PortMisuse(misuse);
    return found->second;
}

std::string HostForm::text(std::string_view name) {
    journal.push_back("text " + std::string(name));
    return control(name, layout::Property::Text).text;
}

void HostForm::setText(std::string_view name, std::string_view text) {
    journal.push_back("setText " + std::string(name));
    control(name, layout::Property::Text).text = text;
    // As in the runtime: a change of a box's text forgets what it kept for undo.
    undo_.forget(name);
}

Colour HostForm::colour(std::string_view name) {
    journal.push_back("colour " + std::string(name));
    return control(name, layout::Property::Colour).colour;
}

void HostForm::setBackColour(std::string_view name, Colour colour) {
    journal.push_back("setBackColour " + std::string(name));
    control(name, layout::Property::BackColour).colour = colour;
}

void HostForm::setTextColour(std::string_view name, Colour colour) {
    journal.push_back("setTextColour " + std::string(name));
    control(name, layout::Property::TextColour).colour = colour;
}

void HostForm::setColour(std::string_view name, Colour colour) {
    journal.push_back("setColour " + std::string(name));
    // Stores colourOnly of the colour, unlike setPickerColour, which stores the value exactly as
    // given.
    control(name, layout::Property::Colour).colour = colourOnly(colour);
}

void HostForm::setCaption(std::string_view name, std::string_view text) {
    journal.push_back("setCaption " + std::string(name) + ": " + std::string(text));
    // A caption shares the control's text field, so captionOf reads back what was set here.
    control(name, layout::Property::Caption).text = text;
}

void HostForm::keepForUndo(std::string_view box, std::string settings) {
    journal.push_back("keepForUndo " + std::string(box));
    // Called only for the kind check that the box has a text; the looked-up state itself is not
    // used.
    control(box, layout::Property::Text);
    undo_.keep(box, std::move(settings));
}

std::optional<std::string> HostForm::takeUndo(std::string_view box) {
    journal.push_back("takeUndo " + std::string(box));
    control(box, layout::Property::Text);
    return undo_.take(box);
}

FileContents HostForm::readFile(std::string_view path, std::size_t largest) {
    journal.push_back("readFile " + std::string(path));
    auto entry = files.find(path);
    // Locked is checked before existence, so a path listed in lockedFiles reads as Locked even
    // when no file is stored there.
    if (lockedFiles.contains(path)) return {FileContents::Outcome::Locked, {}};
    if (entry == files.end() || entry->second.directory) return {FileContents::Outcome::Unreadable, {}};
    // The limit is inclusive: a 10-byte file read with largest 10 comes back Read, with largest 9
    // TooLarge.
    if (entry->second.bytes.size() > largest) return {FileContents::Outcome::TooLarge, {}};
    return {FileContents::Outcome::Read, entry->second.bytes};
}

namespace {
// Answers are consumed front first, one per dialog; an empty optional acts as a cancelled dialog.
std::optional<std::string> nextAnswer(std::vector<std::optional<std::string>>& answers) {
    // Running out of answers throws, so a dialog the test did not plan for fails it.
    if (answers.empty()) throw std::logic_error("a file dialog the test did not expect");
    std::optional<std::string> answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
} // namespace

std::optional<std::string> HostForm::chooseFileToSave(const FileDialog& dialog) {
    journal.push_back("chooseFileToSave " + std::string(dialog.title));
    // Each dialog shown is kept, so tests can check its title, file types and default extension.
    dialogsShown.push_back(dialog);
    return nextAnswer(dialogAnswers);
}

std::optional<std::string> HostForm::chooseFileToOpen(const FileDialog& dialog) {
    journal.push_back("chooseFileToOpen " + std::string(dialog.title));
    dialogsShown.push_back(dialog);
    return nextAnswer(dialogAnswers);
}

std::string HostForm::droppedFile() {
    journal.push_back("droppedFile");
    return dropped;
}

std::optional<std::string> HostForm::fromAnsi(std::string_view bytes) {
    journal.push_back("fromAnsi");
    // Pure ASCII passes through unchanged; text with any byte of 0x80 or above needs an entry in
    // ansiDecodings, otherwise it counts as invalid.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    auto found = ansiDecodings.find(bytes);
    if (found == ansiDecodings.end()) return std::nullopt;
    return found->second;
}

void HostForm::showMessage(std::string_view text, std::string_view caption) {
    journal.push_back("showMessage " + std::string(caption) + ": " + std::string(text));
    messages.push_back({std::string(text), std::string(caption)});
    // Lets a test act while the box is up, as if before the user dismissed it; the hook gets the
    // message just stored.
    if (whileMessageShown) whileMessageShown(messages.back());
}

bool HostForm::putOnClipboard(std::string_view text) {
    // A refusal is journalled under its own line and leaves the clipboard as it was.
    journal.push_back(clipboardRefuses ? "putOnClipboard refused" : "putOnClipboard");
    if (clipboardRefuses) return false;
    clipboard = std::string(text);
    return true;
}

bool HostForm::fileExists(std::string_view path) {
    journal.push_back("fileExists " + std::string(path));
    // Any stored entry counts, folders included.
    return files.contains(path);
}

bool HostForm::writeFile(std::string_view path, std::span<const std::uint8_t> bytes) {
    auto existing = files.find(path);
    // A write fails when the path is listed in failingWrites or a folder stands there; for
    // example, a writeFile after createFolder of the same path returns false.
    const bool fails = failingWrites.contains(path) || (existing != files.end() && existing->second.directory);
    journal.push_back("writeFile " + std::string(path) + " " + std::to_string(bytes.size()) + " bytes" +
                      (fails ? " failed" : ""));
    if (fails) return false; // what was there stays, as after a failed write of a temporary file
    // Success stores a plain file entry, replacing any earlier bytes or absence.
    files[std::string(path)] = {false, {bytes.begin(), bytes.end()}};
    return true;
}

bool HostForm::fileHolds(std::string_view path, std::span<const std::uint8_t> bytes) {
    journal.push_back("fileHolds " + std::string(path));
    auto entry = files.find(path);
    // The four-iterator std::equal compares lengths too, so a stored prefix of the expected bytes
    // does not count as holding them.
    return entry != files.end() && !entry->second.directory &&
           std::equal(entry->second.bytes.begin(), entry->second.bytes.end(), bytes.begin(), bytes.end());
}

bool HostForm::createFolder(std::string_view path) {
    journal.push_back("createFolder " + std::string(path));
    // An existing entry decides alone: a folder gives true and a file false, and failingWrites is
    // not consulted for it.
    if (auto entry = files.find(path); entry != files.end()) return entry->second.directory;
    if (failingWrites.contains(path)) return false;
    files[std::string(path)] = {true, {}};
    return true;
}

std::string HostForm::localAppDataFolder() {
    journal.push_back("localAppDataFolder");
    return localAppData;
}

std::optional<std::string> HostForm::privateTempFolder(std::string_view name) {
    // Ownership and protection are not modelled; only a failing path or a file standing in the way
    // refuses.
    const std::string folder = temporaryFolder + "\\" + std::string(name);
    journal.push_back("privateTempFolder " + folder);
    if (failingWrites.contains(folder)) return std::nullopt;
    // A file at that path refuses, while an existing folder is taken again.
    if (auto entry = files.find(folder); entry != files.end() && !entry->second.directory) return std::nullopt;
    files[folder] = {true, {}};
    return folder;
}

std::optional<std::string> HostForm::shortPath(std::string_view path) {
    journal.push_back("shortPath " + std::string(path));
    auto found = shortPaths.find(path);
    // Only paths the test registered in shortPaths have a short form.
    if (found == shortPaths.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> HostForm::ansiText(std::string_view text) {
    journal.push_back("ansiText " + std::string(text));
    // ASCII passes through as is; any other text needs an entry in ansiTexts, otherwise it has no
    // exact ANSI form.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    auto found = ansiTexts.find(text);
    if (found == ansiTexts.end()) return std::nullopt;
    return found->second;
}

LibraryCall HostForm::record(const LibraryDeclaration& function, std::span<const Word> args) {
    // Each declared argument must arrive as exactly one word; a count mismatch is a misuse of the
    // port.
    if (args.size() != function.arguments.size()) throw PortMisuse("argument words do not match the declaration");
    LibraryCall call{std::string(function.library), std::string(function.function), function.convention,
                     {args.begin(), args.end()},  {function.arguments.begin(), function.arguments.end()},
                     {},                          true};
    call.texts.resize(call.args.size());
    // Text arguments are copied out while the caller's pointers are still valid, so tests can read
    // them after the call; a zero word stays an empty text.
    for (std::size_t i = 0; i < call.args.size(); ++i)
        if (call.kinds[i] == ArgumentKind::Text && call.args[i] != 0)
            call.texts[i] = std::string(reinterpret_cast<const char*>(call.args[i]));
    call.resolved = resolvable(function.library, function.function);
    return call;
}

bool HostForm::resolvable(std::string_view library, std::string_view function) const {
    // An entry with an empty function name blocks the whole library: makeUnresolvable("L", "")
    // makes every function of L unresolvable.
    return !unresolvable_.contains({std::string(library), std::string(function)}) &&
           !unresolvable_.contains({std::string(library), std::string()});
}

Word HostForm::result(const LibraryCall& call) {
    // A handler wins over a fixed result, and with neither the call returns 0. Both are keyed by
    // function name alone, so one setting answers that function in any library.
    if (auto it = handlers_.find(call.function); it != handlers_.end()) return it->second(call);
    if (auto it = results_.find(call.function); it != results_.end()) return it->second;
    return 0;
}

Word HostForm::callLibrary(const LibraryDeclaration& function, std::span<const Word> args) {
    LibraryCall call = record(function, args);
    // The attempt is journalled and recorded before any throw, so tests see unresolved calls too.
    journal.push_back("call " + callName(function.library, function.function) + (call.resolved ? "" : " unresolved"));
    calls.push_back(call);
    // Throws where the runtime would show its error box and end the process.
    if (!call.resolved) throw UnresolvedCall(callName(function.library, function.function));
    return result(call);
}

std::optional<Word> HostForm::tryCallLibrary(const LibraryDeclaration& function, std::span<const Word> args) {
    LibraryCall call = record(function, args);
    journal.push_back("tryCall " + callName(function.library, function.function) + (call.resolved ? "" : " unresolved"));
    calls.push_back(call);
    // No result instead of a throw, which is what applySkin relies on to go on without an engine.
    if (!call.resolved) return std::nullopt;
    return result(call);
}

void HostForm::showNavigationPreview(const NavigationPreview& shown) {
    journal.push_back("showNavigationPreview");
    // Opening and bringing to the front both store what is shown; nothing here closes the preview
    // again.
    preview = shown;
}

bool HostForm::navigationPreviewOpen() {
    journal.push_back("navigationPreviewOpen");
    return preview.has_value();
}

void HostForm::refreshNavigationPreview(const NavigationPreview& shown) {
    journal.push_back("refreshNavigationPreview");
    // A refresh while the preview is closed changes nothing.
    if (preview) preview = shown;
}

Word HostForm::mainWindowHandle() {
    journal.push_back("mainWindowHandle");
    return window;
}

void HostForm::trace(std::string_view line) {
    journal.push_back("trace " + std::string(line));
    // Every trace is kept in traces as well as the journal, without any request for tracing.
    traces.emplace_back(line);
}

// The test-side setters and getters below skip the journal, so arranging or reading the form
// leaves no effects, but they still go through the kind check.
void HostForm::setPickerColour(std::string_view picker, Colour colour) {
    control(picker, layout::Property::Colour).colour = colour;
}

void HostForm::setBoxText(std::string_view box, std::string_view text) {
    control(box, layout::Property::Text).text = text;
}

std::string HostForm::boxText(std::string_view box) const { return control(box, layout::Property::Text).text; }

Colour HostForm::backColourOf(std::string_view shape) const {
    return control(shape, layout::Property::BackColour).colour;
}

Colour HostForm::textColourOf(std::string_view label) const {
    return control(label, layout::Property::TextColour).colour;
}

std::string HostForm::captionOf(std::string_view label) const {
    return control(label, layout::Property::Caption).text;
}

// Asks without taking, so the kept settings stay offered.
bool HostForm::undoOffered(std::string_view box) const { return undo_.keeps(box); }

// Answers later calls of that function name with this fixed word unless a handler is set for it.
void HostForm::setResult(std::string_view function, Word result) { results_[std::string(function)] = result; }

void HostForm::setHandler(std::string_view function, std::function<Word(const LibraryCall&)> handler) {
    handlers_[std::string(function)] = std::move(handler);
}

void HostForm::makeUnresolvable(std::string_view library, std::string_view function) {
    unresolvable_.emplace(std::string(library), std::string(function));
}

// Matches by function name alone, in call order, unresolved attempts included.
std::vector<LibraryCall> HostForm::callsOf(std::string_view function) const {
    std::vector<LibraryCall> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const LibraryCall& c) { return c.function == function; });
    return found;
}

// Drops the plain reads (text, colour and the preview-open query), so tests compare only what the
// program did; file queries and other lines stay.
std::vector<std::string> HostForm::effects() const {
    std::vector<std::string> seen;
    for (const std::string& line : journal)
        if (!line.starts_with("text ") && !line.starts_with("colour ") && line != "navigationPreviewOpen")
            seen.push_back(line);
    return seen;
}

// Lets a test place its own marker lines among the port's lines in the journal.
void HostForm::note(std::string line) { journal.push_back(std::move(line)); }

} // namespace host
