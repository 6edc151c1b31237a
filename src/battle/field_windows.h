// The player's windows of the field battle: the formation choice and the
// posting of his generals before the first round, the unit command windows of
// his turn, the sortie of a reserve, the choice of a general and the list of
// both sides' forces. They work on side 0, the player's side, and report
// through the battle state and GlobalVariable; the battle client acts.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/frame.h"
#include "ui/popup.h"

class MButton;
class BitMap8;

// What the field windows share: a background picture read from the GF folder
// and drawn under whatever is painted, picture buttons with their faces, and
// the manners of the game's popups.
class FieldWindow : public GamePopup {
 public:
  FieldWindow(TWindow* parent, const char* title, TModule* module);
  ~FieldWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) override;
  MButton* Button(int id) const;

 protected:
  // The picture file (".\GF\...") or a message box naming it under the caption.
  void LoadBackground(const char* file, const char* shown, const char* caption);
  // Faces: normal, disabled (0: nothing drawn), pressed.
  MButton* AddButton(int id, const char* caption, int x, int y, int w, int h, int normal, int disabled, int pressed);
  std::unique_ptr<BitMap8> background_;

 private:
  struct Face {
    int id;
    int faces[3];
    MButton* button;
  };
  Face faces_[7] = {};
  int faceCount_ = 0;
};

// A frame round one of the field windows' clients: a popup without sizing
// frame and without Alt+F4; frameStyle adds its caption and close box. It is
// the frame that runs modally, and while it runs the windows beneath it take
// no input, wherever it has been dragged: one press of the battle window's
// buttons or of a sortie's unit button opens one choice at a time.
class FieldFrame : public TFrameWindow {
 public:
  FieldFrame(TWindow* parent, const char* title, TWindow* client, TSize clientSize, uint32_t frameStyle,
             TModule* module);
  bool SwallowsAltF4() const override { return true; }
  // Puts the frame with its top-left corner at p (screen).
  void MoveTo(TPoint p);
};

// The screen rectangle of a window, the screen when there is none.
TRect AroundRect(TWindow* w);

// ---- formation and posting ------------------------------------------------------------------

inline constexpr TSize kSelZinSize{580, 100};
inline constexpr int kZinOkId = 105;

class SelZin : public FieldWindow {
 public:
  SelZin(TWindow* parent, int side, TModule* module = nullptr);
  // The preview of formation f on the board.
  void EntryZin(int formation);
  void ZinClicked(int formation);
  void OkClicked();
  int Chosen() const { return jin_; }
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;

 private:
  void ErasePreview();
  int side_;
  int jin_ = -1;
};

inline constexpr TSize kPostSize{524, 242};

class PostBClient : public FieldWindow {
 public:
  PostBClient(TWindow* parent, int side, int formation, TModule* module = nullptr);
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;
  void EvRButtonUp(UINT, const TPoint&) override {}
  // The unit to man next, -1 when every manned post has its general.
  int CurrentUnit() const { return unit_; }

 private:
  int NextUnit(int after) const;
  int side_, jin_;
  int unit_ = -1;
};

class PostBPalette : public FieldFrame {
 public:
  PostBPalette(TWindow* parent, int side, int formation, TModule* module = nullptr);
};

// ---- sortie, general choice and forces --------------------------------------------------------

inline constexpr TSize kSelUnitSize{261, 85};
inline constexpr TSize kSelBSize{524, 242};
inline constexpr TSize kForceSize{540, 480};

// The general panels' items: 3 rows of 4 from (8, top), 127 x 68 apart, edges included.
int PanelItemAt(TPoint p, int top);
TRect PanelItemRect(int item, int top);

class SelUnitClient : public FieldWindow {
 public:
  SelUnitClient(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  void UnitClicked(int unit);
  // The general chosen in GlobalVariable sent out into the unit.
  void SetButai(int unit);
};

class SelUnit : public FieldFrame {
 public:
  SelUnit(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = true,
          TModule* module = nullptr);
};

class SelBClient : public FieldWindow {
 public:
  SelBClient(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  void SetButaiNo(int unit);
  int CheckItem(int x, int y) const { return PanelItemAt({x, y}, 32); }
  void GetItemRect(int item, TRect& r) const { r = PanelItemRect(item, 32); }
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void EvLButtonUp(UINT modKeys, const TPoint& point) override;

 private:
  int unit_ = 0;
};

class SelBPalette : public FieldFrame {
 public:
  SelBPalette(TWindow* parent, const char* title = nullptr, TWindow* client = nullptr, bool shrinkToClient = true,
              TModule* module = nullptr);
  SelBClient* Client() const;
};

class ForceClient : public TWindow {
 public:
  explicit ForceClient(TWindow* parent, TModule* module = nullptr);
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
};

class ForcePalette : public FieldFrame {
 public:
  ForcePalette(TWindow* parent, const char* title = "戦力一覧", TWindow* client = nullptr,
               bool shrinkToClient = true, TModule* module = nullptr);
};

// ---- unit commands ----------------------------------------------------------------------------

// The command window of a unit: the six commands (GlobalVariable 0..5) and
// 終了 (GlobalVariable left as it was). T1 serves the front units, T2 the
// detached unit with its general's panel.
class McComWin : public FieldWindow {
 public:
  McComWin(TWindow* parent, bool detached, TModule* module = nullptr);
  void EnableButton(int index, bool enable);
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;

 private:
  bool detached_;
  bool enabled_[6] = {true, true, true, true, true, true};
};

class McComWinT1 : public McComWin {
 public:
  explicit McComWinT1(TWindow* parent, TModule* module = nullptr) : McComWin(parent, false, module) {}
};

class McComWinT2 : public McComWin {
 public:
  explicit McComWinT2(TWindow* parent, TModule* module = nullptr) : McComWin(parent, true, module) {}
};
