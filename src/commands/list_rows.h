// The list-row table every list window of the player's commands shows, its
// fillers (which records of the current province a command lists, and whether
// each may be chosen) and its drawers (the fixed-width text lines of the rows,
// the header and the two footers).
//
// The fillers and drawers address the open list window through ListView and
// the clan grid through ClanGridView; with none set they only fill the table.
#pragma once
#include <cstdint>

#include "screen/castlemap_list.h"

// The rows (LstEntry: id, state, aux, amount, extra1, extra2), LST and
// LST_TOP are shared with the castle map, which scrolls the list.
//   state: bits 0-6 colour class (0 may be chosen), bit 7 chosen
//   aux: generals 1 corps commander; castles pending levels / provisions;
//        corps generals; clans relation band 1..5
//   amount: generals pending recruits / guns (tens); corps military value; clans bond 0..3
//   extra1: corps intellect value; clans colour code of the cell
//   extra2: corps politics value
inline constexpr uint8_t LST_CHOSEN = 0x80;     // state bit: chosen in this command
inline constexpr uint8_t LST_CLASS_MASK = 0x7F;

// Clan row refusal codes beyond the reason table.
inline constexpr uint8_t LST_CLAN_SERVES = 125;  // serves another clan
inline constexpr uint8_t LST_CLAN_GONE = 126;
inline constexpr uint8_t LST_CLAN_OWN = 127;

// Colour codes of LST_COL and the clan cells.
inline constexpr uint8_t LST_RED = 2, LST_YELLOW = 6, LST_WHITE = 7;

extern uint8_t LST_COL[8];  // colour code of each colour class
extern uint8_t LST_PAGE;    // list page of the running command (1 for 16 and 17)

// Working values of the running command: money and command points to pay
// (CST1, CST2) and their steps per chosen row (TNK1, TNK2); see the footers.
extern uint16_t CST1, TNK1, CST2, TNK2;

// Text tables.
extern const char YAKU[2][8];        // role of a general row: "------", "軍団長"
extern const char KOUDOU_STR[4][6];  // "待機" "済み" "作戦" "----"
extern const char KANKEI[6][6];      // relation band: "－－" "絶交" "険悪" "平常" "親密" "盟友"
extern const char GAIKO[4][4];       // bond: "－" "同" "従" "主"

// The open list window as the fillers and drawers use it.
class ListView {
 public:
  virtual ~ListView() = default;
  virtual void SetListMax(int count) = 0;
  virtual void Index(const char* header) = 0;
  virtual void Item(int line, const char* text, uint8_t color) = 0;  // visible line 0..9
  virtual void Element1(const char* text) = 0;
  virtual void Element2(const char* text) = 0;
};
// The clan grid (61 cells, one per clan) as disp_daimyo_list uses it.
class ClanGridView {
 public:
  virtual ~ClanGridView() = default;
  virtual void Item(int clan, const char* text, uint8_t color) = 0;
};
// The windows now open (null none); the windows set and clear them themselves.
extern ListView* ListViewNow;
extern ClanGridView* ClanGridNow;

// ---- fillers ----------------------------------------------------------------------
void set_busyo_list();                 // generals: 12, 13, 17, 18, 19, second stage of 40
void set_siro_list();                  // castles: 16, 24, 25
void set_siro_list2(uint16_t castle);  // target castles of 52, 53, 54 from the acting corps' castle
void set_gundan_list();                // corps: 28-30, 32, 33, 36-42, 44, 52-54
void set_kuni_list();                  // target provinces of 41
void set_daimyo_list();                // clan rows of 33, 36-39 (row n = clan n)

// ---- drawers ----------------------------------------------------------------------
// Whole list: header, the ten visible lines, the footers.
void disp_busyo_list();
void disp_siro_list();
void disp_gundan_list();
void disp_kuni_list();
// The ten visible lines.
void disp_busyo_list_sub();
void disp_siro_list_sub();
void disp_gundan_list_sub();
void disp_kuni_list_sub();
// Visible line r (row LST_TOP + r).
void disp_busyo_list_one(uint16_t r);
void disp_siro_list_one(uint16_t r);
void disp_gundan_list_one(uint16_t r);
void disp_kuni_list_one(uint16_t r);
// The two footers from CST1 and CST2.
void disp_busyo_sublist();
void disp_siro_sublist();
void disp_gundan_sublist();
void disp_kuni_sublist();
// The 61 cells of the clan grid.
void disp_daimyo_list();

// The text of visible line r as the drawer hands it over, with its colour
// code (for the drawers above and for tests). The buffer holds 160 bytes.
uint8_t busyo_line(uint16_t r, char* out);
uint8_t siro_line(uint16_t r, char* out);
uint8_t gundan_line(uint16_t r, char* out);
uint8_t kuni_line(uint16_t r, char* out);
uint8_t daimyo_cell(int clan, char* out);

// ---- checks -----------------------------------------------------------------------
// 0 and the row marked chosen when clan `row` may be chosen; else the reason
// is shown in red and 1 comes back, the row unchanged.
uint8_t sel_daimyo_list(uint8_t row);
// 1 when every castle linked to the corps' castle is the player's.
uint16_t sakusen_chk(uint16_t corps);
// 1 when no castle linked to the corps' castle is a plot target.
uint16_t bouryaku_chk(uint16_t corps);
