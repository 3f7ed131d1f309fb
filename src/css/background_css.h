// The fixed-background rule of the second page.
#pragma once

#include <string>
#include <string_view>

// One line with no line end; the address goes in as typed.
std::string backgroundCss(std::string_view pictureAddress);
