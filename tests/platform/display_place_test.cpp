// Where the display window shows the virtual screen, and how its points map back.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

TEST(DisplayPlace, WholeFactorsLetterboxedAndShrunkWhenSmaller) {
  struct Case {
    TSize window;
    TRect place;
  };
  const Case cases[] = {
      {{1024, 768}, {0, 0, 1024, 768}},      // exactly the screen
      {{1920, 1080}, {448, 156, 1472, 924}},  // 1.4 times: stays at 1, centred
      {{2048, 1600}, {0, 32, 2048, 1568}},    // twice
      {{3840, 2160}, {896, 312, 2944, 1848}},  // 2.8 times: 2
      {{800, 600}, {0, 0, 800, 600}},         // smaller: shrunk, same shape
      {{800, 800}, {0, 100, 800, 700}},
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaledScreenPlace(c.window, {1024, 768}), c.place) << c.window.cx << "x" << c.window.cy;
}

}  // namespace
