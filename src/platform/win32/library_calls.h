// Calls into dynamic libraries by (library, function) name.
#pragma once

#include "platform/form.h"

#include <optional>
#include <span>
#include <string_view>

namespace win32 {

// Resolves the function at its first call and keeps it. System libraries (the
// default list, and any library named like one of them) are loaded from the
// system directory only; any other bare name is tried in the program's own
// directory first, then by the standard search; a full path loads that file
// only. When the call cannot be resolved: the fatal error if `fatal`,
// otherwise no result. The function is called with the declared convention,
// one word per argument; in the 32-bit build a callee that leaves the stack
// other than that convention says is the fatal error too.
std::optional<Word> libraryCall(const LibraryDeclaration& function, std::span<const Word> args, bool fatal);

} // namespace win32
