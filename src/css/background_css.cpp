#include "css/background_css.h"

namespace {
constexpr std::string_view ruleStart = "body{background-image:url(";
constexpr std::string_view ruleEnd =
    ");background-repeat:no-repeat;background-position:center;background-attachment:fixed;}";
} // namespace

std::string backgroundCss(std::string_view pictureAddress) {
    // The address goes in as typed: no trimming, quoting or escaping.
    std::string css;
    css.reserve(ruleStart.size() + pictureAddress.size() + ruleEnd.size());
    css += ruleStart;
    css += pictureAddress;
    css += ruleEnd;
    return css;
}
