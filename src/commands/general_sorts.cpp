// The general list report's lines, its sorts and the province cursor move.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <string>

#include "commands/general_report.h"
#include "commands/list_rows.h"
#include "flow/command.h"
#include "world/game_state.h"
#include "world/queries.h"
#include "world/tables.h"
#include "world/text.h"

// Orders the general report's table LST by a chosen column and writes fifteen of its rows as text.
// The sorts all end in sort_rows, which is stable and puts the lowest key first, so columns that
// show the highest first negate their figure, and equal rows keep the order they had before.
// SORT_TYPE holds the sort code in its low four bits and the reversed flag in bit 7; the sorts
// ignore that flag, and busyo_rep_lines applies it by reading LST from the end. kuni_change stands
// apart and moves the province cursor of the maps.
uint8_t SORT_TYPE = SORT_NONE;
GAME_STATE(SORT_TYPE);

namespace {

uint16_t castle_of(uint16_t general) {
  if (!valid_general(general)) return NONE16;
  const uint16_t corps = B[general].corps;
  return valid_corps(corps) ? G[corps].castle : NONE16;
}

uint8_t province_of(uint16_t general) {
  const uint16_t castle = castle_of(general);
  return valid_castle(castle) ? siro_to_kuni(castle) : NONE8;
}

bool is_head(uint16_t general) { return valid_clan(USR) && D[USR].head == general; }

// Reads B unchecked, so the caller must have tested the general.
bool submitted_corps(uint16_t general) {
  const uint16_t corps = B[general].corps;
  return valid_corps(corps) && (G[corps].flags & GF_SUBMITTED);
}

// The rows before the first empty one.
int listed_rows() {
  // Rows must be packed from the front: one after a gap is neither counted nor sorted.
  int n = 0;
  while (n < LST_ROWS && LST[n].id != NONE16) ++n;
  return n;
}

// Sorts the listed rows by a key of the general, lowest key first, stably.
template <class Key>
void sort_rows(Key key) {
  const int n = listed_rows();
  // Whole entries move, so aux, the general's slot in the corps, stays with its id.
  std::stable_sort(LST, LST + n, [&](const LstEntry& a, const LstEntry& b) { return key(a) < key(b); });
}

// Head first, then the other family members in their order, then the others
// by the figure, highest first.
void sort_family_first(int (*figure)(const BUSYO_DATA&)) {
  // Pairs compare by group first, then by figure: loyalty figures 9 and 8 become (2, -9) and (2,
  // -8), so 9 comes first. Family members share one key and keep their order.
  sort_rows([figure](const LstEntry& e) {
    const BUSYO_DATA& b = B[e.id];
    if (is_head(e.id)) return std::pair<int, int>(0, 0);
    if (b.status == 1) return std::pair<int, int>(1, 0);
    return std::pair<int, int>(2, -figure(b));
  });
}

// The name's first character as a number: the two bytes after the leading
// blanks, the first one high.
unsigned name_key(const BUSYO_DATA& b) {
  // Read as unsigned, or the bytes of double-byte characters could turn negative. A name of blanks
  // gives 0 and, as the key is negated, comes last.
  const auto* name = reinterpret_cast<const unsigned char*>(b.family);
  int i = 0;
  while (i < 12 && name[i] == ' ') ++i;
  if (i >= 12) return 0;
  const unsigned hi = name[i], lo = i + 1 < 12 ? name[i + 1] : 0;
  return (hi << 8) | lo;
}

// At most six bytes are read, so a name that fills them needs no terminator.
std::string field(const char* name) { return std::string(name, strnlen(name, 6)); }

}  // namespace

int GetShinzyou(uint16_t general) {
  if (!valid_general(general)) return 3;
  if (B[general].status == 1) return is_head(general) ? 0 : 1;
  return submitted_corps(general) ? 2 : 3;
}

void busyo_sort0() { sort_rows([](const LstEntry& e) { return -int(B[e.id].age); }); }
void busyo_sort1() { sort_family_first([](const BUSYO_DATA& b) { return b.loyalty / 10; }); }
// Dividing before negating makes 87 and 81 equal at -8, so they keep their earlier order.
void busyo_sort2() { sort_rows([](const LstEntry& e) { return -(B[e.id].war / 10); }); }
void busyo_sort3() { sort_rows([](const LstEntry& e) { return -(B[e.id].intel / 10); }); }
void busyo_sort4() { sort_rows([](const LstEntry& e) { return -(B[e.id].politics / 10); }); }
void busyo_sort5() { sort_rows([](const LstEntry& e) { return -int(B[e.id].soldiers); }); }
void busyo_sort6() { sort_rows([](const LstEntry& e) { return -int(B[e.id].guns); }); }
void busyo_sort7() { sort_family_first([](const BUSYO_DATA& b) { return int(b.stipend); }); }
void busyo_sort8() { sort_rows([](const LstEntry& e) { return int(province_of(e.id)); }); }
void busyo_sort9() { sort_rows([](const LstEntry& e) { return int(castle_of(e.id)); }); }
void sort_name() { sort_rows([](const LstEntry& e) { return -int(name_key(B[e.id])); }); }
void sort_gundan() { sort_rows([](const LstEntry& e) { return e.aux == 0 ? 0 : 1; }); }
void sort_shinzyou() { sort_rows([](const LstEntry& e) { return GetShinzyou(e.id); }); }

void (*busyo_sort_of(int code))() {
  // The position is the sort code. Code 10 is a null entry and SORT_NONE lies past the end, so
  // both give null.
  static void (*const kSorts[])() = {busyo_sort0, busyo_sort1, busyo_sort2, busyo_sort3, busyo_sort4,
                                     busyo_sort5, busyo_sort6, busyo_sort7, busyo_sort8, busyo_sort9,
                                     nullptr,     sort_name,   sort_gundan, sort_shinzyou};
  return code >= 0 && code < int(std::size(kSorts)) ? kSorts[code] : nullptr;
}

void busyo_rep_lines(int count, uint8_t flags, char (&lines)[BLIST_ROWS][BLIST_TEXT], uint8_t* shown) {
  if (shown) *shown = 0;
  if (!(flags & 0x02)) return;
  const bool reversed = (flags & 0x80) != 0;
  for (int i = 0; i < BLIST_ROWS; ++i) {
    // With 20 generals and LST_TOP 0, the reversed list starts at index 19. count matters only
    // here.
    const int index = reversed ? count - 1 - (LST_TOP + i) : LST_TOP + i;
    const bool empty = index < 0 || index >= LST_ROWS || !valid_general(LST[index].id);
    if (empty) {
      // The first empty row ends the list, so all the rows below it are blanked too.
      for (int j = i; j < BLIST_ROWS; ++j) std::snprintf(lines[j], BLIST_TEXT, "%s", BLIST_EMPTY_LINE);
      return;
    }
    const uint16_t g = LST[index].id;
    const BUSYO_DATA& b = B[g];
    const uint16_t castle = castle_of(g);
    const uint8_t province = province_of(g);
    const bool family = b.status == 1;
    char loyalty[8], stipend[8];
    // The family format has no conversion, so the extra argument is simply ignored.
    std::snprintf(loyalty, sizeof loyalty, family ? "--" : "%2d", b.loyalty / 10);
    std::snprintf(stipend, sizeof stipend, family ? "----" : "%4d", b.stipend);
    const char* role = LST[index].aux == 0 ? "軍団長" : " ---- ";
    const char* standing = family ? (is_head(g) ? "当主" : "世継") : submitted_corps(g) ? "臣従" : "----";
    const std::string name = ConvertName(busyo_name(g));
    const std::string kuni = valid_province(province) ? field(K[province].name) : "";
    const std::string siro = valid_castle(castle) ? field(S[castle].name) : "";
    // The number is the place on screen, not the index in LST, so it counts upwards in a reversed
    // list too. Soldiers and guns are shown times ten: 35 appears as 350.
    std::snprintf(lines[i], BLIST_TEXT, "%4d %14s %2d %2s %2d %2d %2d %4s %4d %4d %6s %6s %6s %4s", LST_TOP + i + 1,
                  name.c_str(), b.age, loyalty, b.war / 10, b.intel / 10, b.politics / 10, stipend,
                  b.soldiers * 10, b.guns * 10, kuni.c_str(), siro.c_str(), role, standing);
    if (shown) ++*shown;
  }
}

void kuni_change(uint8_t province) {
  if (province == NONE8) return;
  KUNI_CSR1 = province;
  if (KUNI_CSR0 != province) {
    if (CommandScreen.kuni_put) {
      // The old province gets its own colour back while KUNI_CSR0 still names it; the new value is
      // stored only afterwards.
      if (KUNI_CSR0 < KUNI_MAX) CommandScreen.kuni_put(KUNI_CSR0, K[KUNI_CSR0].map_color);
      CommandScreen.kuni_put(province, COM_KUNI_CURSOR);
    }
    KUNI_CSR0 = province;
    if (CommandScreen.disp_kuni_wind) CommandScreen.disp_kuni_wind();
  }
  disp_smap();
}
