// Corps organisation (16) "軍団編成": the castle list of the current province,
// then the organisation window of one castle, in which the generals of its
// three garrison corps are moved into another corps, exchanged or made the
// leader of a new corps. The moves change the world at once; the window takes
// them all back unless it is closed with 終了 (its snapshot), and a confirmed
// window in which anything changed costs one command point.
//
// The rows of the window are twelve rows of LST, four per garrison slot: row
// 4k + j is member slot j of the corps in garrison slot k.
#pragma once
#include <cstdint>

// ---- Texts ----------------------------------------------------------------------------
inline constexpr const char* COM16_HEAD = "［軍備：軍団編成］";
inline constexpr const char* COM16_PROMPT = "編成を行なう城を選んで下さい(CP 1)";
inline constexpr const char* COM16_NO_CORPS = "軍団が、いません";
inline constexpr const char* COM16_FEW_GENERALS = "武将が、足りません";
inline constexpr const char* ORG_PROMPT = "どの武将を移動させますか？";
inline constexpr const char* ORG_WHERE = "%12sをどこに移動させますか？";
inline constexpr const char* ORG_SUBMITTED = "臣従軍団の編成はできません";
inline constexpr const char* ORG_CORPS_FULL = "これ以上軍団を増やすことはできません";
inline constexpr const char* ORG_CANNOT = "できません";
inline constexpr const char* ORG_PAID = "ＣＰ 1を、使いました";

inline constexpr int ORG_ROWS = 12, ORG_ROWS_PER_CORPS = 4;
// Row states of the window.
inline constexpr uint8_t ORG_NORMAL = 0, ORG_PICKED = 1, ORG_TARGET = 2, ORG_SUBMITTED_ROW = 3;

// ---- The command ----------------------------------------------------------------------
void org_com_16();
// A castle row clicked: 0 and the row chosen when its castle may be organised.
uint16_t com_16_inc(uint16_t row);
uint16_t com_16_dec(uint16_t row);

// ---- The window's rows and moves --------------------------------------------------------
// The twelve rows of the castle's garrison into LST (the rest cleared), their colours.
void set_sgund_list(uint16_t castle);

enum class OrgMove { Done, CorpsFull, LoneLeader };
// General `s` of corps `r` leads a new corps of the player's at the castle.
OrgMove org_new_corps(uint16_t castle, uint16_t s, uint16_t r);
// General `s` of corps `r` (in garrison slot `rSlot`) into the free member slot of corps `c`
// (which may be `r`); an emptied `r` is dissolved.
void org_join(uint16_t castle, uint16_t s, uint16_t r, uint16_t rSlot, uint16_t c);
// General `s` of corps `r` and general `t` of corps `c` change places.
void org_exchange(uint16_t s, uint16_t r, uint16_t t, uint16_t c);
