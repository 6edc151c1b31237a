// The byte layouts of SYSDAT.BIN, SYSTEM.BIN, SYSCFG.SCF and TITLE.BIN, and what each
// check refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "world/game_files.h"

namespace {

// Puts the low byte first, the order in which the files hold their numbers. The caller must keep
// at + 1 inside the vector.
uint16_t u16_at(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
int32_t i32_at(const std::vector<uint8_t>& b, size_t at) {
  // Copied byte by byte because the layout file has its 32-bit values at offsets such as 2 and 59,
  // which aren't aligned.
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// One byte changed, or the file cut or grown to `at` bytes when value is negative.
struct ByteFault {
  const char* what;
  size_t at;
  int value;
};
// Works on its own copy, so one good file serves all cases. Growing the file appends zero bytes.
std::vector<uint8_t> spoilt(std::vector<uint8_t> b, const ByteFault& f) {
  if (f.value < 0)
    b.resize(f.at);
  else
    b[f.at] = static_cast<uint8_t>(f.value);
  return b;
}

GameState distinct_state() {
  GameState st{};
  st.nendo = 0x0601;
  st.nendo_end = 0x0602;
  st.kisetu = 3;
  st.nengo = 5;  // 天文, holding 1537
  st.nengo_nendo = 6;
  st.phase = 4;
  st.usr = 7;
  // Runs from 60 down to 0, each clan once, because check_sysdat refuses an order that names a
  // clan twice.
  for (int i = 0; i < DAIMYO_MAX; ++i) st.daim_jun[i] = static_cast<uint8_t>(DAIMYO_MAX - 1 - i);
  // Runs from 575 down to 320. Values above 255 need both bytes of each entry.
  for (int i = 0; i < 256; ++i) st.doku_jun[i] = static_cast<uint16_t>(575 - i);
  st.busyo_heisi_max = 0x01F4;
  st.sys_event = 2;
  st.sinko = 1;
  st.sound = 5;
  st.r_seed = 0xBEEF;
  st.ninmei = 1;
  st.game_level = 2;
  st.battle_wind = 1;
  for (int i = 0; i < 5; ++i) st.sp_busyo[i] = static_cast<uint16_t>(0x0300 + i);
  st.zembola = 9;
  return st;
}

TEST(Sysdat, EveryFieldAtItsOffsetAndThePhaseOneLower) {
  const GameState st = distinct_state();
  const auto b = encode_sysdat(st);
  ASSERT_EQ(b.size(), 603u);
  struct Field {
    size_t at;
    unsigned want;
    int width;
  };
  // Lists are checked at their first and last entry: the turn order at 9 and 69, the 256 two-byte
  // entries at 70 and 70 + 2 * 255 = 580, the five generals at 592 and 600. The phase set as 4 is
  // stored at offset 7 as 3.
  const Field fields[] = {{0, 0x0601, 2}, {2, 0x0602, 2},  {4, 3, 1},      {5, 5, 1},       {6, 6, 1},
                          {7, 3, 1},      {8, 7, 1},       {9, 60, 1},     {69, 0, 1},      {70, 575, 2},
                          {580, 320, 2},  {582, 0x1F4, 2}, {584, 2, 1},    {585, 1, 1},     {586, 5, 1},
                          {587, 0xBEEF, 2}, {589, 1, 1},   {590, 2, 1},    {591, 1, 1},     {592, 0x300, 2},
                          {600, 0x304, 2}, {602, 9, 1}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.at);
    EXPECT_EQ(f.width == 2 ? u16_at(b, f.at) : b[f.at], f.want);
  }
  // Read back, the stored phase stands: the phase that ran is played again.
  auto back = decode_sysdat(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->phase, 3);
  // Encoding lowers the phase by one, so it has to be raised from 3 to 4 again to give the same
  // bytes.
  back->phase = 4;
  EXPECT_EQ(encode_sysdat(*back), b);
  EXPECT_EQ(check_sysdat(b), "");
}

TEST(Sysdat, RefusesWrongSizesAndValuesOutOfRange) {
  const auto good = encode_sysdat(distinct_state());
  // Offset 9 holds 60 and offset 10 holds 59, so writing 59 at 9 names one clan twice. Offset 593
  // is the high byte of the first general: 4 turns 0x0300 into 0x0400, which is 1024.
  const ByteFault cases[] = {{"short", 602, -1}, {"long", 604, -1},        {"season 4", 4, 4},
                       {"phase 7", 7, 7},  {"clan 61 plays", 8, 61}, {"turn order repeats", 9, 59},
                       {"difficulty 3", 590, 3}, {"general 1024", 593, 4}};
  for (const ByteFault& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(check_sysdat(spoilt(good, c)), "");
  }
}

TEST(SystemSummary, LayoutAndChecks) {
  SYSTEM_DATA s{};
  s.year = 1575;
  s.season = 2;
  s.phase = 4;
  // Seven bytes, the closing zero included, which fill the field at offsets 4 to 10.
  std::memcpy(s.family, "ABCDEF", 7);
  s.level = 5;
  s.koku = 321;
  const auto b = encode_system(s);
  ASSERT_EQ(b.size(), 16u);
  EXPECT_EQ(u16_at(b, 0), 1575);
  EXPECT_EQ(b[2], 2);
  // The summary keeps the phase as it is, while SYSDAT.BIN stores it one lower.
  EXPECT_EQ(b[3], 4);
  EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 11), std::string("ABCDEF\0", 7));
  EXPECT_EQ(b[11], 5);
  EXPECT_EQ(u16_at(b, 12), 321);
  EXPECT_EQ(check_system(b), "");
  EXPECT_EQ(check_system(encode_system(empty_summary())), "");

  // The last case overwrites the closing zero at offset 10, so the name would run on into the
  // level.
  const ByteFault cases[] = {{"15 bytes", 15, -1}, {"17 bytes", 17, -1}, {"season 4", 2, 4},
                       {"phase 7", 3, 7},    {"level 6", 11, 6},   {"family without its end", 10, 'G'}};
  for (const ByteFault& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bad = spoilt(b, c);
    EXPECT_NE(check_system(bad), "");
    EXPECT_FALSE(read_system(bad));
  }
}

// A layout file as a game writes it, every field distinct, written out by
// offset: parsed, then written again, it is the same 193 bytes.
TEST(Layout, AGoldenFileReadsAndWritesBackByteForByte) {
  // The palette records start at 58, and the 135 bytes from there to the end make 15 records of 9
  // bytes: a flag, x and y.
  std::vector<uint8_t> g(193, 0);
  auto put32 = [&](size_t at, int32_t v) { std::memcpy(g.data() + at, &v, 4); };
  g[0] = 1;                                   // command palettes vertical
  g[1] = 0;                                   // intelligence palette horizontal
  put32(2, 1);                                // castle map reduced
  put32(6, 0x21);                             // no event pictures, above the message line
  const int32_t rects[3][4] = {{3, 5, 1003, 745}, {0, 0, 640, 470}, {16, 24, 420, 330}};
  // Three rectangles of 16 bytes each fill offsets 10 to 57, right up to the first palette record.
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 4; ++i) put32(10 + 16 * size_t(r) + 4 * size_t(i), rects[r][i]);
  for (int k = 0; k < CFG_PALETTES; ++k) {
    const size_t at = 58 + 9 * size_t(k);
    // Windows 1, 3 and 5 are open, 2 and 4 closed. The others must be 0 here, since encoding drops
    // their flags and the bytes wouldn't match at the end.
    g[at] = (k >= 1 && k <= 5) ? uint8_t(k % 2) : 0;  // only five windows carry a flag
    put32(at + 1, 100 + 11 * k);
    put32(at + 5, 60 + 7 * k);
  }
  const auto cfg = read_syscfg(g);
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->main_cmd_view, 1);
  // The cast makes a copy, so EXPECT_EQ, which takes its arguments by reference, doesn't bind to
  // the field itself.
  EXPECT_EQ(int32_t(cfg->sub_map_view), 1);
  EXPECT_EQ(int32_t(cfg->ev_position), 0x21);
  EXPECT_EQ(int32_t(cfg->main_window.right), 1003);
  EXPECT_EQ(int32_t(cfg->sub_map.top), 24);
  EXPECT_EQ(cfg->palettes[CFG_KUNI].open, 1);
  EXPECT_EQ(cfg->palettes[CFG_MSG].open, 0);
  EXPECT_EQ(int32_t(cfg->palettes[CFG_YEAR].y), 60 + 7 * CFG_YEAR);
  EXPECT_EQ(encode_syscfg(*cfg), g);
}

TEST(Layout, RecordOffsetsAndOnlyFiveFlagsCarried) {
  SYSCFG_DATA c = default_syscfg();
  c.main_cmd_view = 1;
  c.sub_map_view = 0;
  c.ev_position = 0x21;
  c.main_window = {1, 2, 1000, 700};
  c.sub_map = {16, 16, 300, 200};
  for (int k = 0; k < CFG_PALETTES; ++k) {
    // All flags are set, so the zeros expected outside windows 1 to 5 can only come from the
    // encoder.
    c.palettes[k].open = 1;
    c.palettes[k].x = 100 + k;
    c.palettes[k].y = 200 + k;
  }
  const auto b = encode_syscfg(c);
  ASSERT_EQ(b.size(), 193u);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(i32_at(b, 2), 0);
  EXPECT_EQ(i32_at(b, 6), 0x21);
  EXPECT_EQ(i32_at(b, 10), 1);
  // The fourth value of the first rectangle, at 10 + 12. The line below reads the first value of
  // the third, at 10 + 2 * 16 = 42.
  EXPECT_EQ(i32_at(b, 22), 700);
  EXPECT_EQ(i32_at(b, 42), 16);
  for (int k = 0; k < CFG_PALETTES; ++k) {
    SCOPED_TRACE(k);
    const size_t at = 58 + 9 * static_cast<size_t>(k);
    EXPECT_EQ(b[at], k >= 1 && k <= 5 ? 1 : 0);
    EXPECT_EQ(i32_at(b, at + 1), 100 + k);
    EXPECT_EQ(i32_at(b, at + 5), 200 + k);
  }
  // A flag the game never writes is ignored on reading.
  auto odd = b;
  // The flag of record 7, at offset 121. The file is still accepted and only the flag is dropped.
  odd[58 + 9 * 7] = 1;
  auto back = read_syscfg(odd);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->palettes[7].open, 0);
  EXPECT_EQ(back->palettes[3].open, 1);
}

TEST(Layout, RefusesWhatNoScreenHolds) {
  const auto good = encode_syscfg(default_syscfg());
  EXPECT_EQ(check_syscfg(good), "");
  struct Bad {
    const char* what;
    std::function<void(SYSCFG_DATA&)> spoil;
  };
  // `ev_position` holds two values: the picture set in the upper four bits and the place in the
  // lower four. So 0x30 is set 3 at place 0, and 0x02 is set 0 at place 2.
  const Bad cases[] = {
      {"command layout 2", [](SYSCFG_DATA& c) { c.main_cmd_view = 2; }},
      {"intelligence layout 2", [](SYSCFG_DATA& c) { c.sub_cmd_view = 2; }},
      {"castle map size -1", [](SYSCFG_DATA& c) { c.sub_map_view = -1; }},
      {"event picture set 3", [](SYSCFG_DATA& c) { c.ev_position = 0x30; }},
      {"event picture place 2", [](SYSCFG_DATA& c) { c.ev_position = 0x02; }},
      {"an empty frame rectangle", [](SYSCFG_DATA& c) { c.main_window = {10, 10, 10, 20}; }},
      {"a castle map far away", [](SYSCFG_DATA& c) { c.sub_map = {0, 0, 100, 1 << 20}; }},
      {"a palette flag 2", [](SYSCFG_DATA& c) { c.palettes[CFG_MSG].open = 2; }},
      {"a palette far away", [](SYSCFG_DATA& c) { c.palettes[CFG_BATTLE].x = -(1 << 20); }},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    SYSCFG_DATA cfg = default_syscfg();
    c.spoil(cfg);
    std::vector<uint8_t> b(sizeof cfg);
    // Takes the struct's bytes as they lie in memory instead of calling the encoder, so the bad
    // value reaches the check unchanged. This relies on the struct having the file's layout.
    std::memcpy(b.data(), &cfg, sizeof cfg);
    EXPECT_NE(check_syscfg(b), "");
    EXPECT_FALSE(read_syscfg(b));
  }
  // An empty file, then one byte too few and one too many.
  for (size_t n : {0u, 192u, 194u}) {
    auto b = good;
    b.resize(n);
    EXPECT_NE(check_syscfg(b), "") << n;
  }
}

TEST(Title, UpTo63BytesShowUnchangedAndLongerFilesAreRefused) {
  const std::string t63(63, 'T');
  auto b = encode_title(t63.c_str());
  // 16 leading bytes and 64 for the title, the last of which is left for the closing zero after 63
  // characters.
  ASSERT_EQ(b.size(), 80u);
  EXPECT_EQ(read_title(b), t63);
  EXPECT_EQ(read_title(encode_title("")), "");

  auto longer = b;
  longer.push_back(0);
  EXPECT_FALSE(read_title(longer));
  auto open_ended = b;
  // Overwrites the closing zero, so all 64 title bytes are filled and the text has no end.
  open_ended.back() = 'T';
  EXPECT_FALSE(read_title(open_ended));
  // Only the leading part, with no room for a title.
  EXPECT_FALSE(read_title(std::vector<uint8_t>(16, 0)));
  // What lies before the title is not read.
  auto lead = encode_title("X");
  std::memset(lead.data(), 0xFF, 16);
  EXPECT_EQ(read_title(lead), "X");
}

}  // namespace
