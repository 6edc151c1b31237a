// The opening's two popups: the player's sally question (野戦) and the notice
// that his attackers are too few to take the field.
#pragma once
#include <cstdint>

#include "ui/popup.h"

class MButton;

// What both popups share: a captioned popup centred on its parent, the shared
// background, white texts and picture buttons that close it with a value.
class BattlePopup : public GamePopup {
 public:
  BattlePopup(TWindow* parent, const char* title, TSize client, TModule* module);
  bool EvEraseBkgnd(TDC& dc) override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) override;

 protected:
  struct Choice {
    int id;
    int result;
    int faces[2];  // normal, pressed
    MButton* button;
  };
  MButton* AddButton(int id, const char* caption, int x, int y, int result, int face, int pressedFace);
  // Draws a text centred on the client's width (8 pixels a byte).
  static void TextCentred(TDC& dc, int y, const char* text);
  Choice choices_[3] = {};
  int choiceCount_ = 0;
};

class Phase840Win : public BattlePopup {
 public:
  static constexpr int kLineBytes = 159;
  Phase840Win(TWindow* parent, const char* title, TModule* module = nullptr);
  // 0: no sally possible (only "確認"), 1: the question ("はい" / "いいえ").
  void SetWindowType(int type);
  void SetText(int line, const char* text);
  int GetWindowType() const { return type_; }
  const char* GetText(int line) const { return lines_[line & 3]; }
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  void SetupWindow() override;

 private:
  int type_ = 1;
  char lines_[4][kLineBytes + 1] = {};
};

class Phase850Win : public BattlePopup {
 public:
  Phase850Win(TWindow* parent, const char* title, TModule* module = nullptr);
  void Paint(TDC& dc, bool erase, TRect& rect) override;
};
