#include "app/bindings.h"

#include "app/app.h"
#include "app/handlers.h"
#include "ui/control_names.h"
#include "ui/texts.h"

namespace bindings {

namespace {
using enum Event;
// A box's commands are listed on its menu in this order.
constexpr Binding table[] = {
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
    {ui::navigationCssBox, UndoSettings, undoSettings, texts::undoSettingsItem},
    {ui::navigationCssBox, FileDropped, openDroppedFile},
    {ui::backgroundCssBox, SetFromCode, setSettingsFromCode, texts::setFromCodeItem},
    {ui::backgroundCssBox, SaveToFile, saveCodeToFile, texts::saveToFileItem},
    {ui::backgroundCssBox, OpenFromFile, openCodeFromFile, texts::openFromFileItem},
    {ui::backgroundCssBox, UndoSettings, undoSettings, texts::undoSettingsItem},
    {ui::backgroundCssBox, FileDropped, openDroppedFile},
    {ui::shopButton, Clicked, openShopPage},
    {ui::shopBanner, LeftButtonDown, openShopPage},
    {ui::contactButton, Clicked, openContactPage},
    {ui::contactLink, LeftButtonDown, openContactPage},
    {ui::forumBanner, LeftButtonDown, openForumPage},
    {ui::updateLink, LeftButtonDown, openUpdatePage},
};
} // namespace

std::span<const Binding> all() { return table; }

Handler find(std::string_view control, Event event) { return find(table, control, event); }

} // namespace bindings
