// Why a command cannot be used now: the reason texts, by the codes the
// availability checks write into COM_CHK and the lists and commands show.
#pragma once
#include <cstdint>

inline constexpr int ERRMSG_COUNT = 58;
extern const char* const ERRMSG[ERRMSG_COUNT];

// ERRMSG[code], or "" for a code beyond the table.
const char* err_text(unsigned code);

// The availability check of each command (writes COM_CHK[n]; 13 and 48 also
// the cost digit of their COM_NAME row).
void com_check_12();
void com_check_13();
void com_check_16();
void com_check_17();
void com_check_18();
void com_check_19();
void com_check_20();
void com_check_21();
void com_check_24();
void com_check_25();
void com_check_28();
void com_check_29();
void com_check_30();
void com_check_32();
void com_check_33();
void com_check_36();
void com_check_37();
void com_check_38();
void com_check_39();
void com_check_40();
void com_check_41();
void com_check_42();
void com_check_44();
void com_check_48();
void com_check_52();
void com_check_53();
void com_check_54();

// The checks of the armament (phase 2), policy (3) and operations (4) commands
// in their order, as the phase's palettes run them.
void check_armament();
void check_policy();
void check_operations();
