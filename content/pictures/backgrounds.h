// The shared window background GF/CmnBg.bmp and the ten wallpaper tiles (bitmap resources
// 78..87) of the main window, in the patterns of the period.
#pragma once
#include <filesystem>

#include "image8.h"

namespace content {

inline constexpr int kWallpapers = 10, kWallpaperFirst = 78, kWallpaperTile = 64;
inline constexpr int kCommonBgW = 640, kCommonBgH = 480;

// Wallpaper n (0..9) as a seamless tile.
Image8 wallpaper(int n);
// The dark ground that popups, dialogs and reports draw white and coloured text on.
Image8 common_background();
void write_backgrounds(const std::filesystem::path& out);

}  // namespace content
