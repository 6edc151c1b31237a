// Every event picture the window asks for is in the content pack, at its
// set's size, drawn with the 64 colours it brings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gfx/dib.h"
#include "season/event_window.h"

namespace {

TEST(EventPictures, EveryRowHasItsPictureAtItsSize) {
  for (int row = 0; row < kEvFileRows; ++row) {
    std::string name = EvFile[row].file;  // ".\EVENT\E1.BMP"
    name = name.substr(2);
    for (char& ch : name)
      if (ch == '\\') ch = '/';
    const std::filesystem::path file = std::filesystem::path(ORVANE_GAME_DIR) / name;
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const TDib d(file);
    const TSize want = ev_client_size(row < EV_COUNT ? kEvSetLarge : kEvSetSmall);
    EXPECT_EQ(d.Size(), want) << file;
    bool within = true;
    for (int y = 0; y < d.Height() && within; ++y)
      for (int x = 0; x < d.Width() && within; ++x) within = d.PixelAt(x, y) < kEvColours;
    EXPECT_TRUE(within) << file << " uses colours past its own 64";
  }
}

}  // namespace
