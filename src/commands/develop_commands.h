// The development and movement commands of the policy palette, each on the
// corps list of the current province: 28 治水開墾 (the province's kokudaka),
// 29 楽市楽座 (the town of the corps' castle), 30 鉱山開発 (the province's
// mine), and 32 領内移動, which moves corps to other castles of the clan,
// one move at a time, picked on the castle map (the country map moves the
// castle map to another province meanwhile).
#pragma once
#include <cstdint>

#include "platform/geometry.h"

// ---- Texts --------------------------------------------------------------------------
inline constexpr const char* COM28_HEAD = "［政略：治水開墾］";
inline constexpr const char* COM29_HEAD = "［政略：楽市楽座］";
inline constexpr const char* COM30_HEAD = "［政略：鉱山開発］";
inline constexpr const char* COM32_HEAD = "［政略：領内移動］";
inline constexpr const char* DEVELOP_PROMPT = "どの軍団に実行させますか";
inline constexpr const char* COM32_PROMPT = "どの軍団を移動させますか";
inline constexpr const char* COM32_WHERE = "%12s軍団を、どこに移動させますか";
inline constexpr const char* COM32_NOT_OURS = "%s城は、我家の城ではありません";
inline constexpr const char* COM32_START = "%s城は、移動元です";
inline constexpr const char* COM32_TYPHOON = "台風のため海路が不通です";
inline constexpr const char* COM32_TOO_FAR = "%s城までの移動はできません";
inline constexpr const char* COM32_FULL = "%s城には、すでに３軍団います";
inline constexpr const char* COM32_ASK = "%s城に移動します(疲労%3d)";

// ---- State of a move under way ---------------------------------------------------------
extern uint16_t Global_com_32_s_kuni;  // the cursor province when the command started
extern uint16_t Global_com_32_s_siro;  // castle of the corps being moved
extern uint16_t Global_com_32_gundan;  // the corps being moved

// ---- 28, 29, 30 -------------------------------------------------------------------------
void dev_com_28();
void dev_com_29();
void dev_com_30();
// A corps row chosen (0), its cost added; refusals shown in red (1).
uint16_t com_28_inc(uint16_t row);
uint16_t com_29_inc(uint16_t row);
uint16_t com_30_inc(uint16_t row);
uint16_t com_dev_dec(uint16_t row);  // the right click of 28, 29, 30 and 32: nothing
// Asks and carries out the chosen row: 0 when it was carried out.
uint16_t com_28_end();
uint16_t com_29_end();
uint16_t com_30_end();

// ---- 32 ---------------------------------------------------------------------------------
void dev_com_32();
// The corps to move: its reachable castles shown, the maps in their pick modes.
uint16_t com_32_inc(uint16_t row);
// The castle picked on the castle map: asked and moved (0), or refused (1).
uint16_t com_32_select_siro(int castle);
void dev_com_32_select_kuni(TPoint& mapPoint);
void com_32_end();
void com_32_reset();
void com_32_exit();
// Provinces with a castle the corps may reach marked on the country map.
void idou_kuni_set();
// The province cursor on province p (the old one repainted in its look).
void move_kuni_cursor(uint8_t province);
// The castle map's icons restamped from the castles' picker icons.
void stamp_castles();
// Every castle's picker icon plain again, the castle map restamped.
void clear_move_marks();
