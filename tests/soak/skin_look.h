// How a window looks under skin 17, read from the screen: the skin and fault
// suites tell a skinned window from an unskinned one by its caption.
#pragma once

#include "driver.h"
#include "prefix_files.h"
#include "skin_format.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

namespace skinLook {

// Skin 17 as the program carries it.
const skinFormat::Skin& skin17();

// A caption pixel between the title text and the caption buttons.
COLORREF captionPixel(HWND topLevel);

// Each channel of c between those of a and b, give or take the slack.
bool betweenInEachChannel(COLORREF c, COLORREF a, COLORREF b, int slack);

// The active window's caption lies in skin 17's caption gradient, within the slack.
bool captionInSkin17(HWND topLevel, int slack);

// A text drawn in the screen rectangle in the ink colour over the ground: the
// pixel farthest from the ground, the core of a stroke, is the ink itself (a
// thin, smoothed stroke blends into the ground elsewhere), and a few pixels show it.
::testing::AssertionResult textIn(const RECT& screen, COLORREF ink, COLORREF ground);

// The program's window wears skin 17 from the user's folder: the engine there
// is the program's image and is loaded by that path, skin 17 beside it, the
// engine handed that skin by the path given (the skin file's own unless said)
// and the caption in the skin's colours. Activates the window.
void expectSkinnedFromUserFolder(const driver::App& app, const prefix::UserSkinFolder& user,
                                 const std::wstring& handedSkinPath = {});

} // namespace skinLook
