// Before the first round the player picks his formation, which the board
// previews, and then posts a general at each manned post of it by clicking
// the generals' panels.
#include <cstdio>

#include "battle/battle_client.h"
#include "battle/battle_board.h"
#include "battle/field_view.h"
#include "battle/field_windows.h"
#include "platform/gfx/gdi.h"
#include "ui/controls.h"

namespace {
// The formation window: buttons 100..104 the formations, 105 決定.
struct ZinButton {
  const char* caption;
  int x, y, faces[2];
};
// The order matters: index i becomes button 100 + i, and EvCommand turns 100..104 back into the
// formation number that jin_map_set uses.
constexpr ZinButton kZinButtons[6] = {
    {"横陣", 4, 56, {315, 316}},     {"鶴翼の陣", 118, 56, {317, 318}}, {"魚鱗の陣", 232, 56, {319, 320}},
    {"右斜の陣", 346, 56, {321, 322}}, {"左斜の陣", 460, 56, {323, 324}}, {"決定", 400, 4, {325, 326}},
};
constexpr TSize kZinButtonSize{112, 35};
constexpr int kZinMiddleBelowTop = 71;

constexpr int kPostPanelsTop = 33;
constexpr TPoint kPostQuestion{200, 8};
constexpr int kPreviewCode = 100, kPreviewKind = 4, kPreviewFrame = 5;

// Null when there is no battle client or it has no board; each caller tests for it and leaves out
// the drawing.
McAfp* battle_board() { return BattleClientPointer ? BattleClientPointer->board : nullptr; }

void invalidate_battle() {
  if (BattleClientPointer && BattleClientPointer->IsWindow()) BattleClientPointer->Invalidate(false);
}

// Every cell of the side-0 posts (rows 1..5, columns 5..7) cleared on layer 0.
void clear_posts(int how) {
  if (McAfp* b = battle_board())
    for (int r = 1; r <= 5; ++r)
      for (int c = 5; c <= 7; ++c) b->ErasePiece(0, r, c, how);
}

const TFont& big_font() {
  static const TFont f(kFaceFixedGothic, 20);
  return f;
}
}  // namespace

// ---- formation choice ---------------------------------------------------------------------

SelZin::SelZin(TWindow* parent, int side, TModule* module) : FieldWindow(parent, nullptr, module), side_(side) {
  Attr.Style = WS_POPUP | WS_VISIBLE | WS_DLGFRAME;
  Attr.ExStyle |= WS_EX_TOOLWINDOW;
  const TSize size = WindowSizeForClient(kSelZinSize);
  Attr.W = size.cx, Attr.H = size.cy;
  const TRect p = AroundRect(parent);
  Attr.X = p.left + (p.Width() - size.cx) / 2;
  // Places the window's middle, not its top, 71 pixels below the top of the parent's rectangle.
  Attr.Y = p.top + kZinMiddleBelowTop - size.cy / 2;
  for (int i = 0; i < 6; ++i) {
    const ZinButton& b = kZinButtons[i];
    AddButton(100 + i, b.caption, b.x, b.y, kZinButtonSize.cx, kZinButtonSize.cy, b.faces[0], b.faces[0], b.faces[1]);
  }
  LoadBackground(".\\GF\\SZinBg.bmp", "GF\\SZinBg.bmp", "ﾌｧｲﾙｴﾗｰ");
}

void SelZin::ErasePreview() {
  clear_posts(3);
  invalidate_battle();
}

// Clears the last preview first, so changing the choice leaves no old pieces. Then jin_map_set
// fills the shared map, where 1 becomes a piece and 3 a marker; index u, d is board row u + 1,
// column d + 5.
void SelZin::EntryZin(int formation) {
  clear_posts(3);
  jin_map_set(formation, DW[side_].generals);
  if (McAfp* b = battle_board())
    for (int u = 0; u < FRONT_UNITS; ++u)
      for (int d = 0; d < 3; ++d) {
        if (JIN_MAP_WRK[u][d] == 1) b->EntryPiece(0, u + 1, d + 5, kPreviewCode, kPreviewKind, kPreviewFrame, 0);
        if (JIN_MAP_WRK[u][d] == 3) b->EntryMarker(0, u + 1, d + 5, 0);
      }
  invalidate_battle();
}

void SelZin::ZinClicked(int formation) {
  jin_ = formation;
  EntryZin(formation);
}

void SelZin::OkClicked() {
  if (jin_ < 0) return;  // no formation chosen yet
  // The preview stands on the battle's board, not in this window, so it would remain there after
  // closing.
  ErasePreview();
  CloseWindow(jin_);
}

LRESULT SelZin::EvCommand(UINT id, HWND ctl, UINT notifyCode) {
  if (notifyCode == BN_CLICKED && id >= 100 && id <= 104) {
    ZinClicked(int(id) - 100);
    return 0;
  }
  if (notifyCode == BN_CLICKED && id == kZinOkId) {
    OkClicked();
    return 0;
  }
  return FieldWindow::EvCommand(id, ctl, notifyCode);
}

// ---- posting of generals ------------------------------------------------------------------

PostBClient::PostBClient(TWindow* parent, int side, int formation, TModule* module)
    : FieldWindow(parent, nullptr, module), side_(side), jin_(formation) {
  Attr.W = kPostSize.cx, Attr.H = kPostSize.cy;
  LoadBackground(".\\GF\\PUnitBg.bmp", "GF\\PUnitBg.bmp", "ﾌｧｲﾙｴﾗｰ");
  // The map is shared with the formation window, so it is built again here for the chosen
  // formation before NextUnit reads it.
  jin_map_set(jin_, DW[side_].generals);
  unit_ = NextUnit(-1);
}

// Goes by row, not by manning order. With two generals, posts 1 and 3 are manned: -1 gives 1, 1
// gives 3, and 3 gives -1, which means all are filled.
int PostBClient::NextUnit(int after) const {
  for (int u = after + 1; u < FRONT_UNITS; ++u)
    for (int d = 0; d < 3; ++d)
      if (JIN_MAP_WRK[u][d] == 1) return u;
  return -1;
}

void PostBClient::Paint(TDC& dc, bool erase, TRect& rect) {
  FieldWindow::Paint(dc, erase, rect);
  disp_buslst_wind(dc, 8, kPostPanelsTop, side_, 0);
  // Painting this window also refreshes the board: the post area is cleared, each manned post gets
  // a marker, and the post being asked about gets the preview piece last.
  clear_posts(1);
  McAfp* b = battle_board();
  if (b)
    for (int u = 0; u < FRONT_UNITS; ++u)
      for (int d = 0; d < 3; ++d)
        if (JIN_MAP_WRK[u][d] == 1) b->EntryMarker(0, u + 1, d + 5, 0);
  if (unit_ >= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "第%2s部隊は誰にしますか？", BUTAI_NAME[unit_]);
    dc.SelectObject(big_font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(TColor::White);
    dc.TextOut(kPostQuestion.x, kPostQuestion.y, text);
    // JIN_YPOS already holds the board column, 5..7, so no offset is added as it is for d above.
    if (b) b->EntryPiece(0, unit_ + 1, JIN_YPOS[jin_][unit_], kPreviewCode, kPreviewKind, kPreviewFrame, 0);
  }
  invalidate_battle();
}

void PostBClient::EvLButtonUp(UINT, const TPoint& point) {
  const int n = PanelItemAt(point, kPostPanelsTop);
  if (n < 0 || unit_ < 0) return;
  BS_DATA& e = BS[side_][n];
  // Only a reserve general can be chosen. Setting e.unit below takes him out of the reserve, so a
  // second click on him does nothing.
  if (e.general == BS_NONE || e.unit != UNIT_RESERVE) return;
  e.unit = uint8_t(unit_);
  e.acted = 1;
  place_unit(side_, unit_, uint8_t(n), unit_ + 1, JIN_YPOS[jin_][unit_]);
  // The paint comes after this handler returns, when unit_ has moved on, so the window then asks
  // for the next unit.
  Invalidate(false);
  unit_ = NextUnit(unit_);
  if (unit_ < 0) {
    // With the last post filled, the preview is cleared and the frame closed, which lets Execute
    // in phase_8630 return.
    clear_posts(3);
    invalidate_battle();
    if (TWindow* frame = GetParent()) frame->CloseWindow(0);
  }
}

PostBPalette::PostBPalette(TWindow* parent, int side, int formation, TModule* module)
    : FieldFrame(parent, nullptr, new PostBClient(nullptr, side, formation, module), kPostSize, WS_DLGFRAME, module) {
  const TRect p = AroundRect(parent);
  MoveTo({p.left + (p.Width() - Attr.W) / 2, p.top});
}

// ---- the player's formation step ------------------------------------------------------------

void BattleClient::phase_8630(int side) {
  int jin;
  {
    SelZin zin(this, side);
    jin = zin.Execute();
  }
  // A result outside 0..4 becomes formation 0, which keeps the value a valid index into JIN_YPOS.
  DW[side].formation = uint8_t(jin >= 0 && jin <= 4 ? jin : 0);
  // Without a manned post unit_ would start at -1, and EvLButtonUp would return before reaching
  // the line that closes the window.
  if (DW[side].generals > 0) {  // a side without generals has no post to man
    PostBPalette post(this, side, DW[side].formation);
    post.Execute();
  }
  // Draws the newly placed units from SJM; with 0 nothing happens if the grid is unchanged.
  move_all_butai(0);
}
