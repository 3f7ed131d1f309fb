// The navigation CSS: twenty-five rules in a fixed order, built from NavStyle.
#pragma once

#include "css/nav_style.h"
#include "platform/form.h"

#include <string>
#include <string_view>

// The whole text from the current slot values: every line ends with CR LF.
std::string buildNavigationCss(Form& form);

// Handlers of the navigation page's generate and copy buttons.
void generateNavigationCss(Form& form, std::string_view control);
void copyNavigationCss(Form& form, std::string_view control);
