#include "scenario/land.h"

#include <cstddef>

#include "world/castle_xy.h"
#include "rng.h"

namespace content::scenario {

// Kokudaka when fully developed (thousands of koku), mine, troop quality; province order.
const ProvinceLand kLand[68] = {
    {450, 60, 72},   // 0 陸奥: gold in the hills
    {520, 0, 70},    // 1 陸前
    {420, 0, 68},    // 2 岩代
    {560, 40, 70},   // 3 出羽: silver
    {530, 0, 66},    // 4 常陸
    {390, 0, 60},    // 5 下総
    {380, 0, 58},    // 6 上総
    {90, 0, 62},     // 7 安房
    {370, 0, 68},    // 8 下野
    {500, 0, 74},    // 9 上野
    {670, 0, 66},    // 10 武蔵
    {190, 0, 64},    // 11 相模
    {80, 40, 60},    // 12 伊豆: gold
    {170, 30, 66},   // 13 駿河: gold
    {260, 0, 68},    // 14 遠江
    {290, 0, 86},    // 15 三河
    {570, 0, 56},    // 16 尾張
    {540, 0, 70},    // 17 美濃
    {570, 0, 58},    // 18 伊勢
    {50, 0, 60},     // 19 志摩
    {230, 80, 88},   // 20 甲斐: gold
    {230, 0, 80},    // 21 北信濃
    {200, 0, 78},    // 22 南信濃
    {60, 30, 72},    // 23 飛騨: silver
    {420, 40, 84},   // 24 越後: gold
    {380, 0, 70},    // 25 越中
    {210, 0, 64},    // 26 能登
    {360, 0, 66},    // 27 加賀
    {500, 0, 66},    // 28 越前
    {90, 0, 58},     // 29 若狭
    {380, 0, 62},    // 30 北近江
    {420, 0, 56},    // 31 南近江
    {100, 0, 74},    // 32 伊賀
    {230, 0, 46},    // 33 山城
    {260, 0, 64},    // 34 丹波
    {360, 0, 50},    // 35 摂津
    {240, 0, 52},    // 36 河内
    {140, 0, 54},    // 37 和泉
    {450, 0, 54},    // 38 大和
    {250, 0, 70},    // 39 紀伊
    {110, 0, 60},    // 40 丹後
    {120, 70, 62},   // 41 但馬: silver
    {90, 0, 62},     // 42 因幡
    {100, 0, 64},    // 43 伯耆
    {190, 20, 70},   // 44 出雲: iron sand
    {120, 120, 68},  // 45 石見: the great silver mine
    {360, 0, 64},    // 46 播磨
    {190, 0, 66},    // 47 美作
    {220, 0, 64},    // 48 備前
    {180, 0, 64},    // 49 備中
    {190, 0, 66},    // 50 備後
    {200, 0, 72},    // 51 安芸
    {170, 0, 66},    // 52 周防
    {130, 20, 68},   // 53 長門: copper
    {60, 0, 60},     // 54 淡路
    {180, 0, 68},    // 55 阿波
    {130, 0, 64},    // 56 讃岐
    {370, 0, 66},    // 57 伊予
    {110, 0, 82},    // 58 土佐
    {140, 0, 66},    // 59 豊前
    {420, 20, 70},   // 60 豊後
    {340, 0, 68},    // 61 筑前
    {270, 0, 68},    // 62 筑後
    {310, 0, 70},    // 63 肥前
    {340, 0, 76},    // 64 肥後
    {120, 0, 80},    // 65 日向
    {170, 0, 90},    // 66 大隅
    {280, 30, 96},   // 67 薩摩: gold
};

int development(int year) {
  // About 58 % in the 1530s, rising to about 92 % by the 1590s.
  const int d = 580 + (year - 1530) * 55 / 10;
  return d < 550 ? 550 : d > 950 ? 950 : d;
}

const std::array<CastleLand, 431>& castle_land() {
  static const std::array<CastleLand, 431> land = [] {
    std::array<CastleLand, 431> out{};
    Rng rng(0x5C0A57);
    for (int p = 0; p < 68; ++p) {
      const int first = geo::kProvinceCastles[p][0], last = geo::kProvinceCastles[p][1];
      const int main = first + int(rng.below(uint32_t(last - first + 1)));
      for (int c = first; c <= last; ++c) {
        CastleLand& l = out[std::size_t(c)];
        l.main = c == main;
        const bool mountain = rng.chance(35);
        l.defence = uint8_t(mountain ? rng.between(10, 24) : rng.between(0, 9));
        // Rich provinces raise greater castles.
        const int rich = kLand[p].koku_max / 60;
        l.level_max = uint8_t(l.main ? rng.between(22, 30) + rich : rng.between(8, 18) + rich / 2);
        if (l.level_max > 46) l.level_max = 46;
        l.town_max = uint8_t(l.main ? rng.between(30, 50) + rich * 2 : rng.between(6, 22) + rich);
        const int size = l.level_max >= 30 ? 2 : l.level_max >= 18 ? 1 : 0;
        l.picture = uint8_t(size * 2 + (mountain ? 1 : 0));
      }
    }
    return out;
  }();
  return land;
}

}  // namespace content::scenario
