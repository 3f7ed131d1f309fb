/*
 * Drives the two copy buttons through their bound click handlers on a host form, then checks the
 * clipboard, the messages shown and the box text. Each test walks copyButtons, which pairs each
 * button with the box it copies. A fresh HostForm for each case keeps the clipboard and the
 * message record of one case out of the next.
 */
#include "ui/texts.h"

#include "app/bindings.h"
#include "platform/host/host_form.h"

#include <gtest/gtest.h>

namespace {

struct CopyButton {
    const char* button;
    const char* box;
};
constexpr CopyButton copyButtons[] = {{"按钮2", "编辑框1"}, {"按钮6", "编辑框7"}};

void click(host::HostForm& form, const char* button) {
    bindings::find(button, bindings::Event::Clicked)(form, button);
}

// These are built from the same texts the handlers use, so the comparisons check which message
// appeared, and the literal checks at the end of each test pin the wording itself.
const host::Message confirmation{std::string(texts::copyConfirmation), std::string(texts::copyConfirmationCaption)};
const host::Message failure{std::string(texts::copyFailed), std::string(texts::copyFailedCaption)};

} // namespace

TEST(Copy, TextIsOnTheClipboardBeforeTheConfirmationShows) {
    for (const CopyButton& b : copyButtons) {
        for (const char* text : {".a{b:#000000;}\r\n编辑过的\r\n", ""}) {
            host::HostForm form;
            form.setBoxText(b.box, text);
            std::optional<std::string> clipboardWhileShown;
            // The hook runs while the message is up, so recording the clipboard there proves the
            // text was placed before the confirmation appeared, even when the text is empty.
            form.whileMessageShown = [&](const host::Message&) { clipboardWhileShown = form.clipboard; };
            click(form, b.button);
            EXPECT_EQ(clipboardWhileShown, text) << b.button;
            EXPECT_EQ(form.clipboard, text) << b.button;
            EXPECT_EQ(form.messages, std::vector<host::Message>{confirmation}) << b.button;
            EXPECT_EQ(form.boxText(b.box), text) << b.button;
        }
    }
    EXPECT_EQ(confirmation.text, "复制成功,ctrl+v粘贴即可.");
    EXPECT_EQ(confirmation.caption, "恭喜");
}

// When the clipboard refuses, what it already held stays there, only the error message is shown,
// and no confirmation follows it.
TEST(Copy, RefusedClipboardShowsTheErrorAndClaimsNothing) {
    for (const CopyButton& b : copyButtons) {
        host::HostForm form;
        form.setBoxText(b.box, "body{}");
        form.clipboard = "held by another program";
        form.clipboardRefuses = true;
        click(form, b.button);
        EXPECT_EQ(form.clipboard, "held by another program") << b.button;
        EXPECT_EQ(form.messages, std::vector<host::Message>{failure}) << b.button;
        EXPECT_EQ(form.boxText(b.box), "body{}") << b.button;
    }
    EXPECT_EQ(failure.text, "复制失败：剪贴板正被其他程序占用，请稍后再试。");
    EXPECT_EQ(failure.caption, "错误");
}

// The effect log may hold only the clipboard write and the message, which shows that copying
// leaves every control as it was.
TEST(Copy, WritesNoControl) {
    for (const CopyButton& b : copyButtons) {
        host::HostForm form;
        click(form, b.button);
        EXPECT_EQ(form.effects(), (std::vector<std::string>{"putOnClipboard", "showMessage 恭喜: 复制成功,ctrl+v粘贴即可."}))
            << b.button;
    }
}
