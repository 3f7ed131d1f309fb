// The fixed-background rule of the second page.
#pragma once

#include "platform/form.h"

#include <string>
#include <string_view>

std::string backgroundCss(std::string_view pictureAddress);

// Handlers of the background page's generate and copy buttons.
void generateBackgroundCss(Form& form, std::string_view control);
void copyBackgroundCss(Form& form, std::string_view control);
