// The sixty skins the program carries, and the engine image beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "skin_data.h"
#include "skin_format.h"

namespace {

TEST(SkinTable, EverySkinParsesWithItsSizeAndMagic)
{
    std::set<std::string> names;
    for (int n = 1; n <= 60; ++n) {
        SCOPED_TRACE(n);
        auto s = skinData::skin(n);
        // The size the skin's own header gives (the generator's table is the one
        // source of the sizes), and the table entry holds exactly that much.
        ASSERT_GE(s.size(), std::size_t(12));
        const std::size_t declared = s[8] | s[9] << 8 | s[10] << 16 | std::size_t(s[11]) << 24;
        ASSERT_EQ(s.size(), declared);
        EXPECT_EQ(std::memcmp(s.data(), ".SHE", 4), 0);
        skinFormat::Skin skin;
        ASSERT_EQ(skinFormat::parse(s.data(), s.size(), skin), skinFormat::Error::ok);
        names.insert(skin.name);
    }
    EXPECT_EQ(names.size(), 58u);  // the two shared entries repeat a name
}

TEST(SkinTable, SharedEntriesAreStoredOnceAndTheRestAreDistinct)
{
    EXPECT_EQ(skinData::skin(35), skinData::skin(2));
    EXPECT_EQ(skinData::skin(48), skinData::skin(18));
    EXPECT_EQ(skinData::storedOffset(35), skinData::storedOffset(2));
    EXPECT_EQ(skinData::storedOffset(48), skinData::storedOffset(18));

    std::set<std::vector<std::uint8_t>> distinct;
    std::set<std::size_t> stored;
    std::size_t total = 0;
    for (int n = 1; n <= 60; ++n) {
        distinct.insert(skinData::skin(n));
        if (stored.insert(skinData::storedOffset(n)).second) total += skinData::skin(n).size();
    }
    EXPECT_EQ(distinct.size(), 58u);
    EXPECT_EQ(stored.size(), 58u);
    EXPECT_EQ(total, 1118368u);
}

TEST(SkinTable, NumbersOutsideTheTableAreEmpty)
{
    for (int n : {0, -1, 61, 1000, -2147483647 - 1}) EXPECT_TRUE(skinData::skin(n).empty()) << n;
}

// The start-up skin: a coloured caption and a tinted face, plainly not the system grey.
TEST(SkinTable, SkinSeventeenIsColourful)
{
    auto s = skinData::skin(17);
    skinFormat::Skin skin;
    ASSERT_EQ(skinFormat::parse(s.data(), s.size(), skin), skinFormat::Error::ok);
    auto channels = [](std::uint32_t c) { return std::vector<int>{int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255)}; };
    auto spread = [&](std::uint32_t c) {
        auto v = channels(c);
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    EXPECT_GT(spread(skin.colours[skinFormat::captionActiveStart]), 60);
    EXPECT_GT(spread(skin.colours[skinFormat::captionActiveEnd]), 60);
    std::uint32_t face = skin.colours[skinFormat::face];
    EXPECT_GT(spread(face), 4);
    EXPECT_NE(face, 0xC0C0C0u);
    EXPECT_NE(face, 0xD8E9ECu);
    EXPECT_NE(face, 0xF0F0F0u);
}

TEST(EngineImage, HasItsFixedSizeAndStartsWithMz)
{
    auto image = skinData::engineImage();
    ASSERT_EQ(image.size(), skinData::engineImageSize);
    EXPECT_EQ(image[0], 'M');
    EXPECT_EQ(image[1], 'Z');
    // Embedded with its byte count: NUL bytes inside do not cut it short.
    EXPECT_NE(std::find(image.begin(), image.end(), 0), image.end());
    EXPECT_EQ(image.back(), 0);
}

} // namespace
