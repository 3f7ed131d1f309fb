// The navigation CSS: twenty-five rules in a fixed order, built from a NavStyle.
#pragma once

#include "css/nav_style.h"

#include <string>

// The whole text: every line ends with CR LF. Text slots go in as typed.
std::string navigationCss(const NavStyle& style);
