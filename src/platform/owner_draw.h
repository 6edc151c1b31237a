// Buttons whose owner paints them: the style bit and what WM_DRAWITEM carries
// (LPARAM a pointer to a DRAWITEMSTRUCT, WPARAM the control id). hDC draws on
// the button, origin at its top-left.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "platform/messages.h"

class TDC;

inline constexpr uint32_t BS_OWNERDRAW = 0x0000000B;
inline constexpr uint32_t BS_TYPEMASK = 0x0000000F;

inline constexpr UINT ODT_BUTTON = 4;
// What to draw.
inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;
// The state it is drawn in.
inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_FOCUS = 0x0010;

struct DRAWITEMSTRUCT {
  UINT CtlType = ODT_BUTTON;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = 0;
  TDC* hDC = nullptr;
  TRect rcItem;
  uintptr_t itemData = 0;
};
