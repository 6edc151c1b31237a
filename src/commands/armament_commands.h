// The armament commands of the palette "軍備": 12 recruiting, 13 gun purchase,
// 17 stipend raise, 18 banishment and 19 retirement on the generals of the
// current province; 20 and 21 the mobilisation reforms; 24 castle works and 25
// provisions on its castles.
//
// Each list command has its entry (arm_com_NN, installed as command NN), the
// row operations its list window hands the clicks to (com_NN_inc: 0 accepted,
// 1 refused; com_NN_dec: 0 taken back, 1 nothing to take back) and its end
// (on OK, or after an accepted click for 17 to 19). Soldiers and guns count in
// units of ten. The rules reach the screen only through the message line, the
// questions, the waits and the palette refreshes, so they run without windows.
#pragma once
#include <cstdint>

// ---- Texts --------------------------------------------------------------------------
inline constexpr const char* COM12_HEAD = "［軍備：兵の募集］";
inline constexpr const char* COM12_OFFER = "募集兵は、%d0人います。武将に兵を与えて下さい。";
inline constexpr const char* COM12_GIVE = "武将に兵を与えて下さい。";
inline constexpr const char* COM12_NONE_LEFT = "募集兵が、いません";
inline constexpr const char* COM12_FULL = "兵数が、最大です";
inline constexpr const char* COM12_YEAR_MAX = "現在の年度では、これ以上配分することはできません";
inline constexpr const char* COM13_HEAD = "［軍備：鉄砲購入］";
inline constexpr const char* COM13_BOUGHT = "鉄砲は、%d0丁購入可能です";
inline constexpr const char* COM13_OFFER = "鉄砲は、%d0丁配分可能です";
inline constexpr const char* COM13_GIVE = "武将に鉄砲を与えて下さい";
inline constexpr const char* COM13_NONE_LEFT = "残鉄砲が、ありません";
inline constexpr const char* COM13_TOO_MANY = "鉄砲が、多過ぎます";
inline constexpr const char* COM17_HEAD = "［軍備：俸禄加増］";
inline constexpr const char* COM17_PROMPT = "加増する武将を選択して下さい(CP 1)";
inline constexpr const char* COM17_FAMILY = "当主・世継は、できません";
inline constexpr const char* COM17_MAX = "これ以上、俸禄を上げることはできません";
inline constexpr const char* COM18_HEAD = "［軍備：武将追放］";
inline constexpr const char* COM18_PROMPT = "追放する武将を選択して下さい(CP 1)";
inline constexpr const char* COM18_SUBMITTED = "臣従武将は、追放できません";
inline constexpr const char* COM18_FAMILY = "当主・世継武将は、追放できません";
inline constexpr const char* COM18_ASK = "%12sを追放しますか";
inline constexpr const char* COM18_ASK_CORPS = "%12s軍団を追放しますか";
inline constexpr const char* COM18_RONIN = "%12sは、牢人になりました";
inline constexpr const char* COM18_REBEL = "%12sは、叛乱を起こしました";
inline constexpr const char* COM18_RONIN_CORPS = "%12s軍団は、牢人になりました";
inline constexpr const char* COM18_REBEL_CORPS = "%12s軍団は、叛乱を起こしました";
inline constexpr const char* COM19_HEAD = "［軍備：武将隠居］";
inline constexpr const char* COM19_PROMPT = "隠居させる武将を選択して下さい(CP 1)";
inline constexpr const char* COM19_SUBMITTED = "臣従武将は、隠居できません";
inline constexpr const char* COM19_FAMILY = "当主・世継武将は、隠居できません";
inline constexpr const char* COM19_TOO_YOUNG = "隠居可能な武将は、４５歳以上です";
inline constexpr const char* COM19_ASK = "%sに、隠居を命じますか";
inline constexpr const char* COM19_RETIRED = "%sは、隠居しました";
inline constexpr const char* COM19_SUCCESSOR = "代わりに%sが、あとを継ぎました";
inline constexpr const char* COM19_NO_HEIR = "%12sの跡継ぎは、いませんでした";
inline constexpr const char* COM20_HEAD = "［軍備：兵農分離］";
inline constexpr const char* COM20_ASK = "兵農分離を行ないますか(CP 5)";
inline constexpr const char* COM20_DONE = "動員率が、%3d％に上がりました";
inline constexpr const char* COM21_ASK = "郷士制度を行ないますか(CP 2)";
inline constexpr const char* COM21_DONE = "動員率が、%3d％に下がりました";
inline constexpr const char* COM24_HEAD = "［軍備：城の普請］";
inline constexpr const char* COM24_PROMPT = "普請する城を選択して下さい";
inline constexpr const char* COM24_DONE_ALREADY = "この城は、普請済みです";
inline constexpr const char* COM24_MAX = "これ以上の普請は、できません";
inline constexpr const char* COM24_THREE = "一回の普請は、３レベルまでです";
inline constexpr const char* COM25_HEAD = "［軍備：兵糧増加］";
inline constexpr const char* COM25_PROMPT = "兵糧を増やす城を選択して下さい";
inline constexpr const char* COM25_DONE_ALREADY = "この城は、加増済みです";
inline constexpr const char* COM25_TEN = "一回の加増は、10％までです";
inline constexpr const char* COM25_MAX = "これ以上の加増は、できません";

// Sound effects of the commands.
inline constexpr int ARM_EFFECT_ERROR = 0, ARM_EFFECT_SUCCESSION = 12;

// ---- Recruiting (12) and gun purchase (13) --------------------------------------------
void arm_com_12();
uint16_t com_12_inc(uint16_t row);
uint16_t com_12_dec(uint16_t row);
uint16_t com_12_end();
void arm_com_13();
uint16_t com_13_inc(uint16_t row);
uint16_t com_13_dec(uint16_t row);
uint16_t com_13_end();

// ---- The generals: stipend (17), banishment (18), retirement (19) -------------------
void arm_com_17();
uint16_t com_17_inc(uint16_t row);  // acts at once; always 1
uint16_t com_17_end();              // the list and palettes after each click
void arm_com_18();
uint16_t com_18_inc(uint16_t row);  // 0: chosen, com_18_end asks next
uint16_t com_18_end();
void com_18_sub(uint8_t loyalty);   // the blow a banishment deals the other generals
void arm_com_19();
uint16_t com_19_inc(uint16_t row);
uint16_t com_19_end();

// ---- Mobilisation (20, 21) and the castles (24, 25) ----------------------------------
void arm_com_20();
void arm_com_21();
void arm_com_24();
uint16_t com_24_inc(uint16_t row);
uint16_t com_24_dec(uint16_t row);
uint16_t com_24_end();
void arm_com_25();
uint16_t com_25_inc(uint16_t row);
uint16_t com_25_dec(uint16_t row);
uint16_t com_25_end();

// ---- Shared by the commands above ------------------------------------------------------
// Refuses with the text in red and the error effect; 1.
uint16_t arm_refuse(const char* text);
// Refuses with the error effect only; 1.
uint16_t arm_refuse();
// The clan and province palettes and the country map after a change.
void arm_refresh();
// Table row i again on screen when it is visible, then the footers.
void arm_redraw_general_row(uint16_t row);
void arm_redraw_castle_row(uint16_t row);
// The general list filled again at the scroll position it had, and drawn.
void arm_refill_general_list();
// The parent of the commands' questions: the open list palette, else none.
class TWindow;
TWindow* arm_question_parent();
