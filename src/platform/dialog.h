// Dialogs from templates in dialog units.
//
// A template is a constant table: caption, style (WS_POPUP, WS_CAPTION,
// WS_SYSMENU, DS_MODALFRAME, DS_CENTER...), the font, the size and the
// controls with their ids and rectangles, all in dialog units. It is
// registered under its resource id; TDialog(parent, resId) builds from it.
//
// Dialog units: the font's cell height h in pixels (points × 4 / 3, rounded;
// "FixedSys" is the 16-pixel fixed face) gives the base units h / 2 across and
// h down; x pixels = x units × base across / 4, y pixels = y units × base down / 8.
//
// Execute runs the dialog modally (the owner disabled meanwhile and, as under
// any modal window, no other window taking input) and returns the value given
// to CloseWindow. Escape is the cancel command (IDCANCEL, 2); Enter presses the
// focused button, else the default one, else gives IDOK. Closing from the
// system menu is the cancel command.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/gfx/gdi.h"
#include "platform/window.h"

enum class DialogControlKind : uint8_t { Button, Static, ScrollBar };

struct DialogControl {
  int id = 0;
  DialogControlKind kind = DialogControlKind::Button;
  const char* text = nullptr;  // Shift-JIS
  uint32_t style = 0;          // BS_OWNERDRAW, BS_DEFPUSHBUTTON, SS_CENTER, SBS_VERT, WS_DISABLED
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
  const char* caption = nullptr;  // Shift-JIS
  uint32_t style = 0;
  const char* face = nullptr;  // "FixedSys", kFaceProportionalGothic, kFaceFixedGothic
  int pointSize = 8;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::span<const DialogControl> controls;
};

void RegisterDialogResource(int id, const DialogTemplate& tmpl);
const DialogTemplate* FindDialogResource(int id);  // null when unknown

// The base units of a dialog font (pixels across and down).
TSize DialogBaseUnits(const char* face, int pointSize);
// A rectangle in dialog units to pixels.
TRect DialogUnitsToPixels(const TRect& units, TSize baseUnits);

// Problems of a template, one line each: control ids used twice, controls
// outside the dialog, empty sizes, ids a handler uses but the template lacks.
std::vector<std::string> CheckDialogTemplate(const DialogTemplate& tmpl, std::span<const int> handledIds = {});

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, int resId, TModule* module = nullptr);
  ~TDialog() override;

  const DialogTemplate* GetTemplate() const { return tmpl_; }
  int GetResourceId() const { return resId_; }
  // The dialog's font (for owner-drawn texts).
  const TFont& GetDialogFont() const { return *font_; }
  TSize GetBaseUnits() const { return base_; }
  // A rectangle in this dialog's units to client pixels.
  TRect MapDialogRect(const TRect& units) const { return DialogUnitsToPixels(units, base_); }

  bool Create() override;
  int Execute() override;
  void SetupWindow() override;
  virtual void CmOk();
  virtual void CmCancel();
  LRESULT EvCommand(UINT id, HWND hWndCtl, UINT notifyCode) override;
  void EvClose() override;
  bool PreProcessMsg(MSG& msg) override;

 private:
  void Layout();
  int resId_;
  const DialogTemplate* tmpl_;
  std::unique_ptr<TFont> font_;
  TSize base_;
  std::vector<TWindow*> made_;  // controls the dialog made itself from the template
};
