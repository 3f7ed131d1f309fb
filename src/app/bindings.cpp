/*
 * Pairs each control name and event with the handler that runs for it, and the two functions below
 * hand that one table to the runtime. Rows for the output boxes' commands also carry the menu item
 * text, and rows that open a web page carry the address. Both output boxes bind the same five menu
 * commands plus a file drop, so those handlers tell the two pages apart only by the box name they
 * are given. Every setting control of the navigation page, and the navigation output box, is bound
 * on Changed to refreshNavigationPreview. That handler redraws only while the preview window is
 * open.
 */
#include "app/bindings.h"

#include "app/app.h"
#include "app/handlers.h"
#include "env/links.h"
#include "ui/control_names.h"
#include "ui/texts.h"

namespace bindings {

namespace {
using enum Event;
// A box's commands are listed on its menu in this order. A row that opens a
// web page names the address its handler opens, for a screen reader to read.
const Binding table[] = {
    {ui::mainWindow, Created, startWindowServices},
    {ui::mainWindow, MouseMoved, resetPreviewTiles},
    {ui::allCatsPreviewTile, MouseMoved, highlightPreviewTile},
    {ui::level1PreviewTile, MouseMoved, highlightPreviewTile},
    {ui::level2PreviewTile, MouseMoved, highlightPreviewTile},
    {ui::level3PreviewTile, MouseMoved, highlightPreviewTile},
    {ui::generateNavigationButton, Clicked, generateNavigationCss},
    {ui::copyNavigationButton, Clicked, copyNavigationCss},
    {ui::generateBackgroundButton, Clicked, generateBackgroundCss},
    {ui::copyBackgroundButton, Clicked, copyBackgroundCss},
    {ui::navigationCssBox, SetFromCode, setSettingsFromCode, texts::setFromCodeItem},
    {ui::navigationCssBox, SaveToFile, saveCodeToFile, texts::saveToFileItem},
    {ui::navigationCssBox, OpenFromFile, openCodeFromFile, texts::openFromFileItem},
    {ui::navigationCssBox, PreviewInBrowser, previewInBrowser, texts::browserPreviewItem},
    {ui::navigationCssBox, UndoSettings, undoSettings, texts::undoSettingsItem},
    {ui::navigationCssBox, FileDropped, openDroppedFile},
    {ui::backgroundCssBox, SetFromCode, setSettingsFromCode, texts::setFromCodeItem},
    {ui::backgroundCssBox, SaveToFile, saveCodeToFile, texts::saveToFileItem},
    {ui::backgroundCssBox, OpenFromFile, openCodeFromFile, texts::openFromFileItem},
    {ui::backgroundCssBox, PreviewInBrowser, previewInBrowser, texts::browserPreviewItem},
    {ui::backgroundCssBox, UndoSettings, undoSettings, texts::undoSettingsItem},
    {ui::backgroundCssBox, FileDropped, openDroppedFile},
    {ui::navigationPreviewButton, Clicked, openNavigationPreview},
    // Every setting of the navigation page, and the code the preview compares them with.
    {ui::allCatsBackgroundPicker, Changed, refreshNavigationPreview},
    {ui::allCatsTextPicker, Changed, refreshNavigationPreview},
    {ui::level1BackgroundPicker, Changed, refreshNavigationPreview},
    {ui::level1TextPicker, Changed, refreshNavigationPreview},
    {ui::level3BackgroundPicker, Changed, refreshNavigationPreview},
    {ui::level1HoverBackgroundPicker, Changed, refreshNavigationPreview},
    {ui::level1HoverTextPicker, Changed, refreshNavigationPreview},
    {ui::allCatsHoverBackgroundPicker, Changed, refreshNavigationPreview},
    {ui::allCatsHoverTextPicker, Changed, refreshNavigationPreview},
    {ui::level2BackgroundPicker, Changed, refreshNavigationPreview},
    {ui::level2TextPicker, Changed, refreshNavigationPreview},
    {ui::level2HoverBackgroundPicker, Changed, refreshNavigationPreview},
    {ui::level2HoverTextPicker, Changed, refreshNavigationPreview},
    {ui::level3TextPicker, Changed, refreshNavigationPreview},
    {ui::level3HoverBackgroundPicker, Changed, refreshNavigationPreview},
    {ui::level3HoverTextPicker, Changed, refreshNavigationPreview},
    {ui::selectedBackgroundPicker, Changed, refreshNavigationPreview},
    {ui::selectedTextPicker, Changed, refreshNavigationPreview},
    {ui::allCatsIconAddressBox, Changed, refreshNavigationPreview},
    {ui::level1IconAddressBox, Changed, refreshNavigationPreview},
    {ui::menuSidePaddingBox, Changed, refreshNavigationPreview},
    {ui::level2BottomSpaceBox, Changed, refreshNavigationPreview},
    {ui::navigationCssBox, Changed, refreshNavigationPreview},
    {ui::shopButton, Clicked, openShopPage, {}, shopPageAddress},
    {ui::shopBanner, LeftButtonDown, openShopPage, {}, shopPageAddress},
    {ui::contactButton, Clicked, openContactPage, {}, contactPageAddress},
    {ui::contactLink, LeftButtonDown, openContactPage, {}, contactPageAddress},
    {ui::forumBanner, LeftButtonDown, openForumPage, {}, forumPageAddress},
    {ui::updateLink, LeftButtonDown, openUpdatePage, {}, updatePageAddress},
};
} // namespace

// The span views the table itself, which has static storage, so it stays valid for the whole run
// and needs no copy.
std::span<const Binding> all() { return table; }

// Looks up through the table-taking find, so lookups here and the span from all() always agree on
// the same bindings.
Handler find(std::string_view control, Event event) { return find(table, control, event); }

} // namespace bindings
