// "在浏览器中预览": the box's code, exactly as it stands, on a page of its own
// in the program's private folder, opened by the shell as the links are.
#include "app/handlers.h"

#include "env/links.h"
#include "ui/browser_page.h"
#include "ui/control_names.h"
#include "ui/texts.h"

#include <string>

void previewInBrowser(Form& form, std::string_view box) {
    const browserpage::Kind kind =
        box == ui::navigationCssBox ? browserpage::Kind::navigation : browserpage::Kind::background;
    const std::optional<std::string> folder = form.privateTempFolder(browserpage::folderName);
    if (!folder) {
        form.showMessage(texts::pageFolderUnsafe, texts::errorCaption);
        return;
    }
    const browserpage::Files files = browserpage::make(kind, form.text(box));
    const std::string page = *folder + "\\" + files.page.name;
    for (const browserpage::File* file : {&files.stylesheet, &files.page}) {
        const std::string path = *folder + "\\" + file->name;
        if (!form.writeFile(path, file->bytes)) {
            form.showMessage(std::string(texts::pageNotWrittenBefore) + path + std::string(texts::pageNotWrittenAfter),
                             texts::errorCaption);
            return;
        }
    }
    if (!openThroughShell(form, browserpage::fileAddress(page)))
        form.showMessage(std::string(texts::noBrowserBefore) + page + std::string(texts::noBrowserAfter),
                         texts::errorCaption);
}
