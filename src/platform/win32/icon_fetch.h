// The two blocking halves of an icon's fetch, for the loader's threads:
// reading the bytes an address names, and decoding them into a bitmap.
#pragma once

#include "platform/win32/icon_loader.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace win32::icons {

// Why the address cannot be fetched at all, known without reading anything
// (no address, a kind of address that is not read, no server in it); empty
// when it can be.
std::string_view refusedAtOnce(std::string_view address);

struct Bytes {
    std::string data;
    // Empty when the data is all there.
    std::string failure;
};

// The data of an http:// or https:// address (the system's URL loading), of a
// file: address or of a local path, at most iconLargestBytes. Stops early,
// with no result worth reading, once `cancelled` is set.
Bytes readAddress(std::string_view address, const volatile LONG* cancelled);

// The path a file: address names ("file:///C:/a%20b/i.png" is C:\a b\i.png).
std::wstring pathOfFileAddress(std::string_view address);

// PNG, GIF, JPEG (whatever the system's codecs read) as a Ready picture, or a
// Failed one saying why. COM must be initialised on the calling thread.
IconPicture decodePicture(std::string_view data);

IconPicture failedPicture(std::string_view reason);

} // namespace win32::icons
