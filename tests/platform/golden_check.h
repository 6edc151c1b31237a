// Comparing a screen with a picture kept in golden/, pixel for pixel;
// ORVANE_UPDATE_GOLDEN=1 writes the pictures anew.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gfx/png.h"

// Turns a rendered surface into a pass or fail against a PNG stored beside this header; in update
// mode it overwrites that PNG and returns before any comparison, so such a run proves nothing
// about the pixels.
inline void ExpectGolden(const Surface& shot, const char* name) {
  const std::filesystem::path file = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  const char* update = std::getenv("ORVANE_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    WritePng(shot, file);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(file)) << file << " is missing; run with ORVANE_UPDATE_GOLDEN=1";
  const Surface want = ReadPng(file);
  // Sizes must agree first, because the loop below indexes both surfaces by the shot's bounds.
  ASSERT_EQ(want.width, shot.width);
  ASSERT_EQ(want.height, shot.height);
  int diff = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.At(x, y) != want.At(x, y) && diff++ == 0) firstX = x, firstY = y;
  EXPECT_EQ(diff, 0) << name << ": first difference at " << firstX << "," << firstY;
}
