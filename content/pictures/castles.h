// Where the 431 castles stand on the castle map, which province holds which run of castles, and
// how castles and provinces are linked: the geography the scenarios are built on.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace content {

inline constexpr int kCastles = 431;
inline constexpr int kCastleIcon = 24;       // icons are 24 x 24 on the full-size castle map
inline constexpr int kCastleLinks = 5;       // links per castle
inline constexpr int kNeighbours = 8;        // neighbours per province
inline constexpr std::uint16_t kNoLink = 0xFFFF;
inline constexpr std::uint8_t kNoProvince = 255;

struct CastlePlan {
  std::array<std::array<std::int32_t, 2>, kCastles> xy{};       // icon top-left, full size
  std::array<std::array<std::uint16_t, 2>, 68> run{};           // first and last castle
  std::array<std::array<std::uint8_t, kNeighbours>, 68> neighbour{};  // 255 = none
  std::array<std::array<std::uint16_t, kCastleLinks>, kCastles> link{};  // castle | cost << 9 | sea << 15
};

// Castles fixed by the map window's own table: castle, x, y.
inline constexpr std::int32_t kFixedCastle[5][3] = {
    {0, 4244, 23}, {1, 4209, 398}, {2, 4360, 275}, {3, 4564, 482}, {430, 174, 3405}};

// Places the castles on the drawn ground and links them. Deterministic.
CastlePlan plan_castles();
// The plan the game is built with (src/world/castle_xy.h, content/data/castle_links.h).
CastlePlan committed_plan();
// Writes the plan as the C++ tables src/world/castle_xy.h (the game's map window draws the
// castles by it) and content/data/castle_links.h, under the project's root folder.
void write_plan_tables(const CastlePlan& plan, const std::filesystem::path& root);

inline std::uint16_t link_word(int castle, int cost, bool sea) {
  return std::uint16_t(castle | (cost << 9) | (sea ? 0x8000 : 0));
}

}  // namespace content
