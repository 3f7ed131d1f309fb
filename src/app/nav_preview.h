// What the navigation bar's preview shows below the bar, from the settings.
#pragma once

#include "css/nav_style.h"
#include "platform/form.h"

#include <string>
#include <string_view>

// A contrast ratio as the line gives it: one decimal, cut ("4.4:1").
std::string ratioText(double ratio);
// "对比度不足：" with each pair under the minimum by its labels and ratio, or
// that every pair is readable.
std::string contrastLine(const NavStyle& style);
// Whether the output box's code is what the settings make now (read back, so
// hand edits count), stale, or not there at all.
std::string codeLine(std::string_view code, const NavStyle& style);
// The style and the lines, as the page holds them now.
NavigationPreview currentPreview(Form& form);
