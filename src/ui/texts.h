// The program's own messages to the user, in one place. The runtime's error
// boxes (a missing library function, a failed start) keep theirs beside the code.
#pragma once

#include <string_view>

namespace texts {

// The copy buttons: the text is on the clipboard.
inline constexpr std::string_view copyConfirmation = "复制成功,ctrl+v粘贴即可.";
inline constexpr std::string_view copyConfirmationCaption = "恭喜";
// The copy buttons and the colour picker's copy command: another program holds the clipboard.
inline constexpr std::string_view copyFailed = "复制失败：剪贴板正被其他程序占用，请稍后再试。";
inline constexpr std::string_view copyFailedCaption = "错误";

// The output boxes' commands, said in the status line beside the box. A
// count goes between the two parts of a count text; names are joined with
// nameSeparator; a file is named between the quotes of the file texts.
inline constexpr std::string_view setCountBefore = "已设置";
inline constexpr std::string_view setCountAfter = "项";
inline constexpr std::string_view unrecognisedCountBefore = "，";
inline constexpr std::string_view unrecognisedCountAfter = "项未能识别：";
inline constexpr std::string_view conflictingBefore = "；";
inline constexpr std::string_view conflictingAfter = "在代码中前后不一致，已按第一处设置";
inline constexpr std::string_view nameSeparator = "、";
inline constexpr std::string_view noSettingInCode = "这段代码里没有可识别的设置";
inline constexpr std::string_view settingsUndone = "已撤消设置，各项恢复原样";
inline constexpr std::string_view savedBefore = "已保存到“";
inline constexpr std::string_view savedAfter = "”";
inline constexpr std::string_view saveFailedBefore = "未能保存：无法写入“";
inline constexpr std::string_view saveFailedAfter = "”";
inline constexpr std::string_view fileTooLargeAfter = "”超过16 MB，未打开";
inline constexpr std::string_view fileNotTextAfter = "”不是文本文件，未打开";
inline constexpr std::string_view fileLockedAfter = "”正被其他程序占用，未打开";
inline constexpr std::string_view fileUnreadableAfter = "”无法读取，未打开";
inline constexpr std::string_view fileBefore = "“";

// The file dialogs of the output boxes.
inline constexpr std::string_view saveDialogTitle = "保存到文件";
inline constexpr std::string_view openDialogTitle = "从文件打开";
inline constexpr std::string_view cssFiles = "CSS 文件 (*.css)";
inline constexpr std::string_view textFiles = "文本文件 (*.txt)";
inline constexpr std::string_view allFiles = "所有文件 (*.*)";

// The colour pickers: the balloon beside a picker when a paste or the
// eyedropper changed nothing, the items of its menus, and the box shown when
// the system's colour dialog cannot be opened.
inline constexpr std::string_view transparentColourPasted = "不支持透明颜色";
inline constexpr std::string_view noColourOnClipboard = "剪贴板里没有颜色代码";
inline constexpr std::string_view screenUnreadable = "无法读取屏幕画面，颜色未改变";
inline constexpr std::string_view copyCodeItem = "复制颜色代码";
inline constexpr std::string_view pasteCodeItem = "粘贴颜色代码";
inline constexpr std::string_view fromScreenItem = "屏幕取色";
inline constexpr std::string_view moreColoursItem = "其它颜色...";
inline constexpr std::string_view colourDialogUnavailable = "无法打开颜色对话框：系统的 comdlg32.dll 无法载入。颜色未改变。";

} // namespace texts
