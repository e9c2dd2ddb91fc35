// The pictures, the icon and the manifest as linked into the program: every picture of
// resources/pictures at each scale with the size that its vector file gives.
#include "frontend/ui/win32/picture_resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace dravlin::frontend::ui::win32 {
namespace {

struct VectorPicture {
    int number;
    int width;
    int height;
};

// The pictures as their files describe them: the number in the name, the size on the svg element.
std::vector<VectorPicture> VectorPictures() {
    std::vector<VectorPicture> pictures;
    const std::regex size(R"re(<svg[^>]* width="(\d+)" height="(\d+)")re");
    for (const auto& entry : std::filesystem::directory_iterator(DRAVLIN_PICTURES_DIR)) {
        if (entry.path().extension() != ".svg") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::smatch match;
        const std::string content = text.str();
        EXPECT_TRUE(std::regex_search(content, match, size)) << entry.path();
        pictures.push_back({std::stoi(entry.path().stem().string()), std::stoi(match[1]), std::stoi(match[2])});
    }
    return pictures;
}

TEST(PictureResources, EveryPictureAtEveryScaleWithItsSize) {
    const std::vector<VectorPicture> pictures = VectorPictures();
    ASSERT_GE(pictures.size(), 20u);
    for (const VectorPicture& picture : pictures) {
        SCOPED_TRACE(picture.number);
        const std::optional<SIZE> own = PictureSize(picture.number);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->cx, picture.width);
        EXPECT_EQ(own->cy, picture.height);
        for (int scale : kPictureScales) {
            SCOPED_TRACE(scale);
            const UniqueBitmap bitmap = LoadPictureAtScale(picture.number, scale);
            ASSERT_TRUE(bitmap);
            DIBSECTION section{};
            ASSERT_EQ(GetObjectW(bitmap.get(), sizeof section, &section), int(sizeof section));
            EXPECT_EQ(section.dsBm.bmWidth, std::lround(picture.width * scale / 100.0));
            EXPECT_EQ(section.dsBm.bmHeight, std::lround(picture.height * scale / 100.0));
            EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
            // Something is drawn, and every colour is premultiplied: no channel above its alpha.
            const auto* bgra = static_cast<const uint8_t*>(section.dsBm.bmBits);
            const size_t bytes = size_t(section.dsBm.bmWidth) * section.dsBm.bmHeight * 4;
            size_t opaque = 0, above = 0;
            for (size_t i = 0; i < bytes; i += 4) {
                opaque += bgra[i + 3] == 255;
                above += bgra[i] > bgra[i + 3] || bgra[i + 1] > bgra[i + 3] || bgra[i + 2] > bgra[i + 3];
            }
            EXPECT_GT(opaque, 0u);
            EXPECT_EQ(above, 0u);
        }
    }
}

TEST(PictureResources, WhatDoesNotExistIsRefused) {
    EXPECT_FALSE(PictureSize(9999));
    EXPECT_FALSE(PictureSize(0));
    EXPECT_FALSE(LoadPictureAtScale(9999, 100));
    EXPECT_FALSE(LoadPictureAtScale(1001, 125));  // a picture, but no such rendering
    EXPECT_FALSE(LoadPicture(-5, 96));
    EXPECT_FALSE(LoadPictureToFit(9999, {50, 50}));
    EXPECT_FALSE(LoadPictureToFit(1001, {0, 30}));
}

TEST(PictureResources, TheScaleNearestTheScreen) {
    const struct {
        UINT dpi;
        int scale;
    } cases[] = {{72, 100}, {96, 100}, {108, 100}, {120, 150}, {144, 150}, {168, 200}, {192, 200}, {288, 200}};
    for (const auto& c : cases) EXPECT_EQ(PictureScaleForDpi(c.dpi), c.scale) << c.dpi;
    EXPECT_EQ(BitmapSize(LoadPicture(40, 192).get()).cx, 32);
}

TEST(PictureResources, FittedIntoABoxWithoutEnlarging) {
    // Picture 1001 is 63 × 39.
    const struct {
        SIZE box;
        SIZE expected;
    } cases[] = {
        {{47, 34}, {47, 29}},       // reduced from 100 %, narrower than high
        {{63, 39}, {63, 39}},       // 100 % as it is
        {{100, 40}, {65, 40}},      // reduced from 150 %
        {{98, 70}, {98, 61}},       // reduced from 200 %
        {{1000, 1000}, {126, 78}},  // 200 % as it is: never enlarged
    };
    for (const auto& c : cases) {
        const SIZE size = BitmapSize(LoadPictureToFit(1001, c.box).get());
        EXPECT_EQ(size.cx, c.expected.cx) << c.box.cx << "x" << c.box.cy;
        EXPECT_EQ(size.cy, c.expected.cy) << c.box.cx << "x" << c.box.cy;
    }
}

TEST(PictureResources, TheIconAtItsSizesAndTheManifest) {
    HMODULE module = GetModuleHandleW(nullptr);
    // The icon group: a header of three WORDs, then 14 bytes per image starting with its width
    // and height (0 for 256).
    HRSRC group = FindResourceW(module, L"APPLI_ICON", MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* directory = static_cast<const uint8_t*>(LockResource(LoadResource(module, group)));
    ASSERT_EQ(directory[4] | directory[5] << 8, 5);
    std::vector<int> sides;
    for (int i = 0; i < 5; ++i) sides.push_back(directory[6 + 14 * i] == 0 ? 256 : directory[6 + 14 * i]);
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<int>{16, 24, 32, 48, 256}));
    EXPECT_NE(LoadImageW(module, L"APPLI_ICON", IMAGE_ICON, 32, 32, 0), nullptr);

    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    ASSERT_NE(manifest, nullptr);
    const std::string text(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                           SizeofResource(module, manifest));
    for (const char* part :
         {"<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8<",
          ">PerMonitorV2, PerMonitor<", "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
          "name=\"Dravlin.wdravlin\" version=\"" DRAVLIN_MANIFEST_VERSION "\""}) {
        EXPECT_NE(text.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(GetACP(), UINT(CP_UTF8));
}

}  // namespace
}  // namespace dravlin::frontend::ui::win32
