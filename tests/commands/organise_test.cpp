// Corps organisation: the moves between the corps of a castle, and the window
// that makes them and takes them back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "screen/palette_group.h"
#include "commands/commands.h"
#include "commands/list_commands.h"
#include "commands/organise_rules.h"
#include "commands/organise_window.h"
#include "flow/command.h"
#include "flow/command_entries.h"
#include "platform/headless/headless.h"
#include "support/test_world.h"
#include "ui/message.h"
#include "world/queries.h"
#include "world/updates.h"

namespace {

// The five tables as bytes, to compare a world with an earlier one.
std::vector<unsigned char> world_bytes() {
  std::vector<unsigned char> v;
  auto add = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    v.insert(v.end(), b, b + n);
  };
  add(K, sizeof K);
  add(S, sizeof S);
  add(D, sizeof D);
  add(G, sizeof G);
  add(B, sizeof B);
  return v;
}

int g_organise_ends = 0;

class Organise : public ::testing::Test {
 protected:
  void SetUp() override {
    f = tw::build_fixture();
    KUNI_CSR0 = 0;
    D[1].cp = 5;
    ListPalFlag = ListPalFlag2 = 0;
    g_organise_ends = 0;
    CommandScreen.clear_message = [] { ++g_organise_ends; };
    install_list_windows();
    install_corps_commands();
    // Castle 0: corps1[0] = head1 (50 soldiers), a (30), b (20); corps1[1] = x (10).
    lead = f.corps1[0];
    lone = f.corps1[1];
    a = G[lead].members[1];
    b = G[lead].members[2];
    x = G[lone].members[0];
    G[lead].morale = 100;
    G[lone].morale = 40;
  }
  void TearDown() override {
    if (ListPalFlag && ListPal) delete ListPal;
    delete OrganizePal;
    driver.Run(0);
    CommandScreen.clear_message = nullptr;
    command_set() = {};
    for (int n = 0; n < COM_MAX; ++n) list_ops(n) = {};
  }
  TestDriver driver;
  tw::Fixture f{};
  uint16_t lead = 0, lone = 0, a = 0, b = 0, x = 0;
};

TEST_F(Organise, JoiningAnotherCorpsDissolvesTheEmptiedOneAndBlendsMorale) {
  rnd_force({2});  // x led his corps: he loses 3 loyalty
  org_join(0, x, lone, 1, lead);
  EXPECT_EQ(G[lead].members[3], x);
  EXPECT_EQ(B[x].corps, lead);
  EXPECT_EQ(B[x].loyalty, 77);
  // (100 x 100 soldiers + 40 x 10) / 110
  EXPECT_EQ(G[lead].morale, 94);
  EXPECT_EQ(daim_gund(1, lone), NONE16);
  EXPECT_EQ(S[0].garrison[0], lead);
  EXPECT_EQ(S[0].garrison[1], NONE16);
  EXPECT_EQ(G[lone].castle, NONE16);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Organise, ALeaderMovedWithinHisCorpsGivesUpTheLead) {
  // a leads a corps of his own with c; sent to its empty place, c leads.
  const uint16_t c = G[f.corps1[2]].members[1];
  const uint16_t own = f.corps1[2], leader = G[own].members[0];
  rnd_force({0});
  org_join(1, leader, own, 0, own);
  EXPECT_EQ(G[own].members[0], c);
  EXPECT_EQ(G[own].members[1], leader);
  EXPECT_EQ(B[leader].loyalty, 79);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Organise, MoraleWithoutAnySoldiersStaysAsItWas) {
  for (uint16_t g : {f.head1, a, b, x}) B[g].soldiers = 0;
  org_join(0, x, lone, 1, lead);
  EXPECT_EQ(G[lead].morale, 100);
  // Exchanging two generals without soldiers in corps without soldiers.
  org_exchange(a, lead, x, lead);
  EXPECT_EQ(G[lead].morale, 100);
}

TEST_F(Organise, ExchangingTwoGeneralsBlendsBothMorales) {
  rnd_force({4});  // x (a retainer) leads his corps and loses 5; the head loses nothing
  org_exchange(f.head1, lead, x, lone);
  EXPECT_EQ(B[x].loyalty, 75);
  EXPECT_EQ(B[f.head1].loyalty, 80);
  // corps1[0] keeps a and b (50 soldiers) at 100 and takes x (10) at 40: 5400 / 60.
  EXPECT_EQ(G[lead].morale, 90);
  // corps1[1] keeps nobody and takes the head (50) at 100.
  EXPECT_EQ(G[lone].morale, 100);
  EXPECT_EQ(G[lone].members[0], f.head1);
  EXPECT_EQ(G[lead].members[0], x);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Organise, ANewCorpsIsLedByThePickedGeneral) {
  G[lead].fatigue = 12;
  ASSERT_EQ(org_new_corps(0, a, lead), OrgMove::Done);
  const uint16_t c = B[a].corps;
  ASSERT_TRUE(valid_corps(c));
  EXPECT_NE(c, lead);
  EXPECT_EQ(G[c].members[0], a);
  EXPECT_EQ(G[c].morale, 100);
  EXPECT_EQ(G[c].fatigue, 12);
  EXPECT_EQ(G[c].castle, 0);
  EXPECT_EQ(S[0].garrison[2], c);
  EXPECT_NE(daim_gund(1, c), NONE16);
  EXPECT_EQ(gund_busyo(a), 0);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(Organise, ANewCorpsThatCannotBeMadeChangesNothing) {
  struct Case {
    const char* what;
    void (*set)();
    bool lone;
    OrgMove want;
  };
  const Case cases[] = {
      {"a lone leader", [] {}, true, OrgMove::LoneLeader},
      {"sixty-four corps", [] { for (uint16_t& e : D[1].corps) if (e == NONE16) e = 500; }, false, OrgMove::CorpsFull},
      // Room in the list but no free record of the player's side.
      {"no free record", [] { for (int c = 0; c < 64; ++c) if (G[c].members[0] == NONE16) G[c].members[0] = 999; },
       false, OrgMove::CorpsFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f = tw::build_fixture();
    c.set();
    const std::vector<unsigned char> before = world_bytes();
    const uint16_t from = c.lone ? f.corps1[1] : f.corps1[0];
    EXPECT_EQ(org_new_corps(0, c.lone ? G[from].members[0] : G[from].members[1], from), c.want);
    EXPECT_EQ(world_bytes(), before);
  }
}

// ---- the window -------------------------------------------------------------------------

class OrganiseWindow : public Organise {
 protected:
  void SetUp() override {
    Organise::SetUp();
    command_set().entry[16]();  // the castle list of province 0: castles 0 and 1
    ASSERT_EQ(ListPalFlag, 1);
    before = world_bytes();
  }
  CommandListClient* list() const { return static_cast<CommandListClient*>(ListPal->Client()); }
  OrganizeClient* open(uint16_t row = 0) {
    list()->IncHandle(row);
    return OrganizePal ? OrganizePal->Client() : nullptr;
  }
  // A left or right click in the middle of window row r.
  void click(OrganizeClient* w, int row, bool right = false) {
    TRect r;
    w->GetItemRect(row, r);
    const TPoint p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (right)
      w->EvRButtonUp(0, p);
    else
      w->EvLButtonUp(0, p);
  }
  std::vector<unsigned char> before;
};

TEST_F(OrganiseWindow, ShowsTheCastlesCorpsFourRowsEach) {
  OrganizeClient* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Castle(), 0);
  EXPECT_EQ(LST[0].id, f.head1);
  EXPECT_EQ(LST[3].id, NONE16);
  EXPECT_EQ(LST[4].id, x);
  EXPECT_EQ(LST[8].id, NONE16);
  EXPECT_EQ(CST2, 1);
  char line[80];
  sgund_line(0, 0, line);
  EXPECT_STREQ(line + 14, " 30 --  9  8  7 当主  500  100");
  EXPECT_STREQ(Msg, ORG_PROMPT);
  list()->IncHandle(1);  // the list takes no castle while the window is open
  EXPECT_EQ(OrganizePal->Client(), w);
  EXPECT_EQ(w->Castle(), 0);
}

TEST_F(OrganiseWindow, MovesThereAndBackThenCancelRestoresEveryByte) {
  OrganizeClient* w = open();
  ASSERT_NE(w, nullptr);
  const std::vector<unsigned char> opened = world_bytes();
  EXPECT_EQ(opened, before);
  click(w, 4);  // x
  EXPECT_EQ(w->PickState(), 1);
  click(w, 3);  // the free place of the first corps
  EXPECT_EQ(w->PickState(), 0);
  EXPECT_EQ(B[x].corps, lead);
  EXPECT_EQ(S[0].garrison[1], NONE16);  // his old corps dissolved
  click(w, 3);  // x again
  click(w, 8);  // an empty corps place: he leads a new corps
  EXPECT_EQ(G[B[x].corps].members[0], x);
  EXPECT_TRUE(tw::world_consistent());
  w->CancelClicked();
  driver.Run(0);
  EXPECT_EQ(OrganizePal, nullptr);
  EXPECT_EQ(world_bytes(), before);
  EXPECT_EQ(ListPalFlag, 1);  // back to the castle list, refilled
  EXPECT_EQ(LST[0].id, 0);
  EXPECT_EQ(CST2, 0);
}

TEST_F(OrganiseWindow, EndKeepsTheMovesForOneCommandPoint) {
  OrganizeClient* w = open();
  click(w, 1);  // a
  click(w, 4);  // exchanged with x
  click(w, 5);  // a right click with nothing picked does nothing
  click(w, 5, true);
  EXPECT_EQ(w->PickState(), 0);
  ASSERT_TRUE(w->Changed());
  const std::vector<unsigned char> moved = world_bytes();
  w->EndClicked();
  driver.Run(0);
  EXPECT_EQ(OrganizePal, nullptr);
  EXPECT_EQ(D[1].cp, 4);
  EXPECT_EQ(B[a].corps, lone);
  EXPECT_EQ(B[x].corps, lead);
  EXPECT_TRUE(tw::world_consistent());
  // Only the command point differs from the world as the moves left it.
  D[1].cp = 5;
  EXPECT_EQ(world_bytes(), moved);
}

TEST_F(OrganiseWindow, EndWithoutAMoveCostsNothing) {
  OrganizeClient* w = open();
  click(w, 1);
  click(w, 1, true);  // the pick dropped
  w->EndClicked();
  driver.Run(0);
  EXPECT_EQ(D[1].cp, 5);
  EXPECT_EQ(world_bytes(), before);
}

TEST_F(OrganiseWindow, ASubmittedClansCorpsIsNeitherPickedNorATarget) {
  G[lone].flags |= GF_SUBMITTED;
  OrganizeClient* w = open();
  EXPECT_EQ(LST[4].state, ORG_SUBMITTED_ROW);
  EXPECT_EQ(LST[5].state, ORG_SUBMITTED_ROW);
  click(w, 4);
  EXPECT_EQ(w->PickState(), 0);
  EXPECT_STREQ(Msg, ORG_SUBMITTED);
  click(w, 1);
  click(w, 5);  // the submitted corps' free place
  EXPECT_EQ(w->PickState(), 1);
  EXPECT_EQ(B[a].corps, lead);
}

// Clan 4's head serves in castle 1 in a corps that submitted to the player, and
// the corps lent to clan 4 has joined him there (rows 8..11): it is clan 4's to
// organise. Its men are not picked, and no general of the player's is put in it;
// emptied, it would be freed with clan 4 still listing it.
TEST_F(OrganiseWindow, ACorpsLentToAnotherClanIsNeitherPickedNorATarget) {
  const tw::LentAbroad l = tw::lend_abroad(1, 1, 1);
  ASSERT_EQ(l.lent.size(), 1u);
  const uint16_t lent = l.lent[0];
  const std::vector<uint16_t> men = tw::members(lent);
  OrganizeClient* w = open(1);
  ASSERT_EQ(w->Castle(), 1);
  ASSERT_EQ(LST[8].id, men[0]);
  for (int row = 8; row < 12; ++row) EXPECT_EQ(LST[row].state, ORG_SUBMITTED_ROW) << row;
  click(w, 9);
  EXPECT_EQ(w->PickState(), 0);
  click(w, 0);   // the leader of the player's corps
  click(w, 10);  // the lent corps' free place
  EXPECT_EQ(w->PickState(), 1);
  click(w, 0, true);
  EXPECT_EQ(tw::members(lent), men);
  EXPECT_TRUE(tw::world_consistent());
}

TEST_F(OrganiseWindow, ClosingTheListTakesTheWindowAndItsMovesAlong) {
  OrganizeClient* w = open();
  click(w, 4);
  click(w, 3);
  ASSERT_NE(world_bytes(), before);
  delete ListPal;
  driver.Run(0);
  EXPECT_EQ(OrganizePal, nullptr);
  EXPECT_EQ(world_bytes(), before);
  EXPECT_EQ(g_organise_ends, 1);
}

TEST_F(OrganiseWindow, ACastleWithoutEnoughGeneralsOrCommandPointsOpensNothing) {
  // Castle 1 has one corps of two generals: one moves out of play first.
  del_busyo(G[f.corps1[2]].members[1]);
  gund_busyo_sort(f.corps1[2]);
  command_set().entry[16]();
  EXPECT_EQ(open(1), nullptr);
  EXPECT_STREQ(Msg, COM16_FEW_GENERALS);
  D[1].cp = 0;
  EXPECT_EQ(open(0), nullptr);
  EXPECT_EQ(CST2, 0);
}

}  // namespace
