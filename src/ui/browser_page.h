// The page "在浏览器中预览" writes for an output box: the box's code as a
// stylesheet file of its own beside a page that links it. The navigation
// page holds the shop's navigation module as the rules address it, with the
// preview window's sample names, and the script that lights its parts under
// the pointer as the shop's own pages do; the background page is shop-like
// content three screens long, to be scrolled over the fixed picture.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace browserpage {

enum class Kind { navigation, background };

// The program's own folder under the user's temporary folder.
inline constexpr std::string_view folderName = "quorvel-preview";

// One file of the page, by its name in the folder.
struct File {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The stylesheet first: the page is written after it, so a page found in the
// folder always finds the stylesheet it names.
struct Files {
    File stylesheet;
    File page;
};

// The page and its stylesheet for the code. The code goes into the
// stylesheet as it stands, after the UTF-8 mark; the page never holds it, so
// nothing in it can end the page's markup or run script there.
Files make(Kind kind, std::string_view code);

// The base stylesheet of the navigation page: the module's sizes and what
// opens under the pointer, no colour.
std::string navigationBaseStyle();
// The script that adds and removes the hover classes as the pointer moves.
std::string hoverScript();

// The file's address for the shell and the browser: "file:///C:/..." with
// forward slashes, every byte outside the unreserved ASCII characters and
// the path's own ":" and "/" percent-encoded (UTF-8), so any folder name
// passes through an ANSI call whole.
std::string fileAddress(std::string_view windowsPath);

} // namespace browserpage
