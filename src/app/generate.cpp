// The generate and copy buttons of both pages.
#include "app/handlers.h"

#include "app/navigation.h"
#include "css/background_css.h"
#include "css/nav_css.h"
#include "ui/control_names.h"
#include "ui/texts.h"

#include <string>

namespace {

void copyBoxToClipboard(Form& form, std::string_view box) {
    const std::string text = form.text(box);
    // The confirmation only once the text is really on the clipboard; a
    // clipboard held by another program gets the error, and the box keeps its text.
    if (form.putOnClipboard(text))
        form.showMessage(texts::copyConfirmation, texts::copyConfirmationCaption);
    else
        form.showMessage(texts::copyFailed, texts::copyFailedCaption);
}

} // namespace

void generateNavigationCss(Form& form, std::string_view) {
    // Written once, whole: no event can come between the reads and the write.
    form.setText(ui::navigationCssBox, navigationCss(readNavStyle(form)));
}

void copyNavigationCss(Form& form, std::string_view) { copyBoxToClipboard(form, ui::navigationCssBox); }

void generateBackgroundCss(Form& form, std::string_view) {
    form.setText(ui::backgroundCssBox, backgroundCss(form.text(ui::backgroundAddressBox)));
}

void copyBackgroundCss(Form& form, std::string_view) { copyBoxToClipboard(form, ui::backgroundCssBox); }
