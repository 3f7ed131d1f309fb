// A handler that names a control that does not exist, or uses a property of
// another kind, fails loudly in the in-memory form: the same check the Win32
// runtime answers with its fatal-error box.
#include "platform/host/host_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

TEST(PortCheck, AWrongControlNameOrKindFailsLoudlyNamingTheControl) {
    struct Case {
        const char* what;
        std::function<void(Form&)> use;
        const char* message;
    };
    const Case cases[] = {
        {"a text of a button", [](Form& f) { f.text("按钮1"); }, "控件“按钮1”是Button，没有EditBox的属性"},
        {"a colour of an edit box", [](Form& f) { f.colour("编辑框1"); }, "控件“编辑框1”是EditBox，没有ColorPicker的属性"},
        {"a tile colour on a label", [](Form& f) { f.setBackColour("透明标签23", 0); },
         "控件“透明标签23”是TransLabel，没有ShapeBox的属性"},
        {"a label colour on a tile", [](Form& f) { f.setTextColour("外形框1", 0); },
         "控件“外形框1”是ShapeBox，没有TransLabel的属性"},
        {"a control that does not exist", [](Form& f) { f.setText("编辑框99", "x"); }, "没有名为“编辑框99”的控件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::HostForm form;
        try {
            c.use(form);
            ADD_FAILURE() << "no failure";
        } catch (const host::PortMisuse& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The right kind passes the same check.
    host::HostForm form;
    EXPECT_NO_THROW(form.setText("编辑框1", "x"));
    EXPECT_EQ(form.text("编辑框1"), "x");
}
