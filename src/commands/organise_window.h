// The organisation window "軍団編成" of command 16: the three garrison corps
// of one castle, four rows each, over its own ground picture. A left click
// picks a general and a second one says where he goes (an empty place of a
// corps, another general to exchange with, or an empty corps place to lead a
// new corps); a right click drops the pick. 終了 keeps the moves, 中止 or the
// castle list closing takes them back.
#pragma once
#include <cstdint>

#include "commands/info_windows.h"
#include "platform/geometry.h"
#include "platform/owner_draw.h"
#include "ui/controls.h"
#include "ui/palette.h"

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr TSize ORG_CLIENT{376, 384};
inline constexpr int ORG_END_ID = 100, ORG_CANCEL_ID = 101;
inline constexpr TPoint ORG_END_AT{36, 356}, ORG_CANCEL_AT{196, 356};
inline constexpr TSize ORG_BUTTON{144, 24};
inline constexpr int ORG_FACE_END = 287, ORG_FACE_CANCEL = 289;  // pressed: +1
inline constexpr int ORG_ROW_LEFT = 8, ORG_ROW_RIGHT = 368, ORG_ROW_TOP = 28, ORG_ROW_H = 20;
inline constexpr int ORG_CORPS_PITCH = 120;
inline constexpr TPoint ORG_TEXT_AT{4, 2};  // from a row's corner
inline constexpr const char* ORG_TITLE = "軍団編成";
inline constexpr const char* ORG_BACKGROUND = ".\\GF\\OrgBg.bmp";
inline constexpr const char* ORG_BACKGROUND_NAME = "GF\\OrgBg.bmp";
inline constexpr const char* ORG_EMPTY_ROW = "-------------- -- -- -- -- -- ---- ---- ----";

class OrganizePalette;
extern OrganizePalette* OrganizePal;
extern uint8_t OrganizePalFlag;

// The text of a row of the window as it is drawn, with its colour code.
uint8_t sgund_line(uint16_t castle, int row, char (&out)[80]);

class OrganizeClient : public PaletteClient {
 public:
  // Takes the snapshot the window undoes to.
  OrganizeClient(TWindow* parent = nullptr, const char* title = "", TModule* module = nullptr);
  // Undoes the moves unless 終了 closed it; the castle list refilled.
  ~OrganizeClient() override;

  void SetSiro(uint16_t castle) { castle_ = castle; }
  void set_sgund_list(uint16_t castle);
  void SetCursorMark(int row);
  // The row 0..11 under the point, -1 none.
  int CheckItem(const TPoint& point) const;
  void GetItemRect(int row, TRect& rect) const;

  void EndClicked();
  void CancelClicked();

  // For the window's owner and tests.
  uint16_t Castle() const { return castle_; }
  int PickState() const { return pick_; }
  int CursorRow() const { return cursor_; }
  bool Changed() const { return changed_; }
  MButton* Button(int id) const { return id == ORG_END_ID ? end_ : id == ORG_CANCEL_ID ? cancel_ : nullptr; }

  void SetupWindow() override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvRButtonUp(UINT modKeys, const TPoint& point) override;
  void EvMouseMove(UINT modKeys, const TPoint& point) override;

 protected:
  void PaintText(TDC& dc) override;

 private:
  void disp_sgund_list_one(TDC& dc, int row);
  void Pick(int row);
  void Target(int row);
  // Rows refilled, window repainted, clan palette refreshed, prompt, nothing picked.
  void Renew();
  void Close();

  MButton* end_ = nullptr;
  MButton* cancel_ = nullptr;
  uint16_t castle_ = 0xFFFF;
  int cursor_ = -1;
  int previous_ = -1;
  int pick_ = 0;
  bool confirmed_ = false;
  bool changed_ = false;
};

class OrganizePalette : public ReportFrame<OrganizePalette> {
 public:
  // Centred over the parent window.
  OrganizePalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                  int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  OrganizeClient* Client() const;
};

// The window over the list's chosen castle (the list's end operation).
uint16_t com_16_end();
