// The program's own messages to the user, in one place. What the fatal-error
// box says went wrong (a missing library function, a failed start) is put
// together beside the code that fails; its frame is here.
#pragma once

#include "base/text_file.h"

#include <cstddef>
#include <string_view>

namespace texts {

// The caption of every box that reports an error.
inline constexpr std::string_view errorCaption = "错误";
// The caption of a box that only tells the user what to do instead.
inline constexpr std::string_view hintCaption = "提示";

// The fatal-error box: the frame around what went wrong, and the one failure
// the runtime itself names (memory ran out).
inline constexpr std::string_view fatalErrorBefore = "运行时出错!\n\n错误信息：";
inline constexpr std::string_view outOfMemory = "分配内存失败!";

// The copy buttons: the text is on the clipboard.
inline constexpr std::string_view copyConfirmation = "复制成功,ctrl+v粘贴即可.";
inline constexpr std::string_view copyConfirmationCaption = "恭喜";
// The copy buttons and the colour picker's copy command: another program holds the clipboard.
inline constexpr std::string_view copyFailed = "复制失败：剪贴板正被其他程序占用，请稍后再试。";
inline constexpr std::string_view copyFailedCaption = errorCaption;

// True when the text gives that many bytes as whole megabytes ("16 MB"), not
// as part of a larger number: a size written into a message is checked
// against the figure the program applies.
constexpr bool namesMegabytes(std::string_view text, std::size_t bytes) {
    constexpr std::size_t megabyte = 1024 * 1024;
    if (bytes == 0 || bytes % megabyte != 0) return false;
    char said[24] = {};
    std::size_t length = 0;
    for (std::size_t m = bytes / megabyte; m > 0; m /= 10) ++length;
    std::size_t i = length;
    for (std::size_t m = bytes / megabyte; m > 0; m /= 10) said[--i] = static_cast<char>('0' + m % 10);
    for (char c : std::string_view(" MB")) said[length++] = c;
    const std::size_t at = text.find(std::string_view(said, length));
    return at != std::string_view::npos && (at == 0 || text[at - 1] < '0' || text[at - 1] > '9');
}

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
static_assert(namesMegabytes(fileTooLargeAfter, textFile::largestSize), "the text names the limit files are read to");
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
// Said in an error box: the dialogs could not be shown at all, or failed.
inline constexpr std::string_view fileDialogUnavailable = "无法打开文件对话框：系统的 comdlg32.dll 无法载入。";
inline constexpr std::string_view fileDialogFailed = "文件对话框出错，未能选择文件。";
// A file dropped on a page without an output box: the captions of the two
// pages that take one go between the parts, in page order.
inline constexpr std::string_view dropOnOtherPageBefore = "这一页不能打开文件。请先切换到“";
inline constexpr std::string_view dropOnOtherPageBetween = "”或“";
inline constexpr std::string_view dropOnOtherPageAfter = "”页，再把文件拖进窗口。";

// An output box's menu: its editing commands, then the program's commands on
// the code in it, with their access keys.
inline constexpr std::string_view undoItem = "撤消(&U)";
inline constexpr std::string_view cutItem = "剪切(&T)";
inline constexpr std::string_view copyItem = "复制(&C)";
inline constexpr std::string_view pasteItem = "粘贴(&P)";
inline constexpr std::string_view deleteItem = "删除(&D)";
inline constexpr std::string_view selectAllItem = "全选(&A)";
inline constexpr std::string_view setFromCodeItem = "按代码设置(&R)";
inline constexpr std::string_view saveToFileItem = "保存到文件(&F)...";
inline constexpr std::string_view openFromFileItem = "从文件打开(&O)...";
inline constexpr std::string_view undoSettingsItem = "撤消设置(&Z)";
inline constexpr std::string_view browserPreviewItem = "在浏览器中预览(&B)";

// "在浏览器中预览": the pages' titles and sample content; the page could not
// be written (its path between the quotes), or no browser took it.
inline constexpr std::string_view browserNavigationTitle = "导航条在浏览器中的预览";
inline constexpr std::string_view browserBackgroundTitle = "固定背景在浏览器中的预览";
inline constexpr std::string_view samplePageShopName = "示例店铺";
inline constexpr std::string_view sampleGoodsName = "示例商品";
inline constexpr std::string_view pageFolderUnsafe =
    "无法写入预览页面：临时文件夹中的预览文件夹无法建立，或其他用户也能写入它。";
inline constexpr std::string_view pageNotWrittenBefore = "无法写入预览页面“";
inline constexpr std::string_view pageNotWrittenAfter = "”。";
inline constexpr std::string_view noBrowserBefore = "没有浏览器打开预览页面：请先设置默认浏览器。页面已写在“";
inline constexpr std::string_view noBrowserAfter = "”。";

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

// What a screen reader is told beyond the controls' own texts: a preview
// tile's name ("预览：一级分类，背景 #e4393c，文字 #ffffff") and what a
// link's default action does.
inline constexpr std::string_view previewTileBefore = "预览：";
inline constexpr std::string_view previewTileBackground = "，背景 ";
inline constexpr std::string_view previewTileText = "，文字 ";
inline constexpr std::string_view openLinkAction = "打开";

// Why an icon could not be shown, short, after "图标无法加载：" and its address.
inline constexpr std::string_view iconNoAddress = "没有地址";
inline constexpr std::string_view iconUnsupportedAddress = "只支持 http、https 和本机文件的地址";
inline constexpr std::string_view iconNoServer = "找不到服务器";
inline constexpr std::string_view iconUnreachable = "无法连接服务器";
inline constexpr std::string_view iconBadCertificate = "服务器的安全证书无效";
inline constexpr std::string_view iconTimedOut = "超时（5 秒内未下载完）";
inline constexpr std::string_view iconHttpStatusBefore = "服务器返回 ";
inline constexpr std::string_view iconDownloadFailedBefore = "下载失败，错误 ";
inline constexpr std::string_view iconFileMissing = "文件不存在";
inline constexpr std::string_view iconFileUnreadable = "文件无法读取";
inline constexpr std::string_view iconTooLarge = "超过 1 MB";
inline constexpr std::string_view iconNotAPicture = "不是图片";
inline constexpr std::string_view iconDamaged = "图片已损坏";
inline constexpr std::string_view iconTooManyPixels = "图片尺寸过大";
inline constexpr std::string_view iconCannotStart = "无法开始下载";
inline constexpr std::string_view iconNoDecoder = "系统无法解码图片";

// The navigation bar's preview window and the lines below the bar: whether
// the output box holds what the settings make, which titles are hard to read
// on their background (pairs joined with nameSeparator, each
// "text label/background label ratio:1"), and icons that could not be shown
// (the address and the reason after the text).
inline constexpr std::string_view navigationPreviewTitle = "导航条预览";
inline constexpr std::string_view codeCurrent = "输出框中的代码与当前设置一致";
inline constexpr std::string_view codeStale = "设置已更改，输出框中的代码还是旧的：请点击“CSS生成”";
inline constexpr std::string_view codeMissing = "输出框中还没有代码：请点击“CSS生成”";
inline constexpr std::string_view lowContrastBefore = "对比度不足：";
inline constexpr std::string_view contrastEnough = "文字与背景的对比度都足够";
inline constexpr std::string_view iconFailedBefore = "图标无法加载：";

} // namespace texts
