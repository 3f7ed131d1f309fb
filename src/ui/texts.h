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

} // namespace texts
