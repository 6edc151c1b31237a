// The diplomacy and covert commands on the standard test world, started
// through the dispatcher in the policy phase, over the stand-in main client
// of the information tests. The player (clan 1) has CP and money to spare;
// the corps list shows province 0, where corps1[1] and corps1[2] may go as
// envoys and corps1[0] is led by the head.
#pragma once
#include <string>
#include <vector>

#include "commands/list_commands.h"
#include "commands/policy_commands.h"
#include "commands/policy_rules.h"
#include "info_fixture.h"
#include "ui/question.h"

class PolicyTest : public InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    if (IsSkipped()) return;
    install_list_commands();
    install_policy_commands();
    Rebuild();
  }
  // The standard world again, in the player's policy turn on province 0.
  void Rebuild() {
    fx = tw::build_fixture();
    PHASE = 3;
    DAIMYO = USR;
    KUNI_CSR0 = 0;
    siro_stat0_set(USR);
    D[1].cp = 10;
    D[1].money = 1000;
    questions.clear();
  }
  void TearDown() override {
    if (ListPalFlag2 && ListPal) delete ListPal;
    if (ListPalFlag && ListPal) delete ListPal;
    InfoTest::TearDown();
  }

  // The row of the list table that shows record `id`, -1 none.
  static int RowOf(uint16_t id) {
    for (int i = 0; i < LST_ROWS; ++i)
      if (LST[i].id == id) return i;
    return -1;
  }
  CommandListClient* List() const {
    return ListPalFlag && ListPal ? dynamic_cast<CommandListClient*>(ListPal->Client()) : nullptr;
  }
  // A left click on the row of record `id` in the open list.
  void Choose(uint16_t id) {
    ASSERT_NE(List(), nullptr);
    const int row = RowOf(id);
    ASSERT_GE(row, 0) << id;
    List()->IncHandle(row);
    driver.Run();
  }
  // The next question is answered with button `id` once it is up; its text is kept.
  void Answer(int id) {
    driver.Then([this, id] { Poll(id, 0); });
  }
  // The texts the message line shows from now on, in order (up to the first
  // notice wait: the time stands still while the watch runs).
  void WatchMessages() {
    messages.clear();
    driver.Then([this] { Watch(0); });
  }
  bool Said(const char* part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  // The click on a clan's cell of the open clan grid.
  void ClickClan(const char* grid, int clan) {
    TRect r;
    daim_cell_rect(clan, r);
    ASSERT_TRUE(driver.ClickIn(grid, {r.left + 4, r.top + 4})) << grid;
    driver.Run();
  }

  std::vector<std::string> questions;
  std::vector<std::string> messages;

 private:
  void Watch(int polls) {
    if (messages.empty() || messages.back() != Msg) messages.push_back(Msg);
    if (polls < 3000) driver.Then([this, polls] { Watch(polls + 1); });
  }
  void Poll(int id, int polls) {
    if (auto* q = dynamic_cast<McSelectYN*>(driver.Find("McSelectYN")); q && q->IsWindow()) {
      std::string text;
      for (int i = 0; i < q->LineCount(); ++i) text += std::string(i ? "\n" : "") + q->LineText(i);
      questions.push_back(text);
      driver.Press("McSelectYN", id);
      return;
    }
    if (polls >= 400) {
      ADD_FAILURE() << "no question came";
      return;
    }
    driver.ThenNext([this, id, polls] { Poll(id, polls + 1); });
  }
};
