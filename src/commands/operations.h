// The operations commands: field operations (44), total mobilisation (48) and
// the plots against a neighbouring castle (52 wrecking, 53 burning provisions,
// 54 confusing its corps). The list windows call the operations below through
// list_ops(n); a 16-bit result of 0 means accepted or carried out, 1 refused.
#pragma once
#include <cstdint>

// "成功" and "失敗", as the plot results show them.
extern const char SEIHI_STR[2][6];

// The castle and the corps that command 44 is ordering.
extern uint16_t Com44_s_siro;
extern uint16_t Com44_gundan;

// 0 when castle b is one of castle a's links, else 1.
uint16_t siro_neig(uint16_t a, uint16_t b);
// 0 when castle a's link to b goes by sea, else 1.
uint16_t siro_kaido(uint16_t a, uint16_t b);
// Greys every castle on the castle map but the castle and those of its
// neighbours that the player may still attack.
void atk_siro_set(uint16_t castle);
void atk_siro_reset();

// Command 44: the entry (op_com_44, which the dispatcher's com_44 starts), a
// corps clicked (left, right), the castle step and a castle clicked on the map
// (0xFFFF: none).
void op_com_44();
uint16_t com_44_inc(uint16_t row);
uint16_t com_44_dec(uint16_t row);
void com_44_select_siro();
uint16_t com_44_siro_click(uint16_t castle);

// Command 48: asks and carries out at once.
void op_com_48();

// Commands 52, 53, 54: the entry, the first stage's click, the second
// stage's fill, click and question, and the plot itself (cost, roll, effect)
// of the corps against the castle. The three differ only in their texts and
// in what the plot does.
void op_com_52();
void op_com_53();
void op_com_54();
uint16_t com_52_left(uint16_t row);
uint16_t com_53_left(uint16_t row);
uint16_t com_54_left(uint16_t row);
void com_52_select_siro();
void com_53_select_siro();
void com_54_select_siro();
uint16_t com_52b_left(uint16_t row);
uint16_t com_53b_left(uint16_t row);
uint16_t com_54b_left(uint16_t row);
uint16_t com_52_select_yn();
uint16_t com_53_select_yn();
uint16_t com_54_select_yn();
void com_52_sub(uint16_t corps, uint16_t castle);
void com_53_sub(uint16_t corps, uint16_t castle);
void com_54_sub(uint16_t corps, uint16_t castle);
