// The four preview tiles of the navigation page.
#include "app/handlers.h"

#include "app/navigation.h"
#include "ui/control_names.h"

namespace {

struct Tile {
    const char* tile;
    const char* label;
    NavSlot background, text, hoverBackground, hoverText;
};

using enum NavSlot;
// In the order the reset works through them.
constexpr Tile tiles[] = {
    {ui::allCatsPreviewTile, ui::allCatsPreviewLabel, allCatsBackground, allCatsText, allCatsHoverBackground, allCatsHoverText},
    {ui::level1PreviewTile, ui::level1PreviewLabel, level1Background, level1Text, level1HoverBackground, level1HoverText},
    {ui::level2PreviewTile, ui::level2PreviewLabel, level2Background, level2Text, level2HoverBackground, level2HoverText},
    {ui::level3PreviewTile, ui::level3PreviewLabel, level3Background, level3Text, level3HoverBackground, level3HoverText},
};

// Each write right after its read: the pickers are the only store of the colours.
void show(Form& form, const Tile& t, NavSlot background, NavSlot text) {
    form.setBackColour(t.tile, form.colour(slotControl(background)));
    form.setTextColour(t.label, form.colour(slotControl(text)));
}

} // namespace

void resetPreviewTiles(Form& form, std::string_view) {
    for (const Tile& t : tiles) show(form, t, t.background, t.text);
}

void highlightPreviewTile(Form& form, std::string_view tile) {
    for (const Tile& t : tiles)
        if (tile == t.tile) show(form, t, t.hoverBackground, t.hoverText);
}
