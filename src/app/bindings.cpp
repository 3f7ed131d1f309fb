#include "app/bindings.h"

#include "app/app.h"
#include "app/handlers.h"
#include "ui/control_names.h"

namespace bindings {

namespace {
using enum Event;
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
    {ui::navigationCssBox, SetFromCode, setSettingsFromCode},
    {ui::navigationCssBox, SaveToFile, saveCodeToFile},
    {ui::navigationCssBox, OpenFromFile, openCodeFromFile},
    {ui::navigationCssBox, UndoSettings, undoSettings},
    {ui::navigationCssBox, FileDropped, openDroppedFile},
    {ui::backgroundCssBox, SetFromCode, setSettingsFromCode},
    {ui::backgroundCssBox, SaveToFile, saveCodeToFile},
    {ui::backgroundCssBox, OpenFromFile, openCodeFromFile},
    {ui::backgroundCssBox, UndoSettings, undoSettings},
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

Handler find(std::string_view control, Event event) {
    for (const Binding& b : table)
        if (b.event == event && control == b.control) return b.handler;
    return nullptr;
}

} // namespace bindings
