// The navigation bar's preview window: what it shows is read from the page
// at each change, like everything else the handlers do.
#include "app/handlers.h"

#include "app/nav_preview.h"
#include "app/navigation.h"
#include "css/contrast.h"
#include "css/reading.h"
#include "ui/control_names.h"
#include "ui/layout.h"
#include "ui/texts.h"

#include <cstdio>
#include <string>

namespace {

std::string labelOf(NavSlot slot) {
    const layout::Control* control = layout::find(slotControl(slot));
    return control ? std::string(layout::nameForScreenReader(*control)) : std::string();
}

bool blank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

} // namespace

std::string ratioText(double ratio) {
    // Cut, not rounded, to one decimal: a pair just under the minimum never
    // reads as if it met it ("4.4:1" for 4.48, not "4.5:1").
    const int tenths = static_cast<int>(ratio * 10.0 + 1e-9);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + ":1";
}

std::string contrastLine(const NavStyle& style) {
    const auto low = lowContrastPairs(style);
    if (low.empty()) return std::string(texts::contrastEnough);
    std::string line(texts::lowContrastBefore);
    for (std::size_t i = 0; i < low.size(); ++i) {
        if (i > 0) line += texts::nameSeparator;
        line += labelOf(low[i].pair.text) + "/" + labelOf(low[i].pair.background) + " " + ratioText(low[i].ratio);
    }
    return line;
}

std::string codeLine(std::string_view code, const NavStyle& style) {
    if (blank(code)) return std::string(texts::codeMissing);
    return std::string(describesExactly(code, style) ? texts::codeCurrent : texts::codeStale);
}

NavigationPreview currentPreview(Form& form) {
    NavigationPreview preview;
    preview.style = readNavStyle(form);
    preview.lines = {codeLine(form.text(ui::navigationCssBox), preview.style), contrastLine(preview.style)};
    return preview;
}

void openNavigationPreview(Form& form, std::string_view) { form.showNavigationPreview(currentPreview(form)); }

void refreshNavigationPreview(Form& form, std::string_view) {
    // Closed, there is nothing to show: the settings are not even read.
    if (form.navigationPreviewOpen()) form.refreshNavigationPreview(currentPreview(form));
}
