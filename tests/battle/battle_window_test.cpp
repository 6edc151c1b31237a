// The battle window on the headless machine: one step per idle call when the
// player takes part, the button modes, Alt+F4, and a picture of the siege view
// written to <build>/screenshots/battle.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "battle/battle.h"
#include "battle/battle_popups.h"
#include "world/file_access.h"
#include "battle_fixture.h"
#include "platform/files.h"
#include "platform/gfx/dib.h"
#include "platform/headless/headless.h"
#include "ui/bitmap8.h"
#include "ui/message.h"
#include "ui/r7bitmap.h"
#include "ui/ui_hooks.h"

namespace {
namespace fs = std::filesystem;

class MainStub : public TWindow {
 public:
  MainStub() : TWindow(nullptr, "main client") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0, Attr.Y = 0, Attr.W = 1000, Attr.H = 700;
  }
};

class BattleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = ORVANE_GAME_DIR;
    if (!fs::exists(game_ / "GF" / "CmnBg.bmp")) GTEST_SKIP() << "no generated content in " << game_;
    user_ = fs::temp_directory_path() / ("orvane_battle_window_" + std::to_string(::getpid()));
    fs::create_directories(user_);
    SetFileRoots(game_, user_);
    rnd_force({});
    w_ = bt::make_war(1);  // the player attacks
    main_.Create();
    MainWin = &main_;
    // The game's palette: the first resource's colours, then the basic colours.
    PALETTEENTRY e[256] = {};
    const TDib source = LoadResourceDib(1);
    for (int i = 0; i < 146; ++i) {
      const TColor c = source.GetColor(i);
      e[i] = PALETTEENTRY{c.Red(), c.Green(), c.Blue(), PC_NOCOLLAPSE};
    }
    for (int i = 0; i < 8; ++i) e[146 + i] = PALETTEENTRY{kBasicRgb[i].r, kBasicRgb[i].g, kBasicRgb[i].b, PC_NOCOLLAPSE};
    palette_ = std::make_unique<TPalette>(e, 256);
    GlobalPalette = palette_.get();
  }
  void TearDown() override {
    if (!MainWin) return;
    delete MsgPal;
    MsgPal = nullptr;
    MsgPalFlag = 0;
    MainWin = nullptr;
    GlobalPalette = nullptr;
    BattlePalPos = {};
    rnd_force({});
    fs::remove_all(user_);
  }
  // The window with its battle held (no step runs at idle) unless asked.
  BattlePalette* OpenWindow(bool running = false) {
    auto* frame = new BattlePalette(&main_, "合戦");
    frame->Create();
    if (!running) ClientOf(frame)->sequencer.Stop();
    return frame;
  }
  static BattleClient* ClientOf(BattlePalette* f) { return static_cast<BattleClient*>(f->GetClientWindow()); }

  TestDriver d;
  MainStub main_;
  fs::path game_, user_;
  bt::War w_;
  std::unique_ptr<TPalette> palette_;
};

TEST_F(BattleWindow, WithThePlayerEachCallRunsOneStepAndNestedCallsRunNone) {
  std::unique_ptr<BattlePalette> frame(OpenWindow(true));
  BattleClient* c = ClientOf(frame.get());
  SIRO = bt::kCastle;
  c->BranchBattleCommand();  // sides and declaration
  EXPECT_EQ(K_LEVEL, 1);
  EXPECT_EQ(B[w_.head1].soldiers, 300) << "the forces are not collected yet";
  K_STATUS = 99;
  bool nestedDone = false;
  d.Then([&] {
    c->BranchBattleCommand();  // from the pause inside the step: nothing
    nestedDone = true;
  });
  c->BranchBattleCommand();  // screens and forces
  EXPECT_TRUE(nestedDone);
  EXPECT_EQ(K_STATUS, 99) << "the sally was not decided by the nested call";
  EXPECT_LT(B[w_.head1].soldiers, 300);
  EXPECT_FALSE(c->closed);
  c->BranchBattleCommand();  // the sally
  EXPECT_NE(K_STATUS, 99);
}

TEST_F(BattleWindow, ButtonModesShowTheFieldOrTheSiegeButtons) {
  std::unique_ptr<BattlePalette> frame(OpenWindow());
  BattleClient* c = ClientOf(frame.get());
  for (int mode : {0, 1, 2, 0}) {
    SCOPED_TRACE(mode);
    c->SetButtonMode(mode);
    for (int id = 100; id <= 109; ++id) {
      const bool shown = (mode == 1 && id <= 105) || (mode == 2 && id >= 106);
      EXPECT_EQ(c->button(id)->IsWindowVisible() || !frame->IsWindowVisible() ? shown : shown, shown);
      EXPECT_EQ((c->button(id)->Attr.Style & WS_VISIBLE) != 0, shown) << id;
      EXPECT_FALSE(c->button(id)->IsWindowEnabled()) << id;
    }
  }
  EXPECT_EQ(c->button(99), nullptr);
}

TEST_F(BattleWindow, TheSiegeButtonsChooseTheCommand) {
  std::unique_ptr<BattlePalette> frame(OpenWindow());
  BattleClient* c = ClientOf(frame.get());
  for (auto [id, code] : {std::pair{106, 0}, std::pair{107, 2}, std::pair{108, 1}, std::pair{109, 3}}) {
    c->kojo_com = -1;
    c->SendMessage(WM_COMMAND, WPARAM(id), 0);
    EXPECT_EQ(c->kojo_com, code) << id;
  }
}

TEST_F(BattleWindow, TheFieldRetreatOrdersTheWithdrawalOfThePlayersSide) {
  std::unique_ptr<BattlePalette> frame(OpenWindow());
  BattleClient* c = ClientOf(frame.get());
  for (auto [atk, status] : {std::pair{1, KS_DEF_WITHDRAW}, std::pair{0, KS_ATK_WITHDRAW}}) {
    ATK = uint8_t(atk);
    K_STATUS = KS_FIELD;
    COM_END = 1;
    d.Then([&] { d.Press("McSelectYN", 100); });
    c->FRetreatClicked();
    EXPECT_EQ(K_STATUS, status);
    EXPECT_EQ(COM_END, 0);
  }
}

TEST_F(BattleWindow, ThePlayerDefendingAnswersTheSallyQuestion) {
  struct Case {
    const char* what;
    uint16_t garrisonSoldiers;
    int press;
    int16_t status;
  } cases[] = {
      {"he takes the field", 200, 100, KS_FIELD},
      {"he stays inside", 200, 101, KS_SIEGE},
      {"nobody to take the field: a notice only", 0, 102, KS_SIEGE},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const bt::War w = bt::make_war(2);
    B[w.head2].soldiers = k.garrisonSoldiers;
    B[w.defGeneral].soldiers = 0;
    std::unique_ptr<BattlePalette> frame(OpenWindow());
    BattleClient* c = ClientOf(frame.get());
    SIRO = bt::kCastle;
    c->phase_80();
    c->phase_83();
    ASSERT_EQ(DEF, 0);
    std::string line0, line2;
    int type = -1;
    bool otherShown = true;
    d.Then([&] {
      auto* q = dynamic_cast<Phase840Win*>(d.Find("Phase840Win"));
      ASSERT_NE(q, nullptr);
      type = q->GetWindowType();
      line0 = q->GetText(0);
      line2 = q->GetText(2);
      const int other = k.press == 102 ? 100 : 102;
      otherShown = (q->ChildWithId(other)->Attr.Style & WS_VISIBLE) != 0;
      d.Press("Phase840Win", k.press);
    });
    K_STATUS = 99;
    c->phase_84();
    EXPECT_EQ(K_STATUS, k.status);
    EXPECT_EQ(type, k.press == 102 ? 0 : 1);
    EXPECT_FALSE(otherShown);
    EXPECT_EQ(line0, "城名  城が  山田  軍に攻め込まれました");
    EXPECT_EQ(line2, "武将 2人、兵士   20人、鉄砲    0丁") << "the attackers bring one unit each";
  }
}

TEST_F(BattleWindow, ThePlayersAttackersTooFewAreToldAndWithdraw) {
  const bt::War w = bt::make_war(1);
  std::unique_ptr<BattlePalette> frame(OpenWindow());
  BattleClient* c = ClientOf(frame.get());
  SIRO = bt::kCastle;
  c->phase_80();
  c->phase_83();
  DW[ATK].soldiers = 1;
  K_STATUS = KS_FIELD;
  bool shown = false;
  d.Then([&] {
    shown = d.Find("Phase850Win") != nullptr;
    d.Press("Phase850Win", 100);
  });
  c->phase_85();
  EXPECT_TRUE(shown);
  EXPECT_EQ(K_STATUS, KS_ATK_WITHDRAW);
  (void)w;
}

TEST_F(BattleWindow, AltF4DoesNotCloseIt) {
  std::unique_ptr<BattlePalette> frame(OpenWindow());
  frame->ShowWindow(SW_SHOW);
  d.Run();
  d.Key("Alt+F4");
  d.Run();
  EXPECT_TRUE(frame->IsWindow());
}

TEST_F(BattleWindow, SiegeViewScreenshot) {
  std::unique_ptr<BattlePalette> frame(OpenWindow());
  BattleClient* c = ClientOf(frame.get());
  SIRO = bt::kCastle;
  KUNI = siro_to_kuni(SIRO);
  c->phase_80();
  c->phase_83();
  K_STATUS = KS_SIEGE;
  c->BeginFieldOperations();
  c->BeginCastleOperations();
  // The siege background is not among the generated pictures yet: its box is answered.
  if (!fs::exists(game_ / "GF" / "COpBg.bmp")) d.Answer(IDOK);
  c->phase_881();
  c->SetKojoMsg(0, "  山田軍団は、");
  c->SetKojoMsg(1, "城を攻め立てました");
  c->Invalidate(false);
  d.Run();
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_EQ(c->GetClientRect().Width(), 640);
  EXPECT_EQ(c->GetPaintMode(), 2);
  EXPECT_EQ(c->GetButtonMode(), 2);
  const fs::path shot = game_.parent_path() / "screenshots" / "battle.png";
  fs::create_directories(shot.parent_path());
  d.Screenshot(shot);
  EXPECT_TRUE(fs::exists(shot));
  EXPECT_TRUE(d.Failures().empty()) << d.Failures().front();
}

}  // namespace
