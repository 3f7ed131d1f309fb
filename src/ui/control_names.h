// The controls that the program's code addresses, named by what they do. The
// layout names ("按钮1") stay the controls' own names and child-window IDs, as
// the layout table gives them; handlers, bindings and slot tables use these.
#pragma once

namespace ui {

inline constexpr const char* mainWindow = "窗口";
inline constexpr const char* pageTabs = "选择夹1";

// Navigation page: the generator and its output.
inline constexpr const char* generateNavigationButton = "按钮1";
inline constexpr const char* copyNavigationButton = "按钮2";
inline constexpr const char* navigationCssBox = "编辑框1";
// What the output box's commands did (set from code, save, open).
inline constexpr const char* navigationStatusLine = "透明标签37";
// Opens the preview window of the whole navigation bar.
inline constexpr const char* navigationPreviewButton = "按钮7";

// Navigation page: the style settings.
inline constexpr const char* allCatsBackgroundPicker = "颜色选择器1";
inline constexpr const char* allCatsTextPicker = "颜色选择器2";
inline constexpr const char* level1BackgroundPicker = "颜色选择器3";
inline constexpr const char* level1TextPicker = "颜色选择器4";
inline constexpr const char* level3BackgroundPicker = "颜色选择器5";
inline constexpr const char* level1HoverBackgroundPicker = "颜色选择器6";
inline constexpr const char* level1HoverTextPicker = "颜色选择器7";
inline constexpr const char* allCatsHoverBackgroundPicker = "颜色选择器8";
inline constexpr const char* allCatsHoverTextPicker = "颜色选择器9";
inline constexpr const char* level2BackgroundPicker = "颜色选择器10";
inline constexpr const char* level2TextPicker = "颜色选择器11";
inline constexpr const char* level2HoverBackgroundPicker = "颜色选择器12";
inline constexpr const char* level2HoverTextPicker = "颜色选择器13";
inline constexpr const char* level3TextPicker = "颜色选择器14";
inline constexpr const char* level3HoverBackgroundPicker = "颜色选择器15";
inline constexpr const char* level3HoverTextPicker = "颜色选择器16";
inline constexpr const char* selectedBackgroundPicker = "颜色选择器17";
inline constexpr const char* selectedTextPicker = "颜色选择器18";
inline constexpr const char* allCatsIconAddressBox = "编辑框2";
inline constexpr const char* level1IconAddressBox = "编辑框3";
inline constexpr const char* menuSidePaddingBox = "编辑框4";
inline constexpr const char* level2BottomSpaceBox = "编辑框5";

// Navigation page: the preview tiles and the labels on them.
inline constexpr const char* allCatsPreviewTile = "外形框1";
inline constexpr const char* level1PreviewTile = "外形框2";
inline constexpr const char* level2PreviewTile = "外形框4";
inline constexpr const char* level3PreviewTile = "外形框5";
inline constexpr const char* allCatsPreviewLabel = "透明标签23";
inline constexpr const char* level1PreviewLabel = "透明标签24";
inline constexpr const char* level2PreviewLabel = "透明标签25";
inline constexpr const char* level3PreviewLabel = "透明标签26";

// Background page.
inline constexpr const char* backgroundAddressBox = "编辑框6";
inline constexpr const char* backgroundCssBox = "编辑框7";
inline constexpr const char* generateBackgroundButton = "按钮5";
inline constexpr const char* copyBackgroundButton = "按钮6";
inline constexpr const char* backgroundStatusLine = "透明标签38";

// Links to the author's pages.
inline constexpr const char* shopButton = "按钮3";
inline constexpr const char* contactButton = "按钮4";
inline constexpr const char* updateLink = "透明标签29";
inline constexpr const char* contactLink = "透明标签36";
inline constexpr const char* forumBanner = "图片框5";
inline constexpr const char* shopBanner = "图片框4";

} // namespace ui
