// How the skin engine knows an edit box by its window class, read by the engine
// and by programs that draw an edit box of their own.
#pragma once

namespace velmora {

// The engine frames a child window with a client edge as an edit box when its
// class name ends in this, in any case: the system's "Edit", and the edit boxes
// of other makers, named so by custom. A program's own drawn box that should
// wear the skin's edit frame gives its class a name with this ending.
inline constexpr wchar_t editClassSuffix[] = L"Edit";
inline constexpr int editClassSuffixLength = static_cast<int>(sizeof editClassSuffix / sizeof editClassSuffix[0]) - 1;

} // namespace velmora
