// The siege screen: the castle, the six corps panels and the two message
// lines over the siege background, and the waits for the player's choices.
#include "battle/siege_screen.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "battle/battle_client.h"
#include "battle/siege_rules.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "ui/bitmap8.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"

namespace {

// Places on the siege screen (client pixels).
constexpr TRect kCastleBox{9, 102, 267, 140};
constexpr TRect kCommandBox{9, 146, 267, 179};
constexpr TRect kMessageLines{13, 184, 621, 211};
constexpr TRect kCostLine{374, 250, 635, 265};
constexpr TPoint kCastlePicture{8, 3};
constexpr int kPanelW = 356, kPanelH = 52, kPanelBar = 18;
constexpr int kDefPanelX = 275, kDefPanelY = 5, kAtkPanelX = 10, kAtkPanelY = 217, kPanelStep = 60;

R7BitMap* canvas_of(BattleClient& c) { return static_cast<R7BitMap*>(c.canvas); }

// Copies a picture of the GF folder onto the canvas; a file that cannot be read
// is named in a message box and the siege goes on without it.
void put_picture(BattleClient& c, const char* file, const char* shown, TPoint at) {
  std::unique_ptr<BitMap8> pic(LoadPattern(file, GlobalPalette));
  if (!pic) {
    MessageBox(c.GetHandle(), shown, "ﾌｧｲﾙｴﾗｰ", MB_OK | MB_ICONINFORMATION);
    return;
  }
  if (R7BitMap* canvas = canvas_of(c)) canvas->MultiBlt(0, at.x, at.y, *pic, 0, 0, 0);
}

// Waits in a modal loop of its own, so that the rest of the program goes on:
// the battle window's buttons and clicks set what done() looks for.
class SiegeWaiter : public TWindow {
 public:
  explicit SiegeWaiter(const std::function<bool()>& done) : TWindow(nullptr, "siege wait"), done_(done) {
    Attr.Style = WS_POPUP;
  }
  // The battle window's buttons and clicks are what the siege waits for.
  bool ModalTakesAllInput() const override { return false; }
  // The wait shows nothing a player could close: a request to close it (the
  // program asked to end from outside) leaves it standing, and the program's
  // quit that follows ends it as the game's end, not as a failed wait.
  bool CanClose() override { return false; }
  bool IdleAction(long) override {
    if (done_()) {
      EndModal(this, 0);
      return false;
    }
    IdleWaitsForPlayer();
    return true;
  }

 private:
  const std::function<bool()>& done_;
};

}  // namespace

void siege_wait(BattleClient& client, const std::function<bool()>& done) {
  while (!done()) {
    SiegeWaiter waiter(done);
    if (!waiter.Create()) throw std::runtime_error("siege wait");
    // Only the waiter ends its loop (0); a loop that ended otherwise (-1: the
    // program quitting, or nothing left that could ever end it) ends the wait.
    const bool answered = RunModalLoop(&waiter, true) == 0;
    if (!done() && (!answered || IsQuitting() || !client.IsWindow())) throw std::runtime_error("siege wait ended");
  }
}

void kojo_say(BattleClient& client, const char* line0, const char* line1) {
  if (K_LEVEL == 0) return;
  client.disp_kojomsg_wind();
  if (line0 && *line0) client.SetKojoMsg(0, line0);
  if (line1 && *line1) client.SetKojoMsg(1, line1);
  client.kmsg_wait();
}

void kojo_castle_changed(BattleClient& client) {
  if (K_LEVEL == 0) return;
  if (DEF == 1) WIN_COL = 2;
  client.disp_kojosiro_sub();
  WIN_COL = 1;
}

void set_kojo_flags() {
  bool able = false;
  for (int g = 0; g < SIEGE_GROUPS; ++g) able = able || group_able(ATK, g);
  const uint32_t money = side_money(ATK);
  GCOM_FLG[0] = GCOM_FLG[1] = GCOM_FLG[2] = able ? 0 : 1;
  if (houi_hiyou(ATK) > money) GCOM_FLG[1] = 1;
  if (naio_hiyou() > money) GCOM_FLG[2] = 1;
  GCOM_FLG[3] = 0;
}

uint8_t player_kojo_com(BattleClient& c) {
  set_kojo_flags();
  c.disp_kojomsg_wind();
  const auto enable = [&](int id, bool on) {
    if (MButton* b = c.button(id)) b->EnableWindow(on);
  };
  enable(106, GCOM_FLG[0] == 0);
  enable(108, GCOM_FLG[1] == 0);
  enable(107, GCOM_FLG[2] == 0);
  const bool none = GCOM_FLG[0] == 1 && GCOM_FLG[1] == 1 && GCOM_FLG[2] == 1;
  if (MButton* b = c.button(109)) {
    b->SetCaption(none ? "確認" : "退却");
    b->EnableWindow(true);
    b->Invalidate(false);
  }
  if (c.IsWindow()) {
    c.InvalidateRect(kCommandBox, false);
    c.InvalidateRect(kCostLine, false);
  }
  c.kojo_com = -1;
  siege_wait(c, [&] { return c.kojo_com != -1; });
  for (int id : {106, 107, 108, 109}) enable(id, false);
  return uint8_t(c.kojo_com);
}

void BattleClient::phase_881() {
  if (K_LEVEL == 0) return;
  put_picture(*this, ".\\GF\\COpBg.bmp", "GF\\COpBg.bmp", {0, 0});
  disp_kojosiro_wind();
  disp_all_gundan_wind();
  disp_kojomsg_wind();
  if (IsWindow()) Invalidate(false);
  if (TWindow* frame = GetParent()) frame->ShowWindow(SW_SHOW);
}

void BattleClient::disp_kojosiro_wind() {
  disp_kojosiro_sub();
  WIN_COL = 1;
  char file[40];
  std::snprintf(file, sizeof file, ".\\GF\\SIROPIC%d.BMP", S[SIRO].picture);
  put_picture(*this, file, file, kCastlePicture);
}

void BattleClient::disp_kojosiro_sub() {
  if (K_LEVEL != 0 && IsWindow()) InvalidateRect(kCastleBox, false);
}

void BattleClient::disp_all_gundan_wind() {
  for (int g = 0; g < SIEGE_GROUPS; ++g) disp_gundan_sub(kDefPanelX, kDefPanelY + kPanelStep * g, DEF, g);
  for (int g = 0; g < SIEGE_GROUPS; ++g) disp_gundan_sub(kAtkPanelX, kAtkPanelY + kPanelStep * g, ATK, g);
}

void BattleClient::disp_gundan_sub(int x, int y, int side, int) {
  if (K_LEVEL == 0) return;
  WIN_COL = side == 1 ? 2 : 1;
  if (R7BitMap* canvas = canvas_of(*this))
    canvas->boxf(x, y, x + kPanelW, y + kPanelBar, WIN_COL == 2 ? kBasicRed : kBasicBlue);
  WIN_COL = 1;
  if (IsWindow()) InvalidateRect(TRect(x, y, x + kPanelW + 1, y + kPanelH + 1), false);
}

void BattleClient::disp_kojomsg_wind() {
  SetKojoMsg(0, "");
  SetKojoMsg(1, "");
  if (K_LEVEL != 0 && IsWindow()) InvalidateRect(kMessageLines, false);
}

void BattleClient::disp_kojopic_wind() {}

uint8_t BattleClient::select_kojo_gundan() {
  const TPoint none{-1, -1};
  lclick_flag = 1;
  for (;;) {
    lclick_pos = none;
    siege_wait(*this, [&] { return lclick_pos != none; });
    const TPoint p = lclick_pos;
    if (p.x < kAtkPanelX || p.x > kAtkPanelX + kPanelW) continue;
    for (int g = 0; g < SIEGE_GROUPS; ++g) {
      const int top = kAtkPanelY + kPanelStep * g;
      if (p.y < top || p.y > top + kPanelH || group_leader(ATK, g).acted != 0) continue;
      group_leader(ATK, g).acted = 1;
      if (R7BitMap* canvas = canvas_of(*this)) canvas->boxf(kAtkPanelX, top, kAtkPanelX + 357, top + 19, kBasicGreen);
      if (IsWindow()) InvalidateRect(TRect(kAtkPanelX, top, kAtkPanelX + 358, top + 20), false);
      lclick_flag = 0;
      return uint8_t(g);
    }
  }
}
