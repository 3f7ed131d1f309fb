// The handlers of the window's controls, as the binding table names them. Each
// gets the form and the name of the control whose event fired, reads the
// controls it needs through the port, and writes its result back there.
#pragma once

#include "platform/form.h"

#include <string_view>

// Navigation page (generate.cpp).
void generateNavigationCss(Form& form, std::string_view control);
void copyNavigationCss(Form& form, std::string_view control);
// Background page (generate.cpp).
void generateBackgroundCss(Form& form, std::string_view control);
void copyBackgroundCss(Form& form, std::string_view control);

// The output boxes' commands (kept.cpp): the page's settings from the code in
// the box, saved to and opened from a file, and put back as they were.
void setSettingsFromCode(Form& form, std::string_view box);
void saveCodeToFile(Form& form, std::string_view box);
void openCodeFromFile(Form& form, std::string_view box);
void openDroppedFile(Form& form, std::string_view box);
void undoSettings(Form& form, std::string_view box);

// "在浏览器中预览" (browser_preview.cpp): the box's code on a page of its
// own, opened in the user's browser.
void previewInBrowser(Form& form, std::string_view box);

// The preview tiles (preview.cpp). Mouse moved over bare window area: every
// tile back to its normal pair; over a tile: that tile to its mouse-over pair.
void resetPreviewTiles(Form& form, std::string_view control);
void highlightPreviewTile(Form& form, std::string_view tile);

// The navigation bar's preview window (nav_preview.cpp): opened by its button,
// refreshed at every change of a setting or of the output box while open.
void openNavigationPreview(Form& form, std::string_view control);
void refreshNavigationPreview(Form& form, std::string_view control);

// The links to the author's pages (links.cpp).
void openShopPage(Form& form, std::string_view control);
void openContactPage(Form& form, std::string_view control);
void openForumPage(Form& form, std::string_view control);
void openUpdatePage(Form& form, std::string_view control);
