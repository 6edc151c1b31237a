// The script runner.
#include "platform/headless/script.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app.h"
#include "platform/gfx/png.h"

namespace {
// Runs the clock on until a visible window of the name shows (with a control
// id, until that control of it is enabled too), looking again before any later
// command; fails after kAwaitLooks runs of the pump. Each run is short, so a
// window that stays up only a moment of the running clock (a battle that needs
// nobody's input) is seen too.
constexpr uint32_t kAwaitSliceMs = 250;
constexpr int kAwaitLooks = 48000;  // 200 minutes of the clock
void Await(TestDriver& driver, const std::string& window, int id, int looks) {
  if (id < 0 ? driver.Expect(window) : driver.Enabled(window, id)) return;
  if (looks >= kAwaitLooks) {
    driver.Fail(id < 0 ? "no visible window \"" + SjisToUtf8(window) + "\" came"
                       : "control " + std::to_string(id) + " of \"" + SjisToUtf8(window) + "\" was never enabled");
    return;
  }
  driver.ThenNext([&driver, window, id, looks] { Await(driver, window, id, looks + 1); });
  driver.ThenNext([&driver] { driver.Run(kAwaitSliceMs); });
}

// Shuts what stands open and runs the clock on, a slice at a time, until the
// frame's menu command can be chosen; fails after kUnwindLooks looks.
constexpr int kUnwindLooks = 4000;  // with kAwaitSliceMs: 1000 s of the clock
void Unwind(TestDriver& driver, UINT command, std::shared_ptr<const std::vector<TestDriver::Closer>> closers,
            int looks) {
  if (driver.CanChoose(command)) return;
  if (looks >= kUnwindLooks) {
    // The window in the way, for the one who reads the failure.
    const TWindow* w = InnermostModalWindow();
    if (!w)
      for (const TWindow* t : AllTopLevelWindows())
        if (t->IsWindowVisible() && t->IsWindowEnabled()) w = t;
    driver.Fail("the menu command " + std::to_string(command) + " never became available" +
                (w ? " (in the way: \"" + SjisToUtf8(w->GetCaption()) + "\" " + w->GetClassName() + ")" : ""));
    return;
  }
  driver.ThenNext([&driver, command, closers, looks] { Unwind(driver, command, closers, looks + 1); });
  driver.ThenNext([&driver] { driver.Run(kAwaitSliceMs); });
  driver.ShutInnermost(*closers);
}
}  // namespace

std::shared_ptr<const ScriptReach> QueueScript(TestDriver& driver, const std::vector<ScriptCommand>& commands,
                                               std::function<void(const std::string&)> onError) {
  auto current = std::make_shared<int>(0);
  auto reach = std::make_shared<ScriptReach>();
  auto closers = std::make_shared<std::vector<TestDriver::Closer>>();
  driver.OnFailure([current, onError](const std::string& what) {
    onError(*current ? "line " + std::to_string(*current) + ": " + what : what);
  });
  // The answers at the head of the script stand ready before anything runs, for a box
  // that the program opens before its first wait (a start it refuses).
  size_t first = 0;
  for (; first < commands.size() && (commands[first].name == "answer" || commands[first].name == "boxes" ||
                                     commands[first].name == "mayend");
       ++first) {
    const ScriptCommand& c = commands[first];
    if (c.name == "answer")
      driver.Answer(ScriptAnswerId(c.args[0]));
    else if (c.name == "boxes")
      driver.AnswerAllByInput(c.args[0] == "input");
    else
      reach->mayEnd = true;
  }
  reach->done = first;
  for (size_t n = first; n < commands.size(); ++n) {
    driver.Then([&driver, current, reach, closers, c = commands[n], n] {
      // The commands before have run: an await or an unwind is over once the next begins.
      reach->done = n;
      reach->begun = n + 1;
      *current = c.line;
      if (c.name != "await" && c.name != "unwind") reach->done = n + 1;
      const auto& a = c.args;
      auto num = [&](size_t i) { return std::atoi(a[i].c_str()); };
      if (c.name == "run") {
        driver.Run(a.empty() ? 60000u : uint32_t(num(0)));
      } else if (c.name == "advance") {
        driver.Advance(uint32_t(num(0)));
      } else if (c.name == "click" || c.name == "rclick") {
        driver.Click({num(0), num(1)}, c.name == "rclick");
      } else if (c.name == "clickin") {
        driver.ClickIn(a[0], {num(1), num(2)});
      } else if (c.name == "press") {
        driver.Press(a[0], num(1));
      } else if (c.name == "close") {
        driver.CloseBox(a[0]);
      } else if (c.name == "key") {
        driver.Key(a[0]);
      } else if (c.name == "answer") {
        driver.Answer(ScriptAnswerId(a[0]));
      } else if (c.name == "boxes") {
        driver.AnswerAllByInput(a[0] == "input");
      } else if (c.name == "closer") {
        closers->push_back({a[0], num(1), {}});
      } else if (c.name == "rcloser" || c.name == "lcloser") {
        const int click = c.name == "rcloser" ? TestDriver::Closer::kRightClick : TestDriver::Closer::kLeftClick;
        closers->push_back({a[0], click, {num(1), num(2)}});
      } else if (c.name == "unwind") {
        Unwind(driver, UINT(num(0)), closers, 0);
      } else if (c.name == "drag") {
        driver.Drag(a[0], {num(1), num(2)});
      } else if (c.name == "dragany") {
        driver.DragAny(unsigned(num(0)), {num(1), num(2)});
      } else if (c.name == "poke") {
        driver.Poke(unsigned(num(0)));
      } else if (c.name == "tap") {
        driver.Tap(a[0], num(1));
      } else if (c.name == "await") {
        Await(driver, a[0], a.size() > 1 ? num(1) : -1, 0);
      } else if (c.name == "expect") {
        if (!driver.Expect(a[0])) driver.Fail("no visible window \"" + SjisToUtf8(a[0]) + "\"");
      } else if (c.name == "windows") {
        std::ofstream f(a[0], std::ios::binary | std::ios::trunc);
        f << driver.WindowTree();
        if (!f) driver.Fail("cannot write " + a[0]);
      } else if (c.name == "screenshot") {
        try {
          driver.Screenshot(a[0]);
        } catch (const std::exception& e) {
          driver.Fail(std::string("screenshot: ") + e.what());
        }
      } else if (c.name == "signal") {
        reach->ended = true;
        raise(a[0] == "INT" ? SIGINT : SIGTERM);
      } else if (c.name == "quit") {
        reach->ended = true;
        PostQuitMessage(0);
      }
    });
  }
  driver.Then([current, reach, count = commands.size()] {
    *current = 0;
    reach->done = count;
    reach->ended = true;
    PostQuitMessage(0);
  });
  return reach;
}

namespace {
// "N: COMMAND ARGS", the arguments in UTF-8.
std::string LineText(const ScriptCommand& c) {
  std::string line = std::to_string(c.line) + ": " + c.name;
  for (const std::string& a : c.args) line.append(1, ' ').append(SjisToUtf8(a));
  return line;
}
}  // namespace

std::string ScriptCutShort(const std::vector<ScriptCommand>& commands, const ScriptReach& reach) {
  if (reach.ended || reach.mayEnd || reach.done >= commands.size()) return "";
  return "the program ended before line " + LineText(commands[reach.done]);
}

std::string ScriptEndedOn(const std::vector<ScriptCommand>& commands, const ScriptReach& reach) {
  if (reach.ended || !reach.mayEnd || reach.done >= commands.size() || reach.begun == 0) return "";
  return "the game ended on line " + LineText(commands[reach.begun - 1]);
}
