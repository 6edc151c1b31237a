// The castle report "城情報": one castle's picture, owner, level, defence,
// town, provisions, soldiers and guns, and its three garrison corps as
// buttons that open the corps report. Opened (or replaced by a fresh one) by
// a click on the castle map; filled once, before its window is made.
#pragma once
#include <cstdint>

#include "platform/geometry.h"
#include "ui/controls.h"
#include "ui/palette.h"

// ---- Pixel numbers and names --------------------------------------------------------
inline constexpr const char* SIRO_DATA_TITLE = "城情報";
inline constexpr TSize SIRO_DATA_CLIENT{260, 229};
inline constexpr const char* SIRO_DATA_BG = ".\\Gf\\SDataBg.bmp";
inline constexpr TPoint SIRO_DATA_BG_AT{0, 98};
inline constexpr const char* SIRO_DATA_BG_FAIL = "Gf\\SDataBg.bmp no find!!";
inline constexpr const char* SIRO_DATA_BG_CAPTION = "構築ｴﾗｰ(SiroDataClient)";
inline constexpr const char* SIRO_PICTURE_FILE = ".\\GF\\SIROPIC%d.BMP";
inline constexpr const char* SIRO_PICTURE_CAPTION = "ﾌｧｲﾙｴﾗｰ";
inline constexpr int SIRO_INFO_LINES = 7;
inline constexpr int SIRO_TEXT_BYTES = 160;
inline constexpr TPoint SIRO_INFO_AT[SIRO_INFO_LINES] = {{4, 100},  {30, 118}, {220, 100}, {202, 118},
                                                         {148, 118}, {90, 136}, {210, 136}};
inline constexpr int SIRO_CORPS_ROWS = 3;
inline constexpr int SIRO_CORPS_BUTTON_ID = 100;  // 100, 101, 102
inline constexpr TPoint SIRO_CORPS_BUTTON_AT[SIRO_CORPS_ROWS] = {{2, 156}, {2, 180}, {2, 204}};
inline constexpr TSize SIRO_CORPS_BUTTON{256, 24};
inline constexpr TPoint SIRO_CORPS_TEXT_AT{16, 4};
inline constexpr int SIRO_CORPS_FACE = 285;
inline constexpr int SIRO_CORPS_FACE_DOWN = 286;
inline constexpr const char* SIRO_CORPS_EMPTY = "------------------ --- --   ";

class SiroDataPalette;
extern SiroDataPalette* SiroDataPal;
extern uint8_t SiroDataPalFlag;
extern TPoint SiroDataPalPos;
// Where the province intelligence palette stands while it is open (false when
// it is closed, or while nothing fills this in): a castle report with no
// saved place opens there.
extern bool (*KuniInfoPalPlace)(TPoint& pos);

class SiroDataClient : public PaletteClient {
 public:
  SiroDataClient(TWindow* parent, const char* title = "", TModule* module = nullptr);
  // Closes an open corps report first.
  ~SiroDataClient() override;

  // Fills the picture, the seven lines and the three corps rows.
  void disp_siro_report(int castle);
  // Ignored for a line past 6 or a text of 160 bytes or more.
  void SetInfoText(int line, const char* text);
  // Ignored for a row past 2 or a text of 160 bytes or more.
  void SetGundanName(int row, const char* text, bool enabled);

  int Castle() const { return castle_; }
  const char* InfoText(int line) const { return info_[line]; }
  const char* GundanName(int row) const { return rows_[row].text; }
  bool GundanEnabled(int row) const { return rows_[row].enabled != 0; }
  const BitMap8* Report() const { return report_; }

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item);
  // Opens the corps report of garrison slot n - 1 (nothing for an empty one).
  void GundanClicked(int n);

 protected:
  void PaintText(TDC& dc) override;

 private:
  BitMap8* report_ = nullptr;
  int castle_ = -1;
  MButton* buttons_[SIRO_CORPS_ROWS] = {};
  struct Row {
    uint8_t enabled = 1;
    char text[SIRO_TEXT_BYTES] = {};
  } rows_[SIRO_CORPS_ROWS];
  char info_[SIRO_INFO_LINES][SIRO_TEXT_BYTES] = {};
};

class SiroDataPalette : public PaletteFrame<SiroDataPalette> {
 public:
  // With no client it makes a new SiroDataClient.
  SiroDataPalette(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                  int captionHeight = 58, bool popupPalette = false, TModule* module = nullptr);
  SiroDataClient* Client() const;
};
