/*
 * Checks that every link control in the binding table opens its address through one ShellExecuteA
 * call, and that each address constant keeps a fixed shape. The first test compares the table's
 * `opens` field with a hand-written case list, then runs each bound handler on a fresh
 * host::HostForm and inspects the single recorded call. The second matches each address constant
 * against a regular expression.
 */
#include "env/links.h"

#include "platform/host/host_form.h"
#include "app/bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>

TEST(Links, EachBoundControlOpensItsAddressThroughTheShell) {
    using bindings::Event;
    // Written out here, so an address that changed or went to the wrong control shows.
    const char* const shop = "http://tamsolen-studio.tmall.com";
    const char* const contact = "http://wpa.qq.com/msgrd?v=3&uin=2875310496&site=qq&menu=yes";
    const char* const forum = "http://www.tamsolen-shejibbs.com";
    const char* const update = "http://pan.baidu.com/share/link?shareid=3791520846&uk=2718305947&third=15";
    // Each case is a control name with its event and the address its handler must open.
    struct Case {
        const char* control;
        Event event;
        const char* address;
    };
    // The shop and contact addresses are each reached from two controls; the forum and update
    // addresses from one control each.
    const Case cases[] = {
        {"按钮3", Event::Clicked, shop},          {"图片框4", Event::LeftButtonDown, shop},
        {"按钮4", Event::Clicked, contact},       {"透明标签36", Event::LeftButtonDown, contact},
        {"图片框5", Event::LeftButtonDown, forum}, {"透明标签29", Event::LeftButtonDown, update},
    };
    // The address a row names for a screen reader is the one its handler
    // opens, and only these rows name one.
    size_t rowsNamingAnAddress = 0;
    for (const bindings::Binding& row : bindings::all()) {
        // A row with an empty `opens` names no address and is not counted.
        if (row.opens.empty()) continue;
        ++rowsNamingAnAddress;
        // A row matches a case only when both control and event agree, so the same control under
        // another event is not taken as a link.
        const Case* c = std::find_if(std::begin(cases), std::end(cases),
                                     [&](const Case& k) { return row.control == k.control && row.event == k.event; });
        ASSERT_NE(c, std::end(cases)) << row.control << " names an address but is no link";
        EXPECT_EQ(row.opens, c->address) << c->control;
    }
    // Equal counts mean the table names an address on exactly as many rows as there are cases.
    EXPECT_EQ(rowsNamingAnAddress, std::size(cases));
    for (const Case& c : cases) {
        // Each case gets a fresh form, so `calls` and `journal` hold only this handler's call.
        host::HostForm form;
        bindings::Handler handler = bindings::find(c.control, c.event);
        ASSERT_NE(handler, nullptr) << c.control;
        handler(form, c.control);
        ASSERT_EQ(form.calls.size(), 1u) << c.control;
        const host::LibraryCall& call = form.calls[0];
        EXPECT_EQ(call.library, "") << c.control; // the runtime's default system libraries
        EXPECT_EQ(call.function, "ShellExecuteA");
        using K = ArgumentKind;
        // These are ShellExecuteA's six parameters: window handle, verb, file, parameters and
        // directory as texts, then the show command.
        EXPECT_EQ(call.kinds, (std::vector<K>{K::Number, K::Text, K::Text, K::Text, K::Text, K::Number}));
        EXPECT_EQ(call.convention, CallingConvention::System);
        ASSERT_EQ(call.args.size(), 6u);
        // The window handle passed is 0.
        EXPECT_EQ(call.args[0], 0u);
        EXPECT_EQ(call.texts[1], "open");
        EXPECT_EQ(call.texts[2], std::string(c.address)) << c.control;
        // Parameters and directory are passed as empty texts, not null, since a null text would be
        // recorded as std::nullopt.
        EXPECT_EQ(call.texts[3], "");
        EXPECT_EQ(call.texts[4], "");
        // The show command is 1, the Windows value for showing a window normally.
        EXPECT_EQ(call.args[5], 1u);
        // The journal shows one call with an empty library name and no "unresolved" suffix.
        EXPECT_EQ(form.journal, std::vector<std::string>{"call !ShellExecuteA"}) << c.control;
    }
}

// Each pattern pins the scheme and the host, and for the two query addresses the exact parameter
// order; the contact number must start with a nonzero digit and have at least five digits.
TEST(Links, AddressesHaveTheirFixedForm) {
    EXPECT_TRUE(std::regex_match(shopPageAddress, std::regex(R"(http://[a-z0-9.-]+\.tmall\.com)"))) << shopPageAddress;
    EXPECT_TRUE(std::regex_match(forumPageAddress, std::regex(R"(http://[a-z0-9.-]+\.[a-z]+)"))) << forumPageAddress;
    EXPECT_TRUE(std::regex_match(contactPageAddress,
                                 std::regex(R"(http://wpa\.qq\.com/msgrd\?v=3&uin=[1-9][0-9]{4,}&site=qq&menu=yes)")))
        << contactPageAddress;
    EXPECT_TRUE(std::regex_match(updatePageAddress,
                                 std::regex(R"(http://pan\.baidu\.com/share/link\?shareid=[0-9]+&uk=[0-9]+&third=15)")))
        << updatePageAddress;
}
