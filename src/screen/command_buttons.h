// The picture-button palettes of the commands (the three phase palettes and
// the intelligence palette) share one client: buttons from a table in either
// layout, each drawn from its bitmap faces, tooltips relayed, the background
// at its own size.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/owner_draw.h"
#include "platform/tooltip.h"
#include "ui/controls.h"
#include "ui/palette.h"

// The faces of a button by its state.
enum FaceState { kFaceNormal = 0, kFaceDisabled = 1, kFacePressed = 2 };

struct CmdButton {
  int id;
  int command;       // run_command's number; -1 for the end and info buttons
  const char* text;  // the button's own text (never drawn: the faces carry it)
  TPoint at[2];      // [0] horizontal layout, [1] vertical layout
  TSize size[2];
  int tall[3];       // faces by FaceState for a button higher than wide; 0 none
  int wide[3];       // for a button wider than high
};

inline constexpr const char* kCmdBgFailCaption = "構築ｴﾗｰ(ﾌｧｲﾙ)";
inline constexpr int kCmdTooltipDelay = 200;  // ms, the other delays follow from it

class CmdButtonClient : public PaletteClient {
 public:
  CmdButtonClient(TWindow* parent, const char* title, TModule* module, bool vertical, const CmdButton* buttons,
                  int count, const char* background, const char* failText);

  // Base set-up (buttons and tooltip control), then the tooltip delays.
  void SetupWindow() override;
  bool PreProcessMsg(MSG& msg) override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Draws the face of DrawnFace on the item; a missing face leaves it as it is.
  void EvDrawItem(UINT ctlId, const DRAWITEMSTRUCT& item);
  // The face a drawing request takes (0: nothing is drawn): a full redraw
  // gives disabled or normal, a selection change pressed or normal; a button
  // wider than high takes its wide faces.
  int DrawnFace(UINT ctlId, const DRAWITEMSTRUCT& item) const;

  bool Vertical() const { return vertical_; }
  int Count() const { return count_; }
  const CmdButton& Def(int index) const { return buttons_[index]; }
  MButton* Button(int index) const { return controls_[size_t(index)]; }
  // The button of an id, or null.
  MButton* ButtonById(int id) const;
  TTooltip* Tooltip() const { return tooltip_; }

 protected:
  void PaintText(TDC&) override {}
  // The face of a button in a state and shape.
  virtual int FaceOf(const CmdButton& b, FaceState state, bool wide) const;
  // A command button pressed: it goes disabled, then its command starts.
  void PressCommand(int index);
  // The index of a button id, -1 for none.
  int IndexOf(UINT id) const;
  // Enables or disables a command button, but for the one of NewCommandNo
  // (the command taking over from a cancelled one keeps its state).
  void SetCommandEnabled(int index, bool enable);

 private:
  bool vertical_;
  const CmdButton* buttons_;
  int count_;
  TTooltip* tooltip_ = nullptr;
  std::vector<MButton*> controls_;
};
