// The list drawers: each row of the list table as the fixed-width line the
// list window shows, the headers and the two footers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/list_rows.h"
#include "flow/command.h"
#include "world/cached_values.h"
#include "world/queries.h"
#include "world/text.h"

namespace {

// The line builders pass this size to snprintf whatever buffer they were handed, so a caller must
// bring at least 160 bytes.
constexpr size_t kLine = 160;

// The row behind visible line r; null for a line past the table's end.
const LstEntry* row_at(uint16_t r) {
  const unsigned i = unsigned(LST_TOP) + r;
  return i < LST_ROWS ? &LST[i] : nullptr;
}

uint8_t colour_of(const LstEntry& e) {
  // A chosen row takes colour slot 7 whatever class it had: state 0x81 uses LST_COL[7], while 0x01
  // uses LST_COL[1]. Classes of 8 and up have no slot and come out red.
  const unsigned cls = (e.state & LST_CHOSEN) ? 7 : (e.state & LST_CLASS_MASK);
  return cls < 8 ? LST_COL[cls] : LST_RED;
}

// Placeholder rows are white by fixed code, independent of the colour slots the filler has set.
uint8_t dash(char* out, const char* line) {
  std::snprintf(out, kLine, "%s", line);
  return LST_WHITE;
}

// A name field as a text of at most n bytes, cut at its NUL.
std::string field(const char* f, size_t n) { return std::string(f, strnlen(f, n)); }

// `first` with everything of `second` after its first `keep` bytes appended.
void splice(char* out, const char* second, size_t keep) {
  // A second text no longer than keep adds nothing, and this test also keeps the pointer second +
  // keep inside the string.
  if (std::strlen(second) <= keep) return;
  const size_t used = std::strlen(out);
  std::snprintf(out + used, kLine - used, "%s", second + keep);
}

// An unowned castle or a bad clan number gives NONE16, so callers can pass an owner on without
// testing it first.
uint16_t head_of_clan(uint8_t clan) { return valid_clan(clan) ? D[clan].head : NONE16; }

// The line is built even when no window is open; only handing it over depends on ListViewNow.
void to_view(uint16_t r, uint8_t (*line)(uint16_t, char*)) {
  char text[kLine];
  const uint8_t colour = line(r, text);
  if (ListViewNow) ListViewNow->Item(r, text, colour);
}

void all_lines(void (*one)(uint16_t)) {
  for (uint16_t r = 0; r < LST_VISIBLE; ++r) one(r);
}

// The first format and value go to Element2 and the second pair to Element1, so the argument order
// is the reverse of the element numbers.
void footers(const char* f2, unsigned v2, const char* f1, unsigned v1) {
  if (!ListViewNow) return;
  char text[kLine];
  std::snprintf(text, sizeof text, f2, v2);
  ListViewNow->Element2(text);
  std::snprintf(text, sizeof text, f1, v1);
  ListViewNow->Element1(text);
}

// CST1 therefore lands in Element2 and CST2 in Element1.
void plain_footers() { footers("      %4d", CST1, "      %4d", CST2); }

bool one_of(std::initializer_list<int> commands) {
  return std::find(commands.begin(), commands.end(), COMMAND) != commands.end();
}

}  // namespace

// ---- generals ------------------------------------------------------------------------------

uint8_t busyo_line(uint16_t r, char* out) {
  const LstEntry* e = row_at(r);
  if (!e || !valid_general(e->id)) return dash(out, "-------------- -- -- -- ---- ---- -- -- ---- ------");
  const uint16_t g = e->id;
  const BUSYO_DATA& b = B[g];
  const std::string name = busyo_name(g);
  // Pending recruits or guns are added for display only; B is not changed here. Both are held in
  // tens: 20 stored soldiers plus a pending 5 print as 250 under command 12.
  const unsigned soldiers = b.soldiers + (COMMAND == 12 ? e->amount : 0);
  const unsigned guns = b.guns + (COMMAND == 13 ? e->amount : 0);
  std::snprintf(out, kLine, "%12s %2d %2d %2d %4u %4u", name.c_str(), b.war / 10, b.intel / 10, b.politics / 10,
                soldiers * 10, guns * 10);
  char age[8], loyalty[8], stipend[8];
  // Age is printed for status 0 and 1 only; other generals get dashes of the same width, so the
  // columns stay aligned.
  if (b.status == 0 || b.status == 1)
    std::snprintf(age, sizeof age, "%2d", b.age);
  else
    std::snprintf(age, sizeof age, "--");
  // Status 1 has no loyalty or stipend shown. The stipend column carries a title instead: head if
  // he leads the clan owning the castle his corps is in, otherwise heir.
  if (b.status == 1) {
    const uint16_t k = b.corps;
    // Each step from corps to castle to owner falls back to a none value, so a general without a
    // corps or castle reads no table out of range and gets the heir title.
    const uint16_t castle = valid_corps(k) ? G[k].castle : NONE16;
    const uint8_t owner = valid_castle(castle) ? S[castle].owner : NONE8;
    std::snprintf(stipend, sizeof stipend, "%s", head_of_clan(owner) == g ? "当主" : "世継");
    std::snprintf(loyalty, sizeof loyalty, "--");
  } else {
    std::snprintf(stipend, sizeof stipend, "%4d", b.stipend);
    std::snprintf(loyalty, sizeof loyalty, "%2d", b.loyalty / 10);
  }
  // The second text repeats the name only to fill its first 12 bytes, which splice then drops;
  // what is appended starts at the blank before the age. Changing the name width means changing
  // that 12 too.
  char second[kLine];
  std::snprintf(second, sizeof second, "%12s %2s %2s %4s %6s", name.c_str(), age, loyalty, stipend,
                YAKU[e->aux ? 1 : 0]);
  splice(out, second, 12);
  ConvertName(out, kLine);
  return colour_of(*e);
}

void disp_busyo_list_one(uint16_t r) { to_view(r, busyo_line); }
void disp_busyo_list_sub() { all_lines(disp_busyo_list_one); }
void disp_busyo_sublist() {
  // The scales differ by command. Under 12, CST1 50 and CST2 400 print as 500 soldiers left and a
  // cost of 20; under 13 the cost is CST2 undivided. Commands not named here leave the footers
  // untouched.
  if (COMMAND == 12)
    footers("残兵数%4d", CST1 * 10u, " 費用 %4d", CST2 / 20u);
  else if (COMMAND == 13)
    footers("残鉄砲%4d", CST1 * 10u, " 費用 %4d", CST2);
  else if (one_of({17, 18, 19, 40}))
    footers(" 費用 %4d", CST1, " ＣＰ %4d", CST2);
}
void disp_busyo_list() {
  if (ListViewNow) ListViewNow->Index("    武将名     軍 知 政 兵士 鉄砲 齢 忠 俸禄");
  disp_busyo_list_sub();
  disp_busyo_sublist();
}

// ---- castles -------------------------------------------------------------------------------

uint8_t siro_line(uint16_t r, char* out) {
  const LstEntry* e = row_at(r);
  if (!e || !valid_castle(e->id)) return dash(out, "------  -----  ---  ---  -----  --  --");
  const uint16_t c = e->id;
  const SIRO_DATA& s = S[c];
  const std::string name = field(s.name, 6);
  // For commands 24 and 25 aux holds the levels or provisions ordered but not yet applied, so the
  // player sees the castle as it would become.
  const unsigned level = s.level + (COMMAND == 24 ? e->aux : 0);
  const unsigned provisions = s.provisions + (COMMAND == 25 ? e->aux : 0);
  std::snprintf(out, kLine, "%6s  %2u/%2d  +%2d %3u%% %3d/%-3d", name.c_str(), level, s.level_max, s.defence,
                provisions, s.town, s.town_max);
  // The fields up to the provisions fill 23 bytes, so cutting at 24 leaves one blank, then the
  // corps and general counts. The stored level and provisions printed here fall in the part cut
  // off.
  char second[kLine];
  std::snprintf(second, sizeof second, "%6s  %2d/%2d  +%2d %3d%%  %2d  %2d", name.c_str(), s.level, s.level_max,
                s.defence, s.provisions, siro_gundan(c), siro_busyo(c));
  splice(out, second, 24);
  return colour_of(*e);
}

void disp_siro_list_one(uint16_t r) { to_view(r, siro_line); }
void disp_siro_list_sub() { all_lines(disp_siro_list_one); }
void disp_siro_sublist() {
  if (one_of({16, 24, 25, 52, 53, 54})) plain_footers();
}
void disp_siro_list() {
  if (ListViewNow) ListViewNow->Index("  城   レベル 地形 兵糧 城下町  軍  将");
  disp_siro_list_sub();
  disp_siro_sublist();
}

// ---- corps ---------------------------------------------------------------------------------

uint8_t gundan_line(uint16_t r, char* out) {
  const LstEntry* e = row_at(r);
  if (!e || !valid_corps(e->id)) return dash(out, "-------------- -- -- -- -- ---- ---- ---- ------");
  const GUNDAN_DATA& k = G[e->id];
  const std::string name = busyo_name(k.members[0]);
  // The four numbers are those set_gundan_list stored when it filled the row, so they stay as they
  // were until the next fill. The acted flag is read live and used directly as an index, so the
  // GF_ACTED mask must not exceed 3.
  std::snprintf(out, kLine, "%12s %2d %2d %2d %2d %4s", name.c_str(), e->aux, e->amount, e->extra1, e->extra2,
                KOUDOU_STR[k.flags & GF_ACTED]);
  // A corps outside any valid castle gets an empty name, which the format pads to six blanks.
  const std::string castle = valid_castle(k.castle) ? field(S[k.castle].name, 6) : std::string();
  char second[kLine];
  std::snprintf(second, sizeof second, "%12s %4d %4d %6s", name.c_str(), k.morale, k.fatigue, castle.c_str());
  splice(out, second, 12);
  ConvertName(out, kLine);
  return colour_of(*e);
}

void disp_gundan_list_one(uint16_t r) { to_view(r, gundan_line); }
void disp_gundan_list_sub() { all_lines(disp_gundan_list_one); }
void disp_gundan_sublist() {
  if (one_of({28, 29, 30, 32, 33, 36, 37, 38, 39, 40, 41, 42, 44, 52, 53, 54})) plain_footers();
}
void disp_gundan_list() {
  if (ListViewNow) ListViewNow->Index("    軍団名     武 軍 知 政 行動 士気 疲労 所在城");
  disp_gundan_list_sub();
  disp_gundan_sublist();
}

// ---- provinces -----------------------------------------------------------------------------

uint8_t kuni_line(uint16_t r, char* out) {
  const LstEntry* e = row_at(r);
  if (!e || !valid_province(e->id)) return dash(out, "------ ---- ---- -------- ----");
  const uint8_t p = uint8_t(e->id);
  const KUNI_DATA& k = K[p];
  char ruler[24];
  // NONE8 means no single clan controls the province, and the ruler column then says so instead of
  // naming a family.
  const uint8_t ctrl = kuni_sihai(p);
  if (ctrl == NONE8)
    std::snprintf(ruler, sizeof ruler, "勢力混在");
  else
    std::snprintf(ruler, sizeof ruler, "%6s家", family_name(head_of_clan(ctrl)).c_str());
  std::snprintf(out, kLine, "%6s %4d %3d%% %8s %4d", field(k.name, 6).c_str(), k.koku / 10, sihai_ritu(p, USR),
                ruler, k.sentiment);
  return colour_of(*e);
}

void disp_kuni_list_one(uint16_t r) { to_view(r, kuni_line); }
void disp_kuni_list_sub() { all_lines(disp_kuni_list_one); }
void disp_kuni_sublist() { plain_footers(); }
void disp_kuni_list() {
  if (ListViewNow) ListViewNow->Index("  国   石高 支配 支配状況 感情");
  disp_kuni_list_sub();
  disp_kuni_sublist();
}

// ---- clans ---------------------------------------------------------------------------------

uint8_t daimyo_cell(int clan, char* out) {
  // The clan number is the row index itself: the grid does not scroll, so LST_TOP plays no part.
  if (clan < 0 || clan >= DAIMYO_MAX) return dash(out, "-------- ---- --");
  const LstEntry& e = LST[clan];
  if (e.id == NONE16 || !valid_general(e.id)) {
    dash(out, "-------- ---- --");
    // In clan rows extra1 is a ready colour code from set_daimyo_list, not a class to look up in
    // LST_COL.
    return e.extra1;
  }
  char family[16];
  // The family name is both padded and cut to six bytes, which keeps the cells aligned and the
  // small buffer from overflowing.
  std::snprintf(family, sizeof family, "%-6.6s", family_name(e.id).c_str());
  ConvertName(family);
  // The player's own cell has no relation to show. For the others the two limits keep the indexes
  // within the six KANKEI and four GAIKO texts.
  if (clan == USR)
    std::snprintf(out, kLine, "%8s家 ---- --", family);
  else
    std::snprintf(out, kLine, "%8s家 %4s %2s", family, KANKEI[std::min<unsigned>(e.aux, 5)],
                  GAIKO[std::min<unsigned>(e.amount, 3)]);
  return e.extra1;
}

void disp_daimyo_list() {
  if (!ClanGridNow) return;
  char text[kLine];
  for (int n = 0; n < DAIMYO_MAX; ++n) {
    const uint8_t colour = daimyo_cell(n, text);
    ClanGridNow->Item(n, text, colour);
  }
}
