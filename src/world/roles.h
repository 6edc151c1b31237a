// The role sheet: every place and person whose index the game's rules fix, and what each must
// be in every scenario. The rules read it; the content generator builds every scenario to it
// and confirms the result (content/scenario/roles.h).
#pragma once
#include <cstdint>

namespace roles {

// ---- provinces -----------------------------------------------------------------------------

// The court. Titles from 右大臣 up, level 天下人 and the regency all need it; generals without a
// home drift here; its temple followers can rise.
inline constexpr uint8_t kCapital = 33;
// The far north: kokudaka grows at half speed and the maximum of these four creeps up each year.
inline constexpr uint8_t kNorth[] = {0, 1, 2, 3};
// Provinces with temple followers: a dormant band (leader and members of status 9) holds one
// castle of each while the sects are strong (up to 1585); a great clan in the province wakes it.
inline constexpr uint8_t kFollowers[] = {18, 33, 35, 39};
// The two groups of sect uprisings (1550 to 1585).
inline constexpr uint8_t kUprisingA[] = {15, 27, 28, 35, 39};
inline constexpr uint8_t kUprisingB[] = {16, 18, 25, 26, 30, 31, 36, 37};
// Ports where foreign ships call, most often at the first four.
inline constexpr uint8_t kPorts[] = {61, 60, 63, 67, 18, 37, 39, 52, 53, 58, 59, 64, 65, 66, 7, 11, 12, 13, 14, 15, 16};
// The far north is always snowy in battle; heavy snow falls on regions 0 and 4, typhoons strike
// regions 1, 2, 5, 8 and 9: the drawing puts mountains and coasts to match.
inline constexpr uint8_t kSnowRegions[] = {0, 4};
inline constexpr uint8_t kTyphoonRegions[] = {1, 2, 5, 8, 9};
// The two gunsmith towns: five levels of gun production more in 1568 (the port) and 1570.
inline constexpr uint8_t kGunPort = 37, kGunTown = 30;
// Regions as contiguous province runs {first, count}; every province's region byte follows
// them (so 46 is in region 6 and 47 in region 7, which the arrival draw swaps).
struct Run {
  uint8_t first, count;
};
inline constexpr Run kRegions[10] = {{0, 4},  {4, 8},  {12, 8}, {20, 4}, {24, 6},
                                     {30, 10}, {40, 7}, {47, 7}, {54, 5}, {59, 9}};
// The year gun production reaches each region (0 = never by spreading).
inline constexpr uint16_t kGunArrival[10] = {1565, 1560, 1555, 1560, 1560, 1550, 1555, 1555, 1555, 0};
// The year from which a province at gun level n may rise to n + 1 (0 = never).
inline constexpr uint16_t kGunRise[13] = {0, 1545, 1550, 1555, 1560, 1565, 1570, 1575, 1580, 1585, 1590, 1595, 0};

// The calendar: entry n is the year and season in which era n gives way to era n + 1.
struct EraChange {
  uint16_t year;
  uint8_t season;
};
inline constexpr EraChange kEraChange[16] = {{1501, 1}, {1504, 1}, {1521, 2}, {1528, 2}, {1532, 2}, {1555, 3},
                                             {1558, 1}, {1570, 1}, {1573, 2}, {1592, 3}, {1596, 3}, {1615, 2},
                                             {1624, 1}, {1644, 3}, {1648, 1}, {9999, 0}};
// The years a game may be dated in. The game counts its years from 1500 (a general's year
// of appearance is kept as the year less 1500, in a byte), and the calendar names eras up to
// the one that begins in 1648: every scenario starts and ends within these years. A game
// ends when the spring after its last year would begin, so its end year (NENDO_END) may be
// the year after kLastYear, and at its end the year may have reached the end year.
inline constexpr uint16_t kFirstYear = 1500;
inline constexpr uint16_t kLastYear = kEraChange[14].year;

// ---- generals ------------------------------------------------------------------------------

// The abbot who leads the sect uprisings (SP_BUSYO entry 0): status 2, no corps, out of every
// clan; his guns are tripled when he leads.
inline constexpr uint16_t kSectLeader = 470;
// The exiled shogun (SP_BUSYO entry 1) and his three companions (entries 2 to 4): no corps,
// year of appearance 60, no clan or province, waiting for the shogun house to fall.
inline constexpr uint16_t kShogun = 471;
inline constexpr uint16_t kShogunCompanions[3] = {472, 473, 474};
// The pool of uprising leaders: status 2, no corps, named exactly kIkkiName.
inline constexpr uint16_t kIkkiFirst = 475, kIkkiCount = 12;
inline constexpr char kIkkiName[] = " 一向一揆   ";  // 12 bytes: a blank, four characters, three blanks
// General records the builder keeps for these roles (470 .. 486).
inline constexpr uint16_t kReservedFirst = 470, kReservedLast = kIkkiFirst + kIkkiCount - 1;
// Records 0 .. 899 may be drawn as the model of a successor: every one carries a real name and
// abilities (status 0 or 1 unless it has one of the roles above).
inline constexpr uint16_t kModelRecords = 900;

// The famous swordsmen who visit provinces, three for each period (to 1570, 1571 to 1590, from
// 1591), each name 14 bytes with its NUL, shown right-aligned in 10 bytes.
inline constexpr const char* kSwordMasters[9] = {
    "  塚森 玄斎", "  鬼丸 道雲", "  鞍馬 伝心",  // to 1570
    "  柳瀬 無角", "  朽葉 一閃", "  葛野 雲水",  // 1571 to 1590
    "  神谷 円明", "  大鳥 天流", "  小鷹 月心",   // from 1591
};

// The physicians who visit a province and restore its generals' vigour, and the masters of the
// art of war who lecture on a classic; the same 14-byte form.
inline constexpr const char* kPhysicians[3] = {"  早瀬 養安", "  西園 道伯", "  桐野 慈庵"};
inline constexpr const char* kScholars[3] = {"  鷹野 兵庵", "  三枝 玄機", "  秋葉 道策"};

// ---- clans ---------------------------------------------------------------------------------

// The shogun house (ZEMBOLA): a weak clan of the capital. While it stands the exiled shogun
// waits; once it falls, from 1560 on, he seeks refuge with the greatest clan.
inline constexpr uint8_t kShogunHouse = 16;

// ---- castles -------------------------------------------------------------------------------

// Castle pictures GF\SIROPIC0.BMP .. SIROPIC5.BMP: by size (small fort, castle, great castle)
// and ground (plain, mountain).
inline constexpr int kCastlePictures = 6;

}  // namespace roles
