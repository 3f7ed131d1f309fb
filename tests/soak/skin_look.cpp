#include "skin_look.h"

#include "driver.h"
#include "skin_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace skinLook {

const skinFormat::Skin& skin17() {
    static const skinFormat::Skin skin = [] {
        const std::vector<std::uint8_t> bytes = skinData::skin(17);
        skinFormat::Skin parsed;
        EXPECT_EQ(skinFormat::parse(bytes.data(), bytes.size(), parsed), skinFormat::Error::ok);
        return parsed;
    }();
    return skin;
}

COLORREF captionPixel(HWND topLevel) {
    RECT r = driver::screenRect(topLevel);
    int frame = GetSystemMetrics(SM_CYFIXEDFRAME);
    return driver::pixel(r.left + (r.right - r.left) * 3 / 4, r.top + frame + 3);
}

bool betweenInEachChannel(COLORREF c, COLORREF a, COLORREF b, int slack) {
    auto inRange = [&](int v, int x, int y) { return v >= std::min(x, y) - slack && v <= std::max(x, y) + slack; };
    return inRange(GetRValue(c), GetRValue(a), GetRValue(b)) && inRange(GetGValue(c), GetGValue(a), GetGValue(b)) &&
           inRange(GetBValue(c), GetBValue(a), GetBValue(b));
}

bool captionInSkin17(HWND topLevel, int slack) {
    const skinFormat::Skin& skin = skin17();
    return betweenInEachChannel(captionPixel(topLevel), skin.colours[skinFormat::captionActiveStart],
                                skin.colours[skinFormat::captionActiveEnd], slack);
}

::testing::AssertionResult textIn(const RECT& screen, COLORREF ink, COLORREF ground) {
    driver::Snapshot shot(screen);
    auto apart = [](COLORREF a, COLORREF b) {
        return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                         std::abs(GetBValue(a) - GetBValue(b))});
    };
    COLORREF farthest = ground;
    int strokes = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const COLORREF p = shot.at(x, y);
            if (apart(p, ground) > apart(farthest, ground)) farthest = p;
            if (apart(p, ink) <= 12) ++strokes;
        }
    if (apart(farthest, ink) <= 12 && strokes >= 3) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "the pixel farthest from the ground " << ground << " is "
                                         << farthest << ", " << std::dec << strokes << " pixels within 12 of "
                                         << std::hex << ink;
}

void expectSkinnedFromUserFolder(const driver::App& app, const prefix::UserSkinFolder& user,
                                 const std::wstring& handedSkinPath) {
    EXPECT_EQ(prefix::readFile(user.engine().c_str()), driver::programEngineImage());
    EXPECT_EQ(prefix::readFile(user.skin().c_str()), skinData::skin(17));
    const std::vector<std::wstring> loaded = driver::modulePaths(app.processId(), L"velmora.dll");
    EXPECT_TRUE(std::any_of(loaded.begin(), loaded.end(),
                            [&](const std::wstring& p) { return lstrcmpiW(p.c_str(), user.engine().c_str()) == 0; }))
        << "the engine was not loaded from " << driver::narrow(user.engine());
    const std::wstring handed = handedSkinPath.empty() ? user.skin() : handedSkinPath;
    EXPECT_EQ(app.countInTrace("skin-per-user " + driver::narrow(handed)), 1) << driver::narrow(handed);
    driver::activate(app.window());
    driver::settle(300);
    EXPECT_TRUE(captionInSkin17(app.window(), 24)) << std::hex << captionPixel(app.window());
}

} // namespace skinLook
