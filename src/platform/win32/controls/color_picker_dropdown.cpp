// The colour picker's drop-down: 32 named colours in two columns, drawn as
// swatches, and "其它颜色...", the system's colour dialog.
#include "platform/win32/controls/color_picker.h"

#include "platform/win32/dpi.h"
#include "platform/win32/gdi.h"
#include "platform/win32/system_functions.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_form.h"
#include "ui/texts.h"

#include <commdlg.h>

#include <iterator>

namespace win32 {

namespace {

// One entry of the drop-down: the text drawn beside its swatch and the colour chosen when it is
// picked.
struct NamedColour {
    const wchar_t* name;
    Colour value;
};

// The drop-down's named colours, in the order they are offered (two columns of sixteen).
constexpr NamedColour namedColours[] = {
    {L"黑色", rgb(0x00, 0x00, 0x00)},   {L"白色", rgb(0xFF, 0xFF, 0xFF)},   {L"红色", rgb(0xFF, 0x00, 0x00)},
    {L"栗色", rgb(0x80, 0x00, 0x00)},   {L"绿色", rgb(0x00, 0x80, 0x00)},   {L"酸橙色", rgb(0x00, 0xFF, 0x00)},
    {L"蓝色", rgb(0x00, 0x00, 0xFF)},   {L"海军蓝", rgb(0x00, 0x00, 0x80)}, {L"黄色", rgb(0xFF, 0xFF, 0x00)},
    {L"橄榄色", rgb(0x80, 0x80, 0x00)}, {L"紫色", rgb(0x80, 0x00, 0x80)},   {L"洋红", rgb(0xFF, 0x00, 0xFF)},
    {L"青色", rgb(0x00, 0xFF, 0xFF)},   {L"水鸭色", rgb(0x00, 0x80, 0x80)}, {L"灰色", rgb(0x80, 0x80, 0x80)},
    {L"银色", rgb(0xC0, 0xC0, 0xC0)},   {L"橙色", rgb(0xFF, 0xA5, 0x00)},   {L"粉红", rgb(0xFF, 0xC0, 0xCB)},
    {L"棕色", rgb(0xA5, 0x2A, 0x2A)},   {L"金色", rgb(0xFF, 0xD7, 0x00)},   {L"天蓝", rgb(0x87, 0xCE, 0xEB)},
    {L"深灰", rgb(0x40, 0x40, 0x40)},   {L"浅灰", rgb(0xD3, 0xD3, 0xD3)},   {L"巧克力色", rgb(0xD2, 0x69, 0x1E)},
    {L"珊瑚色", rgb(0xFF, 0x7F, 0x50)}, {L"靛青", rgb(0x4B, 0x00, 0x82)},   {L"紫罗兰", rgb(0xEE, 0x82, 0xEE)},
    {L"卡其色", rgb(0xF0, 0xE6, 0x8C)}, {L"番茄红", rgb(0xFF, 0x63, 0x47)}, {L"海绿", rgb(0x2E, 0x8B, 0x57)},
    {L"钢蓝", rgb(0x46, 0x82, 0xB4)},   {L"米色", rgb(0xF5, 0xF5, 0xDC)},
};
// 32 entries, which become command IDs 100 to 131.
constexpr UINT namedColourCount = std::size(namedColours);
constexpr UINT firstColourCommand = 100;
// It lies above the last colour command (131), so a returned ID falls into exactly one of the two
// checks in dropDown.
constexpr UINT moreColoursCommand = 200;
// Sizes in unscaled pixels; scaledPx scales them to the DPI when they are measured or drawn.
constexpr int colourItemHeight = 20;
constexpr int colourItemWidth = 110;

} // namespace

// Every owner-drawn entry gets the same size, 110 by 20 before scaling.
void ColorPicker::measureColourItem(MEASUREITEMSTRUCT& m) {
    m.itemWidth = scaledPx(colourItemWidth);
    m.itemHeight = scaledPx(colourItemHeight);
}

void ColorPicker::drawColourItem(const DRAWITEMSTRUCT& d) {
    // The command ID is turned back into a table index, so 103 gives index 3. An ID below 100
    // wraps round as unsigned and fails the check below, so only the 32 colour entries are drawn
    // here.
    UINT index = d.itemID - firstColourCommand;
    if (index >= namedColourCount) return;
    bool selected = d.itemState & ODS_SELECTED;
    RECT r = d.rcItem;
    fillRect(d.hDC, r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    // A 24-pixel-wide grey square; shrinking it by one pixel leaves a grey border around the
    // colour itself.
    RECT swatch{r.left + scaledPx(3), r.top + scaledPx(3), r.left + scaledPx(27), r.bottom - scaledPx(3)};
    fillRect(d.hDC, swatch, RGB(0x80, 0x80, 0x80));
    InflateRect(&swatch, -scaledPx(1), -scaledPx(1));
    fillRect(d.hDC, swatch, namedColours[index].value);
    RECT text{r.left + scaledPx(32), r.top, r.right - scaledPx(2), r.bottom};
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawTextW(d.hDC, namedColours[index].name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void ColorPicker::dropDown() {
    const PopupMenu popup;
    HMENU menu = popup.handle();
    if (!menu) return;
    for (UINT i = 0; i < namedColourCount; ++i) {
        // An entry whose index is a nonzero multiple of 16 starts a new column, so 0–15 fill the
        // first column and 16–31 the second.
        UINT flags = MF_OWNERDRAW | (i > 0 && i % 16 == 0 ? MF_MENUBARBREAK : 0);
        // Owner-drawn entries take this argument as item data, not as text, so the index is passed
        // in its place.
        AppendMenuW(menu, flags, firstColourCommand + i, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(i)));
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, moreColoursCommand, widen(texts::moreColoursItem).c_str());
    RECT r;
    GetWindowRect(hwnd, &r);
    // The tip stays quiet while the menu is open. chooseMoreColours runs while this guard still
    // lives and adds a nested one, so the tip speaks again only after both have closed.
    TipsQuiet quiet(hwnd);
    // With TPM_RETURNCMD the chosen ID comes back here, or 0 when nothing was chosen. TPM_NONOTIFY
    // keeps it from also arriving as a message.
    UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTBUTTON, r.left,
                         r.bottom, hwnd, nullptr));
    if (command >= firstColourCommand && command < firstColourCommand + namedColourCount)
        setChosen(namedColours[command - firstColourCommand].value);
    else if (command == moreColoursCommand)
        chooseMoreColours();
}

void ColorPicker::chooseMoreColours() {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = mainWindow();
    cc.rgbResult = chosen;
    cc.lpCustColors = theRuntime().customColours;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    // The dialog's library is loaded at its first use, not at every start.
    static const SystemFunction<BOOL(CHOOSECOLORW*)> chooseColour{L"comdlg32.dll", "ChooseColorW"};
    if (!chooseColour) {
        // Under the caption of the program's other error boxes.
        showMessageBox(widen(texts::colourDialogUnavailable), widen(texts::errorCaption));
        return;
    }
    // Cancelling keeps the colour the picker had.
    TipsQuiet quiet(hwnd);
    // Only OK changes the colour. The custom colours live in the runtime, so every picker's dialog
    // shares them.
    if (chooseColour(&cc)) setChosen(cc.rgbResult);
}

} // namespace win32
