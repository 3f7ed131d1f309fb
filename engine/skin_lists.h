// The slots of a skin file's palette and metrics sections and its caption-button
// glyphs, in file order, with the range the parser accepts for each metric. The
// one list of them: the parser builds its enums and range table from it, and
// skins.py, which writes the sixty skins, reads it from this file.
#pragma once

#define SKIN_FORMAT_COLOURS(X) \
    X(captionActiveStart) \
    X(captionActiveEnd) \
    X(captionInactiveStart) \
    X(captionInactiveEnd) \
    X(captionTextActive) \
    X(captionTextInactive) \
    X(frameActive) \
    X(frameInactive) \
    X(frameHighlight) \
    X(face) \
    X(buttonFace) \
    X(buttonHot) \
    X(buttonPressed) \
    X(buttonBorder) \
    X(buttonText) \
    X(buttonTextDisabled) \
    X(buttonDefaultBorder) \
    X(tabFace) \
    X(tabSelected) \
    X(tabHot) \
    X(tabBorder) \
    X(tabText) \
    X(editFrame) \
    X(editFrameFocus) \
    X(captionButtonFace) \
    X(captionButtonHot) \
    X(captionButtonPressed) \
    X(closeButtonHot) \
    X(captionGlyph) \
    X(captionGlyphInactive)

#define SKIN_FORMAT_METRICS(X) \
    X(captionGradient, 0, 2) /* 0 left to right, 1 top to bottom, 2 flat */ \
    X(captionTextIndent, 0, 32) \
    X(captionBold, 0, 1) \
    X(captionButtonMargin, 0, 6) \
    X(captionButtonRadius, 0, 8) \
    X(captionButtonAspect, 80, 200) /* width as a percentage of height */ \
    X(captionButtonGap, 0, 6) \
    X(buttonRadius, 0, 8) \
    X(buttonGloss, 0, 60) \
    X(tabRadius, 0, 6) \
    X(frameStyle, 0, 2) /* 0 flat, 1 inner highlight, 2 highlight and shadow */ \
    X(textureStrength, 0, 100) \
    X(captionTextShadow, 0, 1)

#define SKIN_FORMAT_GLYPHS(X) X(Close) X(Minimise) X(Maximise) X(Restore)
