// The game's one palette: the 146 colours of bitmap resource 1 (entries 0..145), the eight basic
// colours (146..153), black above. Every picture of the game is drawn in these indices.
#pragma once
#include <array>
#include <cstdint>

#include "platform/geometry.h"

namespace content {

using Index = std::uint8_t;

// Keys: never a visible colour in any picture.
inline constexpr Index kOverlayKey = 122;   // transparent in the province overlays
inline constexpr Index kBattleKeyA = 65;    // transparent in the battle's sprite sheets
inline constexpr Index kBattleKeyB = 12;
inline constexpr int kResourceColours = 146;  // entries taken from bitmap resource 1
inline constexpr int kUsableIndices = 154;    // pictures use 0..153 only

// The n-th free slot of resource 1 (the keys skipped).
constexpr Index slot(int n) {
  int i = n;
  if (i >= kBattleKeyB) ++i;
  if (i >= kBattleKeyA) ++i;
  if (i >= kOverlayKey) ++i;
  return Index(i);
}
constexpr bool is_key(int i) { return i == kOverlayKey || i == kBattleKeyA || i == kBattleKeyB; }

// Ramps of resource 1, in slot order. Each ramp runs dark to light.
enum Ramp : int {
  kGrey, kUi, kPaper, kLacquer, kGold, kSea, kCoastPlain, kPlain, kHill, kHighland, kMountain,
  kPeak, kForest, kWood, kRoof, kSkin, kClan, kTintGold, kTintRed, kTintIndigo, kRampCount
};
inline constexpr std::array<int, kRampCount> kRampSize = {
    16, 18, 8, 8, 8, 9, 4, 4, 4, 4, 4, 4, 4, 6, 5, 6, 12, 5, 5, 5};

constexpr int ramp_start(Ramp r) {
  int n = 0;
  for (int i = 0; i < r; ++i) n += kRampSize[size_t(i)];
  return n;
}
// Index of shade k (0 darkest) of a ramp.
constexpr Index shade(Ramp r, int k) { return slot(ramp_start(r) + k); }

// Exact colours the game draws text and brushes with, in the kUi ramp.
enum UiColour : int {
  kUiRed, kUiYellow, kUiCyan, kUiNavy, kUiMaroon, kUiOlive, kUiTeal, kUiDarkGreen, kUiPurple,
  kUiBlue, kUiLime, kUiMist, kUiBlush, kUiBasicBlue, kUiBasicRed, kUiPink, kUiBasicGreen,
  kUiBasicCyan
};
constexpr Index ui(UiColour c) { return shade(kUi, c); }

inline constexpr Index kBlack = shade(kGrey, 0);
inline constexpr Index kWhite = shade(kGrey, 15);
// Grey 0x10 * k for k = 0..14; k = 15 is white.
constexpr Index grey(int k) { return shade(kGrey, k); }

// The eight basic colours at 146..153: black, blue, red, pink, green, cyan, yellow, white.
inline constexpr Index kBasicFirst = 146;

// The 256 entries of the game's palette (GlobalPalette's colours).
const std::array<TColor, 256>& global_palette();

}  // namespace content
