#include "frontend/ui/win32/picture_resources.h"

#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace dravlin::frontend::ui::win32 {
namespace {

// The program's own pictures are linked into the executable.
std::span<const unsigned char> PictureData(int pictureId, int scalePercent) {
    if (pictureId <= 0 || pictureId > 0xFFFF) return {};
    const std::wstring type = L"PICTURE" + std::to_wstring(scalePercent);
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(pictureId), type.c_str());
    if (!found) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const unsigned char*>(data), SizeofResource(module, found)};
}

// Balanced COM set-up for one call; a thread that has COM already keeps its own.
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

template <typename T>
struct ComPointer {
    T* p = nullptr;
    ComPointer() = default;
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    ~ComPointer() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
    T** operator&() { return &p; }
};

// Premultiplied BGRA pixels, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
};

std::optional<Pixels> Decode(std::span<const unsigned char> png) {
    if (png.empty()) return std::nullopt;
    ComScope com;
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapDecoder> decoder;
    ComPointer<IWICBitmapFrameDecode> frame;
    ComPointer<IWICBitmapSource> converted;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&factory.p))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), static_cast<DWORD>(png.size()))) ||
        FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.p, &converted))) {
        return std::nullopt;
    }
    UINT width = 0, height = 0;
    if (FAILED(converted->GetSize(&width, &height)) || width == 0 || height == 0) return std::nullopt;
    Pixels pixels{static_cast<int>(width), static_cast<int>(height), std::vector<uint8_t>(size_t(width) * height * 4)};
    if (FAILED(converted->CopyPixels(nullptr, width * 4, static_cast<UINT>(pixels.bgra.size()), pixels.bgra.data()))) {
        return std::nullopt;
    }
    return pixels;
}

UniqueBitmap MakeBitmap(const Pixels& pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = pixels.width;
    info.bmiHeader.biHeight = -pixels.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return nullptr;
    std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size());
    return bitmap;
}

// For each target index along one axis, the source indices it covers and the share of each.
struct Share {
    int source;
    float weight;
};

std::vector<std::vector<Share>> Coverage(int sourceLength, int targetLength) {
    std::vector<std::vector<Share>> coverage(static_cast<size_t>(targetLength));
    const double step = double(sourceLength) / targetLength;
    for (int target = 0; target < targetLength; ++target) {
        const double from = target * step, to = (target + 1) * step;
        for (int source = int(from); source < sourceLength && source < to; ++source) {
            const double covered = std::min(to, source + 1.0) - std::max(from, double(source));
            if (covered > 0) coverage[size_t(target)].push_back({source, float(covered / step)});
        }
    }
    return coverage;
}

// Each target pixel is the average of the source area under it. Averaging premultiplied
// values is exact for transparency too: a half-covered edge pixel comes out half transparent.
Pixels Reduce(const Pixels& source, int width, int height) {
    const auto columns = Coverage(source.width, width);
    const auto rows = Coverage(source.height, height);
    std::vector<float> across(size_t(width) * source.height * 4, 0.0f);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* out = &across[(size_t(y) * width + x) * 4];
            for (const Share& share : columns[size_t(x)]) {
                const uint8_t* in = &source.bgra[(size_t(y) * source.width + share.source) * 4];
                for (int c = 0; c < 4; ++c) out[c] += in[c] * share.weight;
            }
        }
    }
    Pixels reduced{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum[4] = {};
            for (const Share& share : rows[size_t(y)]) {
                const float* in = &across[(size_t(share.source) * width + x) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += in[c] * share.weight;
            }
            uint8_t* out = &reduced.bgra[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) out[c] = uint8_t(std::clamp(std::lround(sum[c]), 0L, 255L));
        }
    }
    return reduced;
}

}  // namespace

int PictureScaleForDpi(UINT dpi) {
    int nearest = kPictureScales[0];
    for (int scale : kPictureScales) {
        if (std::abs(int(dpi) * 100 - scale * 96) <= std::abs(int(dpi) * 100 - nearest * 96)) nearest = scale;
    }
    return nearest;
}

std::optional<SIZE> PictureSize(int pictureId) {
    // The size stands in the PNG's first chunk (IHDR: width and height, big-endian, at 16 and 20).
    const std::span<const unsigned char> png = PictureData(pictureId, kPictureScales[0]);
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), png.begin()) ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    auto bigEndian = [&](size_t at) {
        return LONG(png[at]) << 24 | LONG(png[at + 1]) << 16 | LONG(png[at + 2]) << 8 | png[at + 3];
    };
    return SIZE{bigEndian(16), bigEndian(20)};
}

UniqueBitmap LoadPictureAtScale(int pictureId, int scalePercent) {
    const std::optional<Pixels> pixels = Decode(PictureData(pictureId, scalePercent));
    return pixels ? MakeBitmap(*pixels) : nullptr;
}

UniqueBitmap LoadPicture(int pictureId, UINT dpi) {
    return LoadPictureAtScale(pictureId, PictureScaleForDpi(dpi));
}

UniqueBitmap LoadPictureToFit(int pictureId, SIZE box) {
    const std::optional<SIZE> own = PictureSize(pictureId);
    if (!own || box.cx <= 0 || box.cy <= 0) return nullptr;
    const double fit = std::min(double(box.cx) / own->cx, double(box.cy) / own->cy);
    const int width = std::max(1, int(std::lround(own->cx * fit)));
    const int height = std::max(1, int(std::lround(own->cy * fit)));
    std::optional<Pixels> pixels;
    for (int scale : kPictureScales) {
        pixels = Decode(PictureData(pictureId, scale));
        if (!pixels) return nullptr;
        if (pixels->width >= width && pixels->height >= height) break;
    }
    if (pixels->width <= width && pixels->height <= height) return MakeBitmap(*pixels);
    return MakeBitmap(Reduce(*pixels, std::min(width, pixels->width), std::min(height, pixels->height)));
}

UniqueBitmap TintedCopy(HBITMAP picture, COLORREF color) {
    DIBSECTION section{};
    if (!picture || GetObjectW(picture, sizeof section, &section) != sizeof section || section.dsBm.bmBitsPixel != 32 ||
        !section.dsBm.bmBits) {
        return nullptr;
    }
    Pixels tinted{section.dsBm.bmWidth, std::abs(section.dsBm.bmHeight), {}};
    tinted.bgra.resize(size_t(tinted.width) * tinted.height * 4);
    const auto* source = static_cast<const uint8_t*>(section.dsBm.bmBits);
    const uint8_t colour[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
    for (size_t i = 0; i < tinted.bgra.size(); i += 4) {
        const unsigned alpha = source[i + 3];
        for (int c = 0; c < 3; ++c) tinted.bgra[i + c] = uint8_t(colour[c] * alpha / 255);
        tinted.bgra[i + 3] = uint8_t(alpha);
    }
    return MakeBitmap(tinted);
}

SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, std::abs(info.bmHeight)};
}

}  // namespace dravlin::frontend::ui::win32
