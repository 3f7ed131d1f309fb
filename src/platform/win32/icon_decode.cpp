// Decoding an icon's bytes with the system's imaging codecs (WIC) into the
// bitmap the preview draws: top-down, 32 bits, alpha premultiplied, as
// AlphaBlend takes it.
#include "platform/win32/icon_fetch.h"
#include "ui/texts.h"

#include <wincodec.h>

namespace win32::icons {

namespace {

// An icon is a few dozen pixels; this bounds the memory a small file that
// claims a vast picture could make the program take.
constexpr UINT largestSide = 4096;
// 2048 × 2048 is 4,194,304 pixels, so 4096 × 1024 passes while 4096 × 4096 is refused despite
// fitting the side limit.
constexpr UINT64 largestPixelCount = 2048 * 2048;

// Owns one COM interface pointer and releases it once on destruction; copying is deleted so it
// cannot be released twice.
template <class Interface>
class Held {
public:
    Held() = default;
    ~Held() {
        if (pointer_) pointer_->Release();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    // Handed to the creating call, which fills the pointer; each use here passes a Held that is
    // still empty.
    Interface** out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

} // namespace

// Only the state and reason are set; the bitmap and size keep their defaults.
IconPicture failedPicture(std::string_view reason) {
    IconPicture picture;
    picture.state = IconPicture::State::Failed;
    picture.reason = reason;
    return picture;
}

IconPicture decodePicture(std::string_view data) {
    Held<IWICImagingFactory> factory;
    // CoCreateInstance fails unless COM was initialised on the calling thread, which shows as no
    // decoder.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.out()))))
        return failedPicture(texts::iconNoDecoder);
    Held<IWICStream> stream;
    // The stream reads the caller's bytes in place, with no copy, and is released before return.
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(reinterpret_cast<BYTE*>(const_cast<char*>(data.data())),
                                            static_cast<DWORD>(data.size()))))
        return failedPicture(texts::iconNoDecoder);
    Held<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())))
        return failedPicture(texts::iconNotAPicture);
    // A GIF's first frame is the icon: the preview does not animate.
    Held<IWICBitmapFrameDecode> frame;
    UINT width = 0, height = 0;
    // A frame with no pixels counts as damaged.
    if (FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) || width == 0 ||
        height == 0)
        return failedPicture(texts::iconDamaged);
    // UINT64 keeps width × height from overflowing.
    if (width > largestSide || height > largestSide || UINT64{width} * height > largestPixelCount)
        return failedPicture(texts::iconTooManyPixels);
    Held<IWICFormatConverter> converter;
    // Converts to 32-bit premultiplied BGRA with no dithering.
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return failedPicture(texts::iconDamaged);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height); // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The DIB section's pixel memory belongs to the bitmap; a failure to make it is reported as
    // too many pixels.
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return failedPicture(texts::iconTooManyPixels);
    // Four bytes per pixel and no padding, as 32-bit DIB rows need none; 4096 × 4 = 16384 bytes at
    // most.
    const UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(bits)))) {
        // The bitmap is deleted on failure; on success its ownership passes to the picture.
        DeleteObject(bitmap);
        return failedPicture(texts::iconDamaged);
    }
    IconPicture picture;
    picture.state = IconPicture::State::Ready;
    picture.bitmap = bitmap;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    return picture;
}

} // namespace win32::icons
