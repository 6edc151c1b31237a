// The colours of bitmap resource 1: every colour the windows write text and fill with is there
// exactly, and the keys are colours nothing else uses.
#include <gtest/gtest.h>

#include "pictures/palette.h"
#include "picture_support.h"

namespace {

struct Needed {
  TColor c;
  // Printed when the colour is missing, so a failure names the text or fill that would lose it.
  const char* use;
};

// Text and brush colours of the windows, exact.
const Needed kNeeded[] = {
    {{255, 255, 255}, "white text, frames"},
    {{0, 0, 0}, "black text"},
    {{255, 0, 0}, "error line, fallen generals"},
    {{255, 255, 0}, "head-family lines"},
    {{0, 255, 255}, "corps report colour code 5"},
    {{0, 0, 128}, "wait window, battle notice background"},
    {{128, 0, 0}, "battle notice background, list rows"},
    {{128, 128, 0}, "battle notice background, acted rows"},
    {{128, 128, 128}, "battle popup background"},
    {{192, 192, 192}, "window face"},
    {{0x20, 0x20, 0x20}, "ending grey 0"},
    {{0x60, 0x60, 0x60}, "ending grey 1"},
    {{0xA0, 0xA0, 0xA0}, "ending grey 2"},
    {{0xE0, 0xE0, 0xE0}, "ending grey 3"},
    {{220, 220, 240}, "ending text"},
};

TEST(PicturePalette, ResourceOneHoldsEveryTextAndBrushColour) {
  const auto res1 = picture_test::load(picture_test::data_root() / "RES" / "BMP0001.BMP");
  for (const Needed& n : kNeeded) {
    bool found = false;
    // The match is exact, so a near shade does not count, and neither does a colour found only on
    // a key index, where pixels are left out when drawn. The scan stops at the first hit.
    for (int i = 0; i < 146 && !found; ++i) found = !content::is_key(i) && res1.table[size_t(i)] == n.c;
    EXPECT_TRUE(found) << n.use;
  }
}

TEST(PicturePalette, KeysHaveColoursOfTheirOwn) {
  const auto& p = content::global_palette();
  // The casts give the braced list one element type, whatever types the three constants have.
  for (int key : {int(content::kOverlayKey), int(content::kBattleKeyA), int(content::kBattleKeyB)})
    for (int i = 0; i < content::kUsableIndices; ++i)
      if (i != key) {
        // Only the key's own index is skipped, so a second key with the same colour fails just as
        // an ordinary entry would.
        EXPECT_NE(p[size_t(i)], p[size_t(key)]) << "key " << key << " and entry " << i;
      }
}

TEST(PicturePalette, NamedShadesNeverLandOnAKey) {
  for (int r = 0; r < content::kRampCount; ++r)
    for (int k = 0; k < content::kRampSize[size_t(r)]; ++k) {
      // Ramps differ in length, so k runs to that ramp's own size and each shade is asked for
      // once.
      const int i = content::shade(content::Ramp(r), k);
      EXPECT_FALSE(content::is_key(i)) << "ramp " << r << " shade " << k;
      EXPECT_LT(i, content::kResourceColours);
    }
}

}  // namespace
