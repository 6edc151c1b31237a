// The retreat window: before the siege rounds the player marks which corps of
// his besieged castle leave for the neighbouring castles. It works only on the
// marks in GSTAT; the siege moves the marked corps once it has closed.
#pragma once
#include <cstdint>

#include "ui/popup.h"

class MButton;

// Retreat window layout.
inline constexpr TSize kRetreatClientSize{248, 128};
inline constexpr int kRetreatRowId = 100;  // rows 100, 101, 102
inline constexpr int kRetreatFixId = 103, kRetreatConfirmId = 104;
inline constexpr TPoint kRetreatRowAt{24, 24};
inline constexpr int kRetreatRowStep = 24;
inline constexpr TSize kRetreatRowSize{200, 24};
inline constexpr TPoint kRetreatCloseAt{156, 100};
inline constexpr TSize kRetreatCloseSize{88, 24};
inline constexpr TPoint kRetreatStatusAt{8, 104};
inline constexpr int kRetreatTitleY = 4;
inline constexpr const char* kRetreatTitle = "退却軍団を決めて下さい";
// Faces: row normal and pressed, 決定 normal and pressed, 確認 normal and pressed.
inline constexpr int kRetreatFaces[6] = {431, 432, 309, 310, 437, 438};

class Retreat : public GamePopup {
 public:
  Retreat(TWindow* parent, const char* title, TModule* module = nullptr);
  ~Retreat() override;
  // How many groups may leave.
  void Set_d_root_su(uint16_t n) { allowance_ = n; }
  // Rebuilds row g and repaints its button.
  void phase_882_sub(int g);
  // Toggles the mark of group g within the allowance.
  void Click(int g);
  void Btn1Clicked() { Click(0); }
  void Btn2Clicked() { Click(1); }
  void Btn3Clicked() { Click(2); }
  void FixClicked() { CloseWindow(0); }
  void ConfirmClicked() { CloseWindow(0); }

  uint16_t Allowance() const { return allowance_; }
  uint16_t Chosen() const { return chosen_; }
  const char* StatusText() const { return status_; }
  const char* RowText(int g) const { return rows_[g]; }
  MButton* Button(int id) const;

  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool EvEraseBkgnd(TDC& dc) override;
  LRESULT EvCommand(UINT id, HWND ctl, UINT notifyCode) override;
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item) override;

 private:
  MButton* buttons_[5] = {};
  uint16_t allowance_ = 0;
  uint16_t chosen_ = 0;
  char status_[160] = {};
  char rows_[3][160] = {};
};
