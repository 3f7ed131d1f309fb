// Reading a style back from the CSS the program wrote, whatever was done to the
// text on the way (line ends, blanks, order, rules added in between).
#pragma once

#include "css/nav_style.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What went wrong with one setting. A missing or unreadable setting is left as
// it was; a conflicting one takes the value of the first rule that carries it.
enum class ReadProblem { missing, unreadable, conflicting };

struct SettingProblem {
    NavSlot slot;
    ReadProblem problem;
};

struct NavReading {
    NavStyle style;                          // the slots read; the others black or empty
    std::array<bool, navSlotCount> found{};  // which slots were read (a conflicting one too)
    std::vector<SettingProblem> problems;    // in slot order

    std::size_t foundCount() const;
};

// Every setting the text carries. Nothing found means the text holds no setting.
NavReading readNavigationCss(std::string_view css);

// The address of the fixed-background rule, exactly as it was written; none
// when the text holds no such rule.
std::optional<std::string> readBackgroundCss(std::string_view css);

// True when the text reads back to exactly this style: every setting found,
// none given twice differently, each equal to the style's. Code the user
// edited by hand counts by what it says, not by how it was written.
bool describesExactly(std::string_view css, const NavStyle& style);
