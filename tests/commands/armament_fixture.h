// The armament commands on the standard test world, started through the
// dispatcher as the armament palette does, with their real list windows over
// the stand-in main client of the information commands' fixture.
#pragma once
#include <cstring>
#include <string>

#include "commands/armament_commands.h"
#include "commands/list_commands.h"
#include "commands/list_window.h"
#include "info_fixture.h"
#include "ui/question.h"

// The general list of province 0: the head, two retainers of his corps, a lone
// leader in castle 0, two generals in castle 1; its rows and the generals on them.
inline constexpr uint16_t kRowHead = 0, kRowRetainer = 1, kRowSecond = 2, kRowLone = 3;
inline constexpr uint16_t kRetainer = 3, kSecond = 4, kLone = 5;

class ArmamentTest : public InfoTest {
 protected:
  void SetUp() override {
    InfoTest::SetUp();
    if (IsSkipped()) return;
    install_list_commands();
    install_armament_commands();
    Funds();
  }
  // A fresh standard world, with the funds above.
  void Rebuild() {
    NewWorld();
    Funds();
  }
  void Funds() {
    D[USR].cp = 10;
    D[USR].money = 1000;
    D[USR].prestige = 5;
  }
  void TearDown() override {
    if (ListPalFlag && ListPal) delete ListPal;
    driver.Run();
    InfoTest::TearDown();
  }

  CommandListClient* List() const {
    return ListPalFlag && ListPal ? static_cast<CommandListClient*>(ListPal->Client()) : nullptr;
  }
  // A click on visible line `line` of the open list, as the mouse gives it.
  void Click(int line, bool right = false) {
    ASSERT_NE(List(), nullptr);
    const TPoint at{20, 30 + 20 * line};
    if (right) {
      List()->EvRButtonDown(MK_RBUTTON, at);
      List()->EvRButtonUp(0, at);
    } else {
      List()->EvLButtonDown(MK_LBUTTON, at);
      List()->EvLButtonUp(0, at);
    }
    driver.Run();
  }
  void Clicks(int line, int n, bool right = false) {
    for (int i = 0; i < n; ++i) Click(line, right);
  }
  // The next question answered yes or no; its first line kept in Asked.
  void AnswerNext(bool yes) {
    driver.Then([this, yes] {
      if (auto* box = dynamic_cast<McSelectYN*>(driver.Find("McSelectYN"))) Asked = box->LineText(0);
      driver.Press("McSelectYN", yes ? kYnOkId : kYnCancelId);
    });
  }
  void Ok() {
    List()->OkClicked();
    driver.Run();
  }
  void Cancel() {
    List()->CancelClicked();
    driver.Run();
  }
  std::string Asked;
};

// The five world tables as they stand, to compare byte for byte.
struct WorldBytes {
  KUNI_DATA k[KUNI_MAX];
  SIRO_DATA s[SIRO_MAX];
  DAIMYO_DATA d[DAIMYO_MAX];
  GUNDAN_DATA g[GUNDAN_MAX];
  BUSYO_DATA b[BUSYO_MAX];
  WorldBytes() {
    std::memcpy(k, K, sizeof k);
    std::memcpy(s, S, sizeof s);
    std::memcpy(d, D, sizeof d);
    std::memcpy(g, G, sizeof g);
    std::memcpy(b, B, sizeof b);
  }
  bool operator==(const WorldBytes& o) const {
    return !std::memcmp(k, o.k, sizeof k) && !std::memcmp(s, o.s, sizeof s) && !std::memcmp(d, o.d, sizeof d) &&
           !std::memcmp(g, o.g, sizeof g) && !std::memcmp(b, o.b, sizeof b);
  }
};
